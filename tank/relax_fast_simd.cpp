// One thread's passes of the skewed sweep pipeline (relax_fast_pipeline.h says why the order is
// exact), compiled for each x86 SIMD target and chosen at run time by Highway's dispatch.
//
// Each cell waits for its left neighbour, so the chain left + (right + above + below) → |·| >> 2
// with the sign restored → fixed-cell select must stay short: the three other terms are summed
// first and kept apart from it, and two steps run interleaved so that their chains overlap.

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

#include <algorithm>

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

// Lane L−1 of v: the cell's value after the last of the lanes' sweeps.
HWY_INLINE std::int32_t LastLane(V v) {
#if HWY_TARGET == HWY_AVX2
  return _mm_extract_epi32(_mm256_extracti128_si256(v.raw, 1), 3);
#elif HWY_TARGET == HWY_SSE4
  return _mm_extract_epi32(v.raw, 3);
#else
  return _mm_cvtsi128_si32(_mm_shuffle_epi32(v.raw, 0xFF));
#endif
}

// A row of 32-bit values `stride` bytes apart: a row of the row-major copy, a row of Vana
// (one TCell per column), a row of zeros, or (stride 0) a sink for results nobody reads.
struct TRowRef {
  char* base;
  std::ptrdiff_t stride;
  HWY_INLINE std::int32_t Get(int x) const {
    return *reinterpret_cast<const std::int32_t*>(base + x * stride);
  }
  HWY_INLINE void Put(int x, std::int32_t value) const {
    *reinterpret_cast<std::int32_t*>(base + x * stride) = value;
  }
};

enum class TSelect { None, Free, FreeAndActive };

// Which lanes of a step keep the computed value at cell x: the free ones (and, in the last pass
// of a batch, only the lanes that still carry a sweep); the others keep their old value.
struct TFreeMask {
  const std::uint8_t* windows;  // column 0's window at this step
  std::size_t stride;
  hn::Vec<D8> pick;  // lane k: byte 2(L−1) − 2k, four times
  V active;

  template <TSelect kSelect>
  HWY_INLINE V Select(int x, V computed, V old) const {
    if constexpr (kSelect == TSelect::None) {
      return computed;
    } else {
      const D d;
      const D8 d8;
      const auto bytes = hn::TableLookupBytes(hn::LoadDup128(d8, windows + x * stride), pick);
      V keep = hn::BitCast(d, bytes);
      if constexpr (kSelect == TSelect::FreeAndActive) keep = hn::And(keep, active);
      return hn::IfThenElse(hn::MaskFromVec(keep), computed, old);
    }
  }
};

// One step of the pair: its lane-0 input row, where lane L−1's results go, which lanes keep.
struct TStepIo {
  TRowRef in;
  TRowRef out;
  TFreeMask mask;
};

// What is carried from one X to the next while two steps t and u = t + 1 run, u one X behind.
struct TPairState {
  V leftT;   // O_t[x−1], also the upper neighbour of step u at x−1
  V oldT;    // S_{t−2}[x]: the old values of step t at x
  V belowU;  // S_t[x−1]: the lower neighbours of step u at x−1
  V oldU;    // S_{t−1}[x−1]: the old values of step u at x−1
  V leftU;   // O_u[x−2]
};

struct TPairRows {
  std::int32_t* o;   // O_{t−1}, becoming O_u
  std::int32_t* sa;  // S_{t−2}, becoming S_t
  std::int32_t* sb;  // S_{t−1}, becoming S_u
};

HWY_INLINE V Average4(V right, V above, V below, V left) {
  return TruncDiv4(hn::Add(KeepApart(hn::Add(hn::Add(right, above), below)), left));
}

