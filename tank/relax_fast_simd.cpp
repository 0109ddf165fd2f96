// One thread's passes of the skewed sweep pipeline (relax_fast_pipeline.h says why the order is
// exact), compiled for each x86 SIMD target and chosen at run time by Highway's dispatch.
//
// The inner step is latency-bound: each cell waits for its left neighbour, so the chain
// left + (right + above + below) → |·| >> 2 with the sign restored → fixed-cell select must stay
// short. The three other terms are summed first and kept apart from the chain.

// AVX-512 targets are left out: no machine here runs them, and untested code is not shipped. The
// 128- and 256-bit code serves them as well.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_AVX3 | HWY_AVX3_DL)
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "relax_fast_simd.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
// foreach_target.h must come first: it compiles this file once per target.
#include "hwy/highway.h"
#include "relax_fast_pipeline.h"

#ifndef TANK_RELAX_FAST_SIMD_ONCE
#define TANK_RELAX_FAST_SIMD_ONCE
namespace tank::fast {
namespace {
alignas(64) const std::int32_t kZeroRow[kGridSize] = {};
}  // namespace
}  // namespace tank::fast
#endif

HWY_BEFORE_NAMESPACE();
namespace tank::fast {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#undef TANK_PIPELINED
#if HWY_TARGET == HWY_AVX2 || HWY_TARGET == HWY_SSE4 || HWY_TARGET == HWY_SSSE3
#define TANK_PIPELINED 1
#else
#define TANK_PIPELINED 0
#endif

using D = hn::ScalableTag<std::int32_t>;

std::size_t LanesImpl() {
  return TANK_PIPELINED ? hn::Lanes(D()) : 0;
}

#if TANK_PIPELINED

using V = hn::Vec<D>;
using D8 = hn::Repartition<std::uint8_t, D>;
constexpr int L = static_cast<int>(hn::MaxLanes(D()));
static_assert(L == 4 || L == 8, "lane k reads byte 2(L-1) - 2k of a 16-byte window");

// Truncating division by 4 as the plain kernel's `/ 4`: |sum| >> 2 with the sign of sum. An
// arithmetic shift would round −5 to −2; |INT32_MIN| wraps to 2^31, which is right unsigned.
HWY_INLINE V TruncDiv4(V sum) {
  const D d;
  const hn::RebindToUnsigned<D> du;
  const V magnitude = hn::BitCast(d, hn::ShiftRight<2>(hn::BitCast(du, hn::Abs(sum))));
#if HWY_TARGET == HWY_AVX2
  return V{_mm256_sign_epi32(magnitude.raw, sum.raw)};
#else
  return V{_mm_sign_epi32(magnitude.raw, sum.raw)};
#endif
}

// Lane j of the result is lane j − 1 of v; lane 0 is `fill`.
HWY_INLINE V ShiftUpOneLane(V v, std::int32_t fill) {
  const D d;
  const V filled = hn::Set(d, fill);
#if HWY_TARGET == HWY_AVX2
  // Per 128-bit block, (hi:lo) >> 12 bytes with lo = [filled.lower | v.lower]: no lane crossing
  // shuffle, which costs several micro-ops on CPUs with 128-bit units.
  return hn::CombineShiftRightBytes<12>(d, v, hn::ConcatLowerLower(d, v, filled));
#else
  return hn::CombineShiftRightBytes<12>(d, v, filled);
#endif
}

// Stops the compiler from folding the loop-carried left neighbour into the first addition,
// which would lengthen the chain by two additions.
HWY_INLINE V KeepApart(V v) {
  asm("" : "+x"(v.raw));
  return v;
}

// Lane-0 inputs of a step: one row of the grid, from the row-major copy or from Vana.
struct TCopyRow {
  const std::int32_t* values;
  std::int32_t operator()(int x) const { return values[x]; }
};
struct TVanaRow {
  const TCell (*vana)[kGridSize];
  int row;
  std::int32_t operator()(int x) const { return vana[x][row].Value; }
};

enum class TSelect { None, Free, FreeAndActive };

// Which lanes of cell x keep the computed value: the free ones (and, in the last pass of a
// batch, only the lanes that still carry a sweep).
struct TFreeMask {
  const std::uint8_t* windows;  // column 0's window at this step
  std::size_t stride;
  hn::Vec<D8> pick;  // lane k: byte 2(L−1) − 2k, four times
  V active;

