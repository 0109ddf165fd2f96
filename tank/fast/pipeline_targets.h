// The SIMD targets the pipeline is compiled for: every Highway target of the build but the
// AVX-512 ones. Included first, before Highway's headers, by pipeline_simd.cpp, which compiles
// the targets' code, and by pipeline_dispatch.cpp, which chooses among them: both then see the
// same HWY_TARGETS.
#pragma once

// AVX-512 targets are left out: no machine here runs them, and untested code is not shipped. The
// 128- and 256-bit code serves them as well.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_AVX3 | HWY_AVX3_DL)
#endif