// Step t at x = i and step u at x = i − 1. Each buffer is read at i or i + 1 before it is
// written at i or i − 1, so the rows can be updated in place.
template <TSelect kSelectT, TSelect kSelectU>
HWY_INLINE void SweepPairAt(int i, const TPairRows& r, const TStepIo& t, const TStepIo& u,
                            TPairState& p) {
  const D d;
  const V rightT = hn::Load(d, r.sa + (i + 1) * L);  // S_{t−2}[i+1]
  const V aboveT = hn::Load(d, r.o + i * L);         // O_{t−1}[i]
  const V belowT = hn::Load(d, r.sb + i * L);        // S_{t−1}[i], also step u's right at i−1
  const V valueT = t.mask.Select<kSelectT>(i, Average4(rightT, aboveT, belowT, p.leftT), p.oldT);
  const V shiftedT = ShiftUpOneLane(valueT, t.in.Get(i));
  hn::Store(shiftedT, d, r.sa + i * L);
  t.out.Put(i, LastLane(valueT));

  const V valueU =
      u.mask.Select<kSelectU>(i - 1, Average4(belowT, p.leftT, p.belowU, p.leftU), p.oldU);
  hn::Store(valueU, d, r.o + (i - 1) * L);
  hn::Store(ShiftUpOneLane(valueU, u.in.Get(i - 1)), d, r.sb + (i - 1) * L);
  u.out.Put(i - 1, LastLane(valueU));

  p.leftU = valueU;
  p.leftT = valueT;
  p.oldT = rightT;
  p.belowU = shiftedT;
  p.oldU = belowT;
}

template <TSelect kSelect>
HWY_INLINE void SweepPairSpan(int first, int last, const TPairRows& r, const TStepIo& t,
                              const TStepIo& u, TPairState& p) {
  for (int i = first; i <= last; ++i) SweepPairAt<kSelect, kSelect>(i, r, t, u, p);
}

// Steps t and t + 1 over cells 1..199. Fixed cells occur only at i in [maskedFirst,
// maskedLast] (in the pair's X: step t's own, step t + 1's shifted by one).
HWY_INLINE void SweepPair(const TPairRows& r, const TStepIo& t, const TStepIo& u,
                          const V& wallLeftT, const V& wallLeftU, int maskedFirst, int maskedLast,
                          bool passThrough) {
  const D d;
  constexpr int kLast = kGridLast - 1;
  // Step t alone at x = 1.
  const V rightT = hn::Load(d, r.sa + 2 * L);
  const V belowT = hn::Load(d, r.sb + L);
  const V oldT = hn::Load(d, r.sa + L);
  V valueT = Average4(rightT, hn::Load(d, r.o + L), belowT, wallLeftT);
  valueT = passThrough ? t.mask.Select<TSelect::FreeAndActive>(1, valueT, oldT)
                       : t.mask.Select<TSelect::Free>(1, valueT, oldT);
  const V shiftedT = ShiftUpOneLane(valueT, t.in.Get(1));
  hn::Store(shiftedT, d, r.sa + L);
  t.out.Put(1, LastLane(valueT));
  TPairState p{valueT, rightT, shiftedT, belowT, wallLeftU};

  if (passThrough) {
    SweepPairSpan<TSelect::FreeAndActive>(2, kLast, r, t, u, p);
  } else {
    const int first = std::max(maskedFirst, 2);
    const int last = std::min(maskedLast, kLast);
    if (first > last) {
      SweepPairSpan<TSelect::None>(2, kLast, r, t, u, p);
    } else {
      SweepPairSpan<TSelect::None>(2, first - 1, r, t, u, p);
      SweepPairSpan<TSelect::Free>(first, last, r, t, u, p);
      SweepPairSpan<TSelect::None>(last + 1, kLast, r, t, u, p);
    }
  }

  // Step t + 1 alone at x = 199; its right neighbour is the wall stored at S_{t−1}[200].
  V valueU = Average4(hn::Load(d, r.sb + kGridLast * L), p.leftT, p.belowU, p.leftU);
  valueU = passThrough ? u.mask.Select<TSelect::FreeAndActive>(kLast, valueU, p.oldU)
                       : u.mask.Select<TSelect::Free>(kLast, valueU, p.oldU);
  hn::Store(valueU, d, r.o + kLast * L);
  hn::Store(ShiftUpOneLane(valueU, u.in.Get(kLast)), d, r.sb + kLast * L);
  u.out.Put(kLast, LastLane(valueU));
}

// Where a lane is: its pass among this thread's (−1 before the first) and its row 0..201.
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

// One thread's view of its passes in the current batch.
class TThreadPasses {
 public:
  TThreadPasses(const TGridPlan& grid, const TBatchPlan& batch, int thread)
      : grid_(grid),
        thread_(thread),
        T_(batch.threads),
        M_(batch.passes),
        rem_(batch.sweeps - (batch.passes - 1) * L),
        Q_((batch.passes - thread + batch.threads - 1) / batch.threads),
        own_(batch.progress[thread].steps),
        pred_(batch.progress[(thread + batch.threads - 1) % batch.threads].steps) {
    predSeen_ = pred_.load(std::memory_order_acquire);
  }

