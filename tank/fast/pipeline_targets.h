// The SIMD targets the pipeline is compiled for: every Highway target of the build but AVX3_DL.
// Included first, before Highway's headers, by pipeline_simd.cpp, which compiles the targets'
// code, and by pipeline_dispatch.cpp, which chooses among them: both then see the same
// HWY_TARGETS.
#pragma once

// AVX3_DL adds byte and bit instructions that the pipeline never uses: its code would be AVX3's,
// compiled and tested twice.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS HWY_AVX3_DL
#endif