  HWY_INLINE hn::Mask<D> At(int x, bool withActive) const {
    const D d;
    const D8 d8;
    const auto bytes = hn::TableLookupBytes(hn::LoadDup128(d8, windows + x * stride), pick);
    const V free = hn::BitCast(d, bytes);
    return hn::MaskFromVec(withActive ? hn::And(free, active) : free);
  }
};

struct TStepRows {
  const std::int32_t* sPrev2;  // S_{t−2}
  const std::int32_t* sPrev;   // S_{t−1}
  const std::int32_t* oPrev;   // O_{t−1}
  std::int32_t* oCur;          // O_t
  std::int32_t* sCur;          // S_t
};

template <TSelect kSelect, class Source>
HWY_INLINE void SweepCells(int first, int last, const TStepRows& r, const Source& in,
                           const TFreeMask& mask, V& left, V& old) {
  const D d;
  for (int x = first; x <= last; ++x) {
    const V right = hn::Load(d, r.sPrev2 + (x + 1) * L);
    const V rest = KeepApart(
        hn::Add(hn::Add(right, hn::Load(d, r.oPrev + x * L)), hn::Load(d, r.sPrev + x * L)));
    V value = TruncDiv4(hn::Add(rest, left));
    if constexpr (kSelect != TSelect::None) {
      value = hn::IfThenElse(mask.At(x, kSelect == TSelect::FreeAndActive), value, old);
    }
    hn::Store(value, d, r.oCur + x * L);
    hn::Store(ShiftUpOneLane(value, in(x)), d, r.sCur + x * L);
    left = value;
    old = right;  // S_{t−2}[x+1]: the cell's value before this lane's sweep, kept where fixed
  }
}

// Cells 1..199 of one step; the lanes' rows have fixed cells only in [maskedFirst, maskedLast].
template <class Source>
HWY_INLINE void SweepStep(const TStepRows& r, const Source& in, const V& wallLeft,
                          const TFreeMask& mask, int maskedFirst, int maskedLast,
                          bool passThrough) {
  const D d;
  V left = wallLeft;
  V old = hn::Load(d, r.sPrev2 + L);
  constexpr int kLast = kGridLast - 1;
  if (passThrough) {
    SweepCells<TSelect::FreeAndActive>(1, kLast, r, in, mask, left, old);
    return;
  }
  if (maskedFirst > maskedLast) {
    SweepCells<TSelect::None>(1, kLast, r, in, mask, left, old);
    return;
  }
  SweepCells<TSelect::None>(1, maskedFirst - 1, r, in, mask, left, old);
  SweepCells<TSelect::Free>(maskedFirst, maskedLast, r, in, mask, left, old);
  SweepCells<TSelect::None>(maskedLast + 1, kLast, r, in, mask, left, old);
}

// Sets lane k of O_t and lane k + 1 of S_t (where the next lane reads it) to `values`.
HWY_INLINE void OverrideLane(const TStepRows& r, int lane, const std::int32_t* values) {
  for (int x = 1; x < kGridLast; ++x) {
    r.oCur[x * L + lane] = values[x];
    if (lane + 1 < L) r.sCur[x * L + lane + 1] = values[x];
  }
}

// Where a lane is: its pass among this thread's (−1 before the first) and its row 0..200.
struct TLanePlace {
  std::int64_t pass;
  int row;
};

// Blocks until `cell` reaches `needed` (counts wrap at 32 bits; they never drift 2^31 apart).
inline bool Reached(std::uint32_t value, std::uint32_t needed) {
  return static_cast<std::int32_t>(value - needed) >= 0;
}

void WaitForProgress(const std::atomic<std::uint32_t>& cell, std::uint32_t needed,
                     std::uint32_t& seen) {
  seen = cell.load(std::memory_order_acquire);
  for (int spin = 0; spin < 4096 && !Reached(seen, needed); ++spin) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
    seen = cell.load(std::memory_order_acquire);
  }
  while (!Reached(seen, needed)) {
    cell.wait(seen, std::memory_order_acquire);
    seen = cell.load(std::memory_order_acquire);
  }
}