  std::int64_t Passes() const { return Q_; }
  // One past the step at which lane L−1 finishes row 199 of the last pass.
  std::int64_t EndStep() const { return (Q_ - 1) * kPeriod + (kGridLast - 1) + 2 * (L - 1) + 1; }

  bool Valid(const TLanePlace& p) const { return p.pass >= 0 && p.pass < Q_; }
  std::int64_t Global(std::int64_t pass) const { return thread_ + pass * T_; }
  // A lane of the batch's last pass beyond its last sweep: it passes its input on unchanged.
  bool Idle(const TLanePlace& p, int lane) const {
    return Valid(p) && Global(p.pass) == M_ - 1 && lane >= rem_;
  }

  // Lane 0's input for step t (the row it will run two steps on), waiting for it if another
  // thread writes it. `lane0` is lane 0's place at step t.
  TRowRef Input(const TLanePlace& lane0, std::int64_t t, std::int64_t end) {
    int row = lane0.row + 2;
    std::int64_t pass = lane0.pass;
    if (row >= kPeriod) {
      row -= kPeriod;
      ++pass;
    }
    if (t >= end || pass < 0 || pass >= Q_ || row > kGridLast) return ZeroRow();
    const std::int64_t global = Global(pass);
    if (global == 0) return VanaRow(row);
    if (T_ > 1 && row >= 1 && row < kGridLast) {
      // Pass global − 1 writes this row at its step (pass · P + row) + 2(L − 1).
      const std::int64_t predPass = thread_ > 0 ? pass : pass - 1;
      Await(static_cast<std::uint32_t>(predPass * kPeriod + row + 2 * L - 1), t);
    }
    return CopyRow(row);
  }

  // Where lane L−1's results of a step go.
  TRowRef Output(const TLanePlace& last, std::int64_t t, std::int64_t end,
                 std::int32_t* sink) const {
    if (t >= end || !Valid(last) || last.row < 1 || last.row >= kGridLast) {
      return {reinterpret_cast<char*>(sink), 0};
    }
    return Global(last.pass) == M_ - 1 ? VanaRow(last.row) : CopyRow(last.row);
  }

  void Publish(std::int64_t completed) {
    if (T_ <= 1) return;
    own_.store(static_cast<std::uint32_t>(completed), std::memory_order_release);
    own_.notify_all();
  }

 private:
  void Await(std::uint32_t needed, std::int64_t t) {
    if (Reached(predSeen_, needed)) return;
    predSeen_ = pred_.load(std::memory_order_acquire);
    if (Reached(predSeen_, needed)) return;
    Publish(t);  // what is done, so that no thread waits for it while this one waits
    WaitForProgress(pred_, needed, predSeen_);
  }

  TRowRef ZeroRow() const {
    return {reinterpret_cast<char*>(const_cast<std::int32_t*>(kZeroRow)), sizeof(std::int32_t)};
  }
  TRowRef VanaRow(int row) const {
    return {reinterpret_cast<char*>(&grid_.tank->Vana[0][row].Value),
            static_cast<std::ptrdiff_t>(sizeof(TCell) * kGridSize)};
  }
  TRowRef CopyRow(int row) const {
    return {reinterpret_cast<char*>(grid_.rows + row * kRowStride), sizeof(std::int32_t)};
  }

  const TGridPlan& grid_;
  const int thread_;
  const int T_;
  const std::int64_t M_;
  const std::int64_t rem_;  // lanes that carry a sweep in pass M − 1
  const std::int64_t Q_;    // this thread's passes
  std::atomic<std::uint32_t>& own_;
  const std::atomic<std::uint32_t>& pred_;
  std::uint32_t predSeen_ = 0;
};

