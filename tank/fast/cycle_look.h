// Where the fast kernel looks for a field that cycles, and what its lanes report: integer
// arithmetic and two atomics, no vector code. Internal to the fast kernel.
//
// A field equal to the field of d sweeps before repeats from there on with period d (each sweep
// is a fixed function of the grid). The lanes look in windows: the sweep that brings the call to
// a window's count gives the reference fingerprint, and each of the kCycleSpan sweeps after it
// compares its own with it. A fingerprint that matches is only a candidate: the lane records d
// and closes the batch's gate, and fast_relax.cpp confirms the cycle on the whole grid before it
// skips a sweep.
//
// The windows start at the call's sweep counts first, 2 first, 4 first, ... up to `most`, then
// at every multiple of `most`: a field that never cycles costs a few windows per call, one that
// does is found by twice the sweeps it took to fall into its cycle, or `most` sweeps after.
//
//   TCycleWindows w{1024, 16384};
//   w.StartAtOrBefore(5000) == 4096;  w.StartAtOrBefore(40000) == 32768;
//   w.StartAtOrBefore(1000) == 0;     // before the first window
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>

namespace tank::fast {

constexpr int kCycleSpan = 128;  // the longest period looked for, in sweeps

struct TCycleWindows {
  std::int64_t first = 0;  // the call's sweep count of the first window's reference; 0: none
  std::int64_t most = 0;   // the longest distance between two windows (≥ first)

  // The call's sweep count of the latest window's reference at or before count c (≥ 1); 0 when
  // none is.
  std::int64_t StartAtOrBefore(std::int64_t c) const {
    if (first <= 0 || c < first) return 0;
    if (c >= most) return c / most * most;
    const auto steps = static_cast<std::uint64_t>(c / first);
    return first * static_cast<std::int64_t>(std::bit_floor(steps));
  }

  // What the sweep that brings the call to count c does: 0 nothing, −1 it gives the reference,
  // d > 0 it compares with the reference of d sweeps before.
  std::int64_t Role(std::int64_t c) const {
    const std::int64_t start = StartAtOrBefore(c);
    if (start == 0) return 0;
    if (c == start) return -1;
    return c - start <= kCycleSpan ? c - start : 0;
  }

  // True when some sweep bringing the call to a count in [lo, hi] has a role.
  bool Touches(std::int64_t lo, std::int64_t hi) const {
    const std::int64_t start = StartAtOrBefore(hi);
    return start != 0 && start + kCycleSpan >= lo;
  }
};

// One batch's look: its windows, and what the lanes found. The reference is the window's count
// and the fingerprint in one word, so that a lane never pairs one window's count with another's
// fingerprint.
struct TCycleLook {
  TCycleWindows windows;                    // none: the batch does not look
  std::int64_t before = 0;                  // sweeps of the call before this batch
  std::atomic<std::uint64_t> reference{0};  // (count << 32) | fingerprint; 0: none yet
  std::atomic<std::int64_t> period{0};      // a candidate period d; 0: none found

  void Reset(const TCycleWindows& w, std::int64_t sweepsBefore) {
    windows = w;
    before = sweepsBefore;
    reference.store(0, std::memory_order_relaxed);
    period.store(0, std::memory_order_relaxed);
  }

  static std::uint64_t Pack(std::int64_t count, std::uint32_t fingerprint) {
    return (std::uint64_t{static_cast<std::uint32_t>(count)} << 32) | fingerprint;
  }
};

// The fingerprint of a sweep's field, row by row: a row's two sums (Σ v and Σ of the running
// sums, 32-bit wrapping) folded into the sweep's word. Any two equal fields give equal words;
// unequal ones rarely do, and the whole-grid comparison catches those.
constexpr std::uint32_t kFingerprintStart = 0x811C9DC5U;

inline std::uint32_t FoldRow(std::uint32_t fingerprint, std::uint32_t sum, std::uint32_t running) {
  fingerprint = (fingerprint ^ sum) * 0x9E3779B1U;
  fingerprint = (fingerprint ^ (fingerprint >> 15) ^ running) * 0x85EBCA6BU;
  return fingerprint;
}

}  // namespace tank::fast