void RunThreadImpl(const TGridPlan& grid, const TBatchPlan& batch, int thread,
                   const TLaneRows& rows) {
  const D d;
  const D8 d8;
  const int T = batch.threads;
  const std::int64_t M = batch.passes;
  const std::int64_t rem = batch.sweeps - (M - 1) * L;  // lanes that carry a sweep in pass M−1
  const std::int64_t Q = (M - thread + T - 1) / T;      // this thread's passes
  if (Q <= 0) return;
  // The last step is the one where lane L−1 finishes row 199 of the last pass.
  const std::int64_t tEnd = (Q - 1) * kPeriod + (kGridLast - 1) + 2 * (L - 1) + 1;

  auto& vana = grid.tank->Vana;
  std::atomic<std::uint32_t>& own = batch.progress[thread].steps;
  const std::atomic<std::uint32_t>& pred = batch.progress[(thread + T - 1) % T].steps;
  std::uint32_t predSeen = pred.load(std::memory_order_acquire);

  alignas(64) std::uint8_t pick[L * 4];
  for (int k = 0; k < L; ++k) {
    for (int b = 0; b < 4; ++b) pick[k * 4 + b] = static_cast<std::uint8_t>(2 * (L - 1) - 2 * k);
  }
  alignas(64) std::int32_t activeLanes[L];
  TFreeMask mask{grid.freeWindows, grid.windowStride, hn::Load(d8, pick), hn::Set(d, -1)};

  TLanePlace place[L];
  for (int k = 0; k < L; ++k) {
    const int r = -2 - 2 * k;  // virtual row at t = −2
    place[k] = {-1, kPeriod + r};
  }
  std::int32_t* o[2] = {rows.o[0], rows.o[1]};
  std::int32_t* s[3] = {rows.s[0], rows.s[1], rows.s[2]};  // S_{t−2}, S_{t−1}, S_t

  for (std::int64_t t = -2; t < tEnd; ++t) {
    const int v = place[0].row;  // t mod kPeriod

    // Lane 0's input for S_t: row v + 2, of the pass that lane 0 will then be in.
    int inRow = v + 2;
    std::int64_t inPass = place[0].pass;
    if (inRow >= kPeriod) {
      inRow -= kPeriod;
      ++inPass;
    }
    const bool inValid = inPass >= 0 && inPass < Q;
    const std::int64_t inGlobal = thread + inPass * T;
    if (inValid && inGlobal > 0 && T > 1 && inRow >= 1 && inRow < kGridLast) {
      // Pass inGlobal − 1 writes this row at its step (pass · P + row) + 2(L − 1).
      const std::int64_t predPass = thread > 0 ? inPass : inPass - 1;
      const auto needed = static_cast<std::uint32_t>(predPass * kPeriod + inRow + 2 * L - 1);
      if (!Reached(predSeen, needed)) {
        own.store(static_cast<std::uint32_t>(t), std::memory_order_release);
        own.notify_all();
        WaitForProgress(pred, needed, predSeen);
      }
    }

    // Lanes on special rows, and lanes of the last pass that carry no sweep.
    int interfaceLane = -1;
    bool passThrough = false;
    for (int k = 0; k < L; ++k) {
      const TLanePlace& p = place[k];
      const bool valid = p.pass >= 0 && p.pass < Q;
      const bool idle = valid && thread + p.pass * T == M - 1 && k >= rem;
      activeLanes[k] = idle ? 0 : -1;
      if (idle && p.row >= 1 && p.row < kGridLast) passThrough = true;
      if (valid && !idle && p.row == kInterfaceRow) interfaceLane = k;
    }
    if (passThrough) mask.active = hn::Load(d, activeLanes);

    const TStepRows r{s[0], s[1], o[0], o[1], s[2]};
    if (interfaceLane >= 0) {
      // Row 99 of this lane's sweep is in O_{t−1}, row 101 of the sweep before in S_{t−1}.
      const int k = interfaceLane;
      for (int x = 1; x < kGridLast; ++x) {
        rows.interfaceRow[x] =
            grid.interfaceFree[x] != 0
                ? InterfaceValueUnchecked(r.oPrev[x * L + k], r.sPrev[x * L + k], grid.sigma1,
                                          grid.sigma2, grid.sigmaSum)
                : grid.interfaceFixed[x];
      }
    }

    mask.windows = grid.freeWindows + v;
    const V wallLeft = hn::Load(d, grid.wallLeft + v * L);
    const int maskedFirst = grid.maskedFirst[v];
    const int maskedLast = grid.maskedLast[v];
    if (!inValid) {
      SweepStep(r, TCopyRow{kZeroRow}, wallLeft, mask, maskedFirst, maskedLast, passThrough);
    } else if (inGlobal == 0) {
      SweepStep(r, TVanaRow{vana, inRow}, wallLeft, mask, maskedFirst, maskedLast, passThrough);
    } else {
      SweepStep(r, TCopyRow{grid.rows + inRow * kRowStride}, wallLeft, mask, maskedFirst,
                maskedLast, passThrough);
    }
    // The right wall for X = 199 two steps on.
    const int wallRow = v + 2 >= kPeriod ? v + 2 - kPeriod : v + 2;
    hn::Store(hn::Load(d, grid.wallRight + wallRow * L), d, r.sCur + kGridLast * L);

    for (int k = 0; k < L; ++k) {
      const TLanePlace& p = place[k];
      if (p.pass < 0 || p.pass >= Q) continue;
      if (p.row == 0) OverrideLane(r, k, grid.topWall);
      if (p.row == kGridLast) OverrideLane(r, k, grid.bottomWall);
    }
    if (interfaceLane >= 0) OverrideLane(r, interfaceLane, rows.interfaceRow);

    // Lane L−1 has finished its sweep of its row: the next pass reads it from there.
    const TLanePlace& last = place[L - 1];
    if (last.pass >= 0 && last.pass < Q && last.row >= 1 && last.row < kGridLast) {
      const std::int32_t* done = r.oCur + (L - 1);
      if (thread + last.pass * T == M - 1) {
        for (int x = 1; x < kGridLast; ++x) vana[x][last.row].Value = done[x * L];
      } else {
        std::int32_t* out = grid.rows + last.row * kRowStride;
        for (int x = 1; x < kGridLast; ++x) out[x] = done[x * L];
      }
    }

    const std::int64_t completed = t + 1;
    if (T > 1 && (completed % kPublishEvery == 0 || completed == tEnd)) {
      own.store(static_cast<std::uint32_t>(completed), std::memory_order_release);
      own.notify_all();
    }

    for (int k = 0; k < L; ++k) {
      if (++place[k].row == kPeriod) {
        place[k].row = 0;
        ++place[k].pass;
      }
    }
    std::swap(o[0], o[1]);
    std::int32_t* const recycled = s[0];
    s[0] = s[1];
    s[1] = s[2];
    s[2] = recycled;
  }
}

#else  // no SIMD target: LanesImpl() is 0 and the plain kernel runs instead

void RunThreadImpl(const TGridPlan&, const TBatchPlan&, int, const TLaneRows&) {}

#endif

}  // namespace HWY_NAMESPACE
}  // namespace tank::fast
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tank::fast {

HWY_EXPORT(LanesImpl);
HWY_EXPORT(RunThreadImpl);

std::size_t PipelineLanes() {
  return HWY_DYNAMIC_DISPATCH(LanesImpl)();
}

void RunPipelineThread(const TGridPlan& grid, const TBatchPlan& batch, int thread,
                       const TLaneRows& rows) {
  HWY_DYNAMIC_DISPATCH(RunThreadImpl)(grid, batch, thread, rows);
}

}  // namespace tank::fast
#endif