void RunThreadImpl(const TGridPlan& grid, const TBatchPlan& batch, int thread,
                   const TLaneRows& rows) {
  const D d;
  const D8 d8;
  TThreadPasses passes(grid, batch, thread);
  if (passes.Passes() <= 0) return;
  const std::int64_t end = passes.EndStep();

  alignas(64) std::uint8_t pick[L * 4];
  for (int k = 0; k < L; ++k) {
    for (int b = 0; b < 4; ++b) pick[k * 4 + b] = static_cast<std::uint8_t>(2 * (L - 1) - 2 * k);
  }
  const hn::Vec<D8> pickV = hn::Load(d8, pick);
  alignas(64) std::int32_t activeT[L];
  alignas(64) std::int32_t activeU[L];
  alignas(64) std::int32_t interfaceRow[kGridSize];
  std::int32_t sink = 0;

  TLanePlace place[L];                                               // at step t
  for (int k = 0; k < L; ++k) place[k] = {-1, kPeriod - 2 - 2 * k};  // virtual row −2 − 2k
  TPairRows r{rows.o, rows.s[0], rows.s[1]};

  for (std::int64_t t = -2; t < end; t += 2) {
    const int v = place[0].row;  // t mod kPeriod, even
    TLanePlace placeU[L];        // at step t + 1
    for (int k = 0; k < L; ++k) {
      placeU[k] = place[k];
      if (++placeU[k].row == kPeriod) {
        placeU[k].row = 0;
        ++placeU[k].pass;
      }
    }

    int interfaceLane = -1;
    bool passThrough = false;
    for (int k = 0; k < L; ++k) {
      const bool idleT = passes.Idle(place[k], k);
      const bool idleU = passes.Idle(placeU[k], k);
      activeT[k] = idleT ? 0 : -1;
      activeU[k] = idleU ? 0 : -1;
      passThrough = passThrough || idleT || idleU;
      if (passes.Valid(place[k]) && !idleT && place[k].row == kInterfaceRow) interfaceLane = k;
    }

    const TStepIo stepT{passes.Input(place[0], t, end),
                        passes.Output(place[L - 1], t, end, &sink),
                        {grid.freeWindows + v, grid.windowStride, pickV, hn::Load(d, activeT)}};
    const TStepIo stepU{passes.Input(placeU[0], t + 1, end),
                        passes.Output(placeU[L - 1], t + 1, end, &sink),
                        {grid.freeWindows + v + 1, grid.windowStride, pickV, hn::Load(d, activeU)}};

    if (interfaceLane >= 0) {
      // Row 99 of this lane's sweep is in O_{t−1}, row 101 of the sweep before in S_{t−1}; the
      // result goes where the lane finds its old values, and the lane is fixed on this row.
      // The values are put in with whole-vector stores: a vector load right after a narrower
      // store to the same bytes would wait for the store to reach the cache.
      const int k = interfaceLane;
      for (int x = 1; x < kGridLast; ++x) {
        interfaceRow[x] = InterfaceValueUnchecked(r.o[x * L + k], r.sb[x * L + k], grid.sigma1,
                                                  grid.sigma2, grid.sigmaSum);
      }
      const auto lane = hn::Eq(hn::Iota(d, 0), hn::Set(d, k));
      for (int x = 1; x < kGridLast; ++x) {
        const auto take = hn::And(lane, hn::Ne(hn::Set(d, grid.interfaceFree[x]), hn::Zero(d)));
        std::int32_t* at = r.sa + x * L;
        hn::Store(hn::IfThenElse(take, hn::Set(d, interfaceRow[x]), hn::Load(d, at)), d, at);
      }
    }
    // The right wall as the two steps' lanes see it at X = 200.
    hn::Store(hn::Load(d, grid.wallRight + v * L), d, r.sa + kGridLast * L);
    hn::Store(hn::Load(d, grid.wallRight + (v + 1) * L), d, r.sb + kGridLast * L);

    const int firstT = grid.maskedFirst[v];
    const int lastT = grid.maskedLast[v];
    const int firstU = grid.maskedFirst[v + 1] + 1;
    const int lastU = grid.maskedLast[v + 1] + 1;
    const bool noneT = firstT > lastT;
    const bool noneU = firstU > lastU;
    const int first = noneT ? firstU : noneU ? firstT : std::min(firstT, firstU);
    const int last = noneT ? lastU : noneU ? lastT : std::max(lastT, lastU);
    SweepPair(r, stepT, stepU, hn::Load(d, grid.wallLeft + v * L),
              hn::Load(d, grid.wallLeft + (v + 1) * L), first, last, passThrough);

    if ((t + 2) % kPublishEvery == 0 || t + 2 >= end) passes.Publish(std::min(t + 2, end));
    for (int k = 0; k < L; ++k) {
      place[k] = placeU[k];
      if (++place[k].row == kPeriod) {
        place[k].row = 0;
        ++place[k].pass;
      }
    }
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
