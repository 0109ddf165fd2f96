// The SIMD targets the pipeline is compiled for: every Highway target of the build but AVX3_DL
// (and, under AddressSanitizer, AVX3). Included first, before Highway's headers, by
// pipeline_simd.cpp, which compiles the targets' code, and by pipeline_dispatch.cpp, which chooses
// among them: both then see the same HWY_TARGETS.
#pragma once

// AVX3_DL adds byte and bit instructions that the pipeline never uses: its code would be AVX3's,
// compiled and tested twice.
//
// AddressSanitizer's frames for its use-after-return check are not aligned to 64 bytes, while
// AVX-512 code keeps its vectors in 64-byte-aligned stack slots (an aligned move faults there).
// The sanitizer build therefore checks the other targets' pipeline code, the same source; the
// AVX-512 code itself runs in the differential tests of the other builds.
#if defined(__SANITIZE_ADDRESS__)
#define TANK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TANK_ASAN 1
#endif
#endif

#ifndef HWY_DISABLED_TARGETS
#ifdef TANK_ASAN
#define HWY_DISABLED_TARGETS (HWY_AVX3 | HWY_AVX3_DL)
#else
#define HWY_DISABLED_TARGETS HWY_AVX3_DL
#endif
#endif
