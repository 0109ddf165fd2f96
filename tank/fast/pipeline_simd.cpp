// One thread's passes of the skewed sweep pipeline (pipeline.h says why the order is exact), in
// Highway's portable operations, compiled for each SIMD target Highway builds here (x86: SSSE3,
// SSE4, AVX2; NEON or WASM where those are the build's target) and chosen at run time.
//
// Each cell waits for its left neighbour, so the chain left + (right + above + below) → shift →
// select of the sign's result → fixed-cell select must stay short: the three other terms are
// summed first and kept apart from it. The lane shift between steps is done by the layout of the
// rows (see kSlot), so that the work per cell is the four-term sum and the division.

// AVX-512 targets are left out: no machine here runs them, and untested code is not shipped. The
// 128- and 256-bit code serves them as well.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_AVX3 | HWY_AVX3_DL)
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "fast/pipeline_simd.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
// foreach_target.h must come first: it compiles this file once per target.
#include "fast_relax.h"
#include "hwy/highway.h"
#include "pipeline.h"

#if HWY_ARCH_X86
#include <cpuid.h>
#endif

#include <algorithm>
#include <atomic>
#include <vector>

#ifndef TANK_FAST_PIPELINE_SIMD_ONCE
#define TANK_FAST_PIPELINE_SIMD_ONCE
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

// The pipeline needs whole vectors of a fixed 4 or 8 lanes: every target but the scalar one and
// the scalable ones (SVE, RVV).
#undef TANK_PIPELINED
#if HWY_TARGET == HWY_SCALAR || HWY_HAVE_SCALABLE
#define TANK_PIPELINED 0
#else
#define TANK_PIPELINED 1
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

// Stops the compiler from folding the loop-carried left neighbour into the first addition,
// which would lengthen the chain by two additions. An empty asm that claims to change the
// register: the one thing here that names the machine (elsewhere it only costs speed).
HWY_INLINE V KeepApart(V v) {
#if HWY_ARCH_X86 && HWY_TARGET != HWY_EMU128
  asm("" : "+x"(v.raw));
#elif HWY_ARCH_ARM_A64 && HWY_TARGET == HWY_NEON
  asm("" : "+w"(v.raw));
#endif
  return v;
}

// −v where `sign` is negative, v where it is positive (either where it is 0: only used with v =
// 0 there), under the name Highway gives this operation from version 1.2 on. Highway 1.0 has no
// such operation; x86 has it in one instruction (psignd, SSSE3 and later), which the division
// below needs to keep its chain as short as the in-place sweep's three operations; other
// targets get it from two portable operations.
#if HWY_MAJOR > 1 || (HWY_MAJOR == 1 && HWY_MINOR >= 2)
HWY_INLINE V NegativeLike(V sign, V v) {
  return hn::IfNegativeThenNegOrUndefIfZero(sign, v);
}
#else
HWY_INLINE V NegativeLike(V sign, V v) {
#if HWY_TARGET == HWY_AVX2
  return V{_mm256_sign_epi32(v.raw, sign.raw)};
#elif HWY_TARGET == HWY_SSE4 || HWY_TARGET == HWY_SSSE3
  return V{_mm_sign_epi32(v.raw, sign.raw)};
#else
  // A comparison, not IfNegativeThenElse: Highway 1.0's form of that selects by every bit of
  // the lane on a target without a blend by the sign bit (its SSSE3 one gave wrong quotients).
  const D d;
  return hn::IfThenElse(hn::Lt(sign, hn::Zero(d)), hn::Neg(v), v);
#endif
}
#endif

// The layer rule, the plain kernel's `(right + left + below + above) / 4` in 32-bit wrapping
// sums and a division that truncates toward zero: |sum| >> 2 with the sign of sum (an arithmetic
// shift would round −5 to −2; |INT32_MIN| wraps to 2^31, which is right unsigned). The other
// three terms are summed first and kept apart from the loop-carried left neighbour, so that the
// chain from one cell's result to the next stays short.
HWY_INLINE V Average4(V right, V above, V below, V left) {
  const D d;
  const hn::RebindToUnsigned<D> du;
  const V sum = hn::Add(KeepApart(hn::Add(hn::Add(right, above), below)), left);
  const V magnitude = hn::BitCast(d, hn::ShiftRight<2>(hn::BitCast(du, hn::Abs(sum))));
  return NegativeLike(sum, magnitude);
}

// Lane L−1 of v: the cell's value after the last of the lanes' sweeps.
HWY_INLINE std::int32_t LastLane(V v) {
  if constexpr (L == 8) {
    const hn::Half<D> dh;
    return hn::ExtractLane(hn::UpperHalf(dh, v), L / 2 - 1);
  } else {
    return hn::ExtractLane(v, L - 1);
  }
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

// None: every lane keeps what it computed; Free: the free cells' lanes; Active: the lanes that
// carry a sweep; FreeAndActive: both.
enum class TSelect { None, Free, Active, FreeAndActive };

constexpr int kMaxVectors = 2;  // hardware vectors that one pipeline carries side by side

// Which lanes of a step keep the computed value at cell x: the free ones (and, in the last pass
// of a batch, only the lanes that still carry a sweep); the others keep their old value. Vector
// v of kVec holds pipeline lanes vL .. vL + L − 1, whose bytes start (kVec − 1 − v) · 2L into the
// window.
struct TFreeMask {
  const std::uint8_t* windows;  // column 0's window at this step
  std::size_t stride;
  hn::Vec<D8> pick;  // lane k of a vector: byte 2(L−1) − 2k, four times
  V active[kMaxVectors];

  template <TSelect kSelect, int kVec, int v>
  HWY_INLINE V Select(int x, V computed, V old) const {
    if constexpr (kSelect == TSelect::None) {
      return computed;
    } else if constexpr (kSelect == TSelect::Active) {
      return hn::IfThenElse(hn::MaskFromVec(active[v]), computed, old);
    } else {
      const D d;
      const D8 d8;
      const std::uint8_t* window = windows + x * stride + (kVec - 1 - v) * 2 * L;
      V keep = hn::BitCast(d, hn::TableLookupBytes(hn::LoadDup128(d8, window), pick));
      if constexpr (kSelect == TSelect::FreeAndActive) keep = hn::And(keep, active[v]);
      return hn::IfThenElse(hn::MaskFromVec(keep), computed, old);
    }
  }
};

// A thread's row of the results of one step: per column X one slot of kSlot values,
// [g, O_0 .. O_{LV−1}, padding], where O is the step's result for the LV = kVec · L lanes of the
// pipeline and g lane 0's input from the grid. The slot read from its start is S (O shifted up by
// one lane, g in lane 0), read from its second value it is O: the shift costs no instruction, and
// the vectors of one pipeline pass their lanes on to each other the same way.
template <int kVec>
constexpr int Slot() {
  return kVec * L + 2;
}

// What each vector of the pipeline carries from one cell to the next. (The constructor is
// spelled out so that it is compiled for the target: GCC gives an implicit one no target
// attributes, and NEON's vectors have a constructor of their own.)
template <int kVec>
struct TCarry {
  HWY_INLINE TCarry() {}
  V left[kVec];  // O_t[x − 1]
  V old[kVec];   // S_{t−2}[x]: the cell's value before this lane's sweep, kept where it is fixed
  V changed[kVec];  // kCheck, vector 0: the OR of new ^ old over the step's cells (0: no change)
};

// Cells x in [first, last] of step t. `older` holds step t − 2 and becomes step t (each slot is
// written after the one to its right has been read); `prev` holds step t − 1.
template <int kVec, bool kCheck, TSelect kSelect>
HWY_INLINE void SweepCells(int first, int last, std::int32_t* older, const std::int32_t* prev,
                           const TRowRef& in, const TRowRef& out, const TFreeMask& mask,
                           TCarry<kVec>& c) {
  const D d;
  constexpr int kSlot = Slot<kVec>();
  for (int x = first; x <= last; ++x) {
    std::int32_t* slot = older + x * kSlot;
    V value;
    auto vector = [&](auto v) HWY_ATTR __attribute__((always_inline)) {
      constexpr int kV = decltype(v)::value;
      const V right = hn::LoadU(d, older + (x + 1) * kSlot + kV * L);  // S_{t−2}[x+1]
      const V above = hn::LoadU(d, prev + x * kSlot + 1 + kV * L);     // O_{t−1}[x]
      const V below = hn::LoadU(d, prev + x * kSlot + kV * L);         // S_{t−1}[x]
      value =
          mask.Select<kSelect, kVec, kV>(x, Average4(right, above, below, c.left[kV]), c.old[kV]);
      hn::StoreU(value, d, slot + 1 + kV * L);
      if constexpr (kCheck && kV == 0)
        c.changed[0] = hn::Or(c.changed[0], hn::Xor(value, c.old[0]));
      c.left[kV] = value;
      c.old[kV] = right;
    };
    vector(std::integral_constant<int, 0>());
    if constexpr (kVec > 1) vector(std::integral_constant<int, 1>());
    slot[0] = in.Get(x);
    out.Put(x, LastLane(value));
  }
}

// Cells 1..199 of step t; fixed cells in the lanes' rows lie in [maskedFirst, maskedLast].
// kCheck: `changed` gets per lane of vector 0 whether the step changed a cell (nonzero) or none
// (0). One sweep that changes nothing is enough to know, so the other vector's lanes go unchecked.
template <int kVec, bool kCheck>
HWY_INLINE void SweepStep(std::int32_t* older, const std::int32_t* prev, const TRowRef& in,
                          const TRowRef& out, const TFreeMask& mask, const std::int32_t* wallLeft,
                          int maskedFirst, int maskedLast, bool passThrough, V* changed) {
  const D d;
  constexpr int kLast = kGridLast - 1;
  constexpr int kSlot = Slot<kVec>();
  TCarry<kVec> c;
  for (int v = 0; v < kVec; ++v) {
    c.left[v] = hn::Load(d, wallLeft + v * L);
    c.old[v] = hn::LoadU(d, older + kSlot + v * L);  // S_{t−2}[1]
    c.changed[v] = hn::Zero(d);
  }
  constexpr TSelect kActive = TSelect::Active;
  constexpr TSelect kBoth = TSelect::FreeAndActive;
  constexpr TSelect kNone = TSelect::None;
  constexpr TSelect kFree = TSelect::Free;
  if (passThrough && maskedFirst > maskedLast) {
    SweepCells<kVec, kCheck, kActive>(1, kLast, older, prev, in, out, mask, c);
  } else if (passThrough) {
    SweepCells<kVec, kCheck, kActive>(1, maskedFirst - 1, older, prev, in, out, mask, c);
    SweepCells<kVec, kCheck, kBoth>(maskedFirst, maskedLast, older, prev, in, out, mask, c);
    SweepCells<kVec, kCheck, kActive>(maskedLast + 1, kLast, older, prev, in, out, mask, c);
  } else if (maskedFirst > maskedLast) {
    SweepCells<kVec, kCheck, kNone>(1, kLast, older, prev, in, out, mask, c);
  } else {
    SweepCells<kVec, kCheck, kNone>(1, maskedFirst - 1, older, prev, in, out, mask, c);
    SweepCells<kVec, kCheck, kFree>(maskedFirst, maskedLast, older, prev, in, out, mask, c);
    SweepCells<kVec, kCheck, kNone>(maskedLast + 1, kLast, older, prev, in, out, mask, c);
  }
  for (int v = 0; v < kVec; ++v) changed[v] = c.changed[v];
}

// The interface row of one lane from its rows 99 (`above`) and 101 (`below`), slot by slot, in
// extended precision: no vector unit has it, so every target runs this in scalar code (x87 on
// x86, rounded inline by interface_rule.h; in the software form the exact integer path of
// extended/interface_mean.h). Kept out of line with the rule in a local, so that the
// conductivities stay in registers instead of being reloaded for each cell.
HWY_NOINLINE void InterfaceRow(const std::int32_t* above, const std::int32_t* below, int slot,
                               const TGridPlan& grid, std::int32_t* values) {
  const TInterfaceRow rule = grid.interfaceRule;
  for (int x = 1; x < kGridLast; ++x) values[x] = rule(above[x * slot], below[x * slot]);
  for (int x = 1; x < kGridLast; ++x) {
    if (grid.interfaceFree[x] == 0) values[x] = grid.interfaceFixed[x];
  }
}

// Where a lane is: its pass among this thread's (−1 before the first) and its row 0..200.
struct TLanePlace {
  std::int64_t pass;
  int row;
};

// Lane k at step t is on virtual row t − 2k (t ≥ −2, so that row is more than −kPeriod).
inline TLanePlace PlaceOf(std::int64_t t, int lane) {
  const std::int64_t r = t - 2 * lane;
  if (r < 0) return {-1, static_cast<int>(r + kPeriod)};
  return {r / kPeriod, static_cast<int>(r % kPeriod)};
}

// True when a count `value` has reached `needed` (counts wrap at 32 bits; they never drift 2^31
// apart).
inline bool Reached(std::uint32_t value, std::uint32_t needed) {
  return static_cast<std::int32_t>(value - needed) >= 0;
}

// One thread's view of its passes in the current batch.
class TThreadPasses {
 public:
  TThreadPasses(const TGridPlan& grid, const TBatchPlan& batch, int thread)
      : grid_(grid),
        LV_(grid.lanes),
        thread_(thread),
        T_(batch.threads),
        M_(batch.passes),
        rem_(batch.sweeps - (batch.passes - 1) * grid.lanes),
        Q_((batch.passes - thread + batch.threads - 1) / batch.threads),
        own_(batch.progress[thread].steps),
        pred_(batch.progress[(thread + batch.threads - 1) % batch.threads].steps),
        gate_(*batch.gate) {
    predSeen_ = pred_.load(std::memory_order_acquire);
    const int pred = (thread + T_ - 1) % T_;
    const std::int64_t predPasses = (M_ - pred + T_ - 1) / T_;
    predEnd_ = (predPasses - 1) * kPeriod + (kGridLast - 1) + 2 * (LV_ - 1) + 1;
  }

  std::int64_t Passes() const { return Q_; }

  // Asks whether this thread's pass q may start (see TPassGate); if not, this thread's passes
  // end before it. Called before the pass first waits for a row (DecisionStep).
  bool Admit(std::int64_t q) {
    if (q >= Q_) return false;
    if (gate_.Admit(Global(q))) return true;
    Q_ = q;
    return false;
  }
  void CloseGate() { gate_.Close(); }
  // The steps in which some lane of the batch's last pass carries no sweep (empty if this thread
  // does not run that pass or it is full).
  std::int64_t IdleFrom() const {
    return Global(Q_ - 1) == M_ - 1 && rem_ < LV_ ? (Q_ - 1) * kPeriod + 2 * rem_ : EndStep();
  }
  // One past the step at which lane L−1 finishes row 199 of the last pass.
  std::int64_t EndStep() const { return (Q_ - 1) * kPeriod + (kGridLast - 1) + 2 * (LV_ - 1) + 1; }

  bool Valid(const TLanePlace& p) const { return p.pass >= 0 && p.pass < Q_; }
  std::int64_t Global(std::int64_t pass) const { return thread_ + pass * T_; }
  // A lane of the batch's last pass beyond its last sweep: it passes its input on unchanged.
  bool Idle(const TLanePlace& p, int lane) const {
    return Valid(p) && Global(p.pass) == M_ - 1 && lane >= rem_;
  }

  // Lane 0's input for step t: the row it will run two steps on, and its pass.
  struct TInput {
    int row;
    std::int64_t pass;
    bool valid;
  };
  TInput InputOf(std::int64_t t, std::int64_t end) const {
    const TLanePlace lane0 = PlaceOf(t, 0);
    int row = lane0.row + 2;
    std::int64_t pass = lane0.pass;
    if (row >= kPeriod) {
      row -= kPeriod;
      ++pass;
    }
    return {row, pass, t < end && pass >= 0 && pass < Q_};
  }

  // The predecessor's progress at which the input of step t is written (0: none to wait for):
  // pass g − 1 writes a row at its step (pass · P + row) + 2(L − 1).
  std::int64_t Needed(std::int64_t t, std::int64_t end) const {
    const TInput in = InputOf(t, end);
    if (T_ <= 1 || !in.valid || Global(in.pass) == 0 || in.row < 1 || in.row >= kGridLast) return 0;
    const std::int64_t predPass = thread_ > 0 ? in.pass : in.pass - 1;
    return predPass * kPeriod + in.row + 2 * LV_ - 1;
  }

  // Lane 0's input for step t, waiting for it if another thread writes it; `done`: the steps
  // completed so far. The wait asks for kLookAhead more steps where the predecessor has them,
  // so that the rows can be fetched before they are needed.
  TRowRef Input(std::int64_t t, std::int64_t end, std::int64_t done) {
    const TInput in = InputOf(t, end);
    if (!in.valid || in.row > kGridLast) return ZeroRow();
    const std::int64_t needed = Needed(t, end);
    if (needed > 0) {
      const std::int64_t ahead = std::min(std::max(needed, Needed(t + kLookAhead, end)), predEnd_);
      Await(static_cast<std::uint32_t>(std::max(needed, ahead)), done);
    }
    if (Global(in.pass) == 0) return T_ > 1 ? FinalRow(in.row) : VanaRow(in.row);
    return CopyRow(in.row);
  }

  // Where lane LV−1's results of a step go (`last`: its place).
  TRowRef Output(const TLanePlace& last, std::int64_t t, std::int64_t end,
                 std::int32_t* sink) const {
    if (t >= end || !Valid(last) || last.row < 1 || last.row >= kGridLast) {
      return {reinterpret_cast<char*>(sink), 0};
    }
    if (Global(last.pass) != M_ - 1) return CopyRow(last.row);
    return T_ > 1 ? FinalRow(last.row) : VanaRow(last.row);
  }

  // Asks for the rows that step t will read and write: the row the previous pass has written
  // (once it is published) and, for ownership, the row this pass will write. Those rows move
  // between the threads' caches; fetched only when the step touches them, each cache line would
  // stall the step's stores behind it.
  void Prefetch(std::int64_t t, std::int64_t end) const {
    if (T_ <= 1) return;
    // Lane 0's input of step t + kLookAhead, once its writer has published it. A row of the
    // copy is written back by this pass 2L steps after it is read: asked for with ownership.
    const std::int64_t ti = t + kLookAhead;
    const TInput in = InputOf(ti, end);
    if (in.valid && in.row >= 1 && in.row < kGridLast) {
      const std::int64_t needed = Needed(ti, end);
      if (needed == 0 || Reached(predSeen_, static_cast<std::uint32_t>(needed))) {
        const bool first = Global(in.pass) == 0;
        const std::int32_t* values = (first ? grid_.finalRows : grid_.rows) + in.row * kRowStride;
        const bool writesBack = !first && Global(in.pass) != M_ - 1;
        for (int x = 0; x < kGridSize; x += 16) {
          if (writesBack) {
            __builtin_prefetch(values + x, 1);
          } else {
            __builtin_prefetch(values + x, 0);
          }
        }
      }
    }
    // Lane L−1's output where it is not the row just read: the first pass writes the copy, the
    // last pass the final rows.
    const std::int64_t to = t + kLookAhead;
    const TLanePlace last = PlaceOf(to, LV_ - 1);
    if (to >= end || !Valid(last) || last.row < 1 || last.row >= kGridLast) return;
    const std::int64_t global = Global(last.pass);
    if (global != 0 && global != M_ - 1) return;
    std::int32_t* values =
        (global == M_ - 1 ? grid_.finalRows : grid_.rows) + last.row * kRowStride;
    for (int x = 0; x < kGridSize; x += 16) __builtin_prefetch(values + x, 1);
  }

  void Publish(std::int64_t completed) {
    if (T_ <= 1) return;
    own_.store(static_cast<std::uint32_t>(completed), std::memory_order_release);
    own_.notify_all();
  }

 private:
  // Waiting publishes exactly what is done first. Then no cycle of waits can close: each thread
  // waits for its predecessor to be at most LeadSteps(L) steps ahead of what it published, and
  // T such leads fit in one pass (see the thread cap in fast_relax.cpp).
  void Await(std::uint32_t needed, std::int64_t done) {
    if (Reached(predSeen_, needed)) return;
    predSeen_ = pred_.load(std::memory_order_acquire);
    if (Reached(predSeen_, needed)) return;
    Publish(done);
    predSeen_ = AwaitAtomic(pred_, [needed](std::uint32_t seen) { return Reached(seen, needed); });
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
  TRowRef FinalRow(int row) const {
    return {reinterpret_cast<char*>(grid_.finalRows + row * kRowStride), sizeof(std::int32_t)};
  }

  const TGridPlan& grid_;
  const int LV_;  // the pipeline's lanes
  const int thread_;
  const int T_;
  const std::int64_t M_;
  const std::int64_t rem_;  // lanes that carry a sweep in pass M − 1
  std::int64_t Q_;          // this thread's passes (fewer once the gate has closed)
  std::atomic<std::uint32_t>& own_;
  const std::atomic<std::uint32_t>& pred_;
  TPassGate& gate_;
  std::uint32_t predSeen_ = 0;
  std::int64_t predEnd_ = 0;  // the predecessor's step count at the end of the batch
};

// The step of a thread's pass q (q ≥ 1) at which it asks the gate. With several threads, before
// the pass first waits for another's row: Input looks kLookAhead steps ahead, and lane 0 reads
// its row two steps early. On one thread nothing waits, and reading the next pass's first rows
// early is harmless, so it asks once lane 0 of pass q − 1 has ended its sweep (and may have found
// the field settled): a settled field then costs one pass.
inline std::int64_t DecisionStep(std::int64_t q, int threads) {
  constexpr int kDecideAhead = kLookAhead + 4;
  return q * kPeriod + (threads > 1 ? -kDecideAhead : 1);
}

// Whether step t counts the changed cells: all of a checked pass's lanes are then counted from
// their first row to their last (kCheckEvery).
template <int LV>
inline bool CountsChanges(std::int64_t t) {
  if (t < 0) return false;
  if constexpr (kCheckEvery == 1) {
    return true;
  } else {
    const std::int64_t pass = t / kPeriod;
    return pass % kCheckEvery == 0 || (pass % kCheckEvery == 1 && t % kPeriod < 2 * (LV - 1));
  }
}

template <int kVec>
void RunThreadT(const TGridPlan& grid, const TBatchPlan& batch, int thread, const TLaneRows& rows) {
  constexpr int LV = kVec * L;
  constexpr int kSlot = Slot<kVec>();
  const D d;
  const D8 d8;
  TThreadPasses passes(grid, batch, thread);
  if (!passes.Admit(0)) return;
  std::int64_t end = passes.EndStep();

  alignas(64) std::uint8_t pick[L * 4];
  for (int k = 0; k < L; ++k) {
    for (int b = 0; b < 4; ++b) pick[k * 4 + b] = static_cast<std::uint8_t>(2 * (L - 1) - 2 * k);
  }
  const hn::Vec<D8> pickV = hn::Load(d8, pick);
  alignas(64) std::int32_t active[LV];
  // Per lane of vector 0: nonzero once its sweep has changed a cell.
  alignas(64) std::int32_t changed[L];
  alignas(64) std::int32_t interfaceRow[kGridSize];
  alignas(64) std::int32_t interfaceOld[kGridSize];
  std::int32_t sink = 0;

  std::int32_t* older = rows.slots[0];  // step t − 2
  std::int32_t* prev = rows.slots[1];   // step t − 1
  std::int64_t published = -2;
  const std::int64_t idleFrom = passes.IdleFrom();
  for (int k = 0; k < LV; ++k) active[k] = -1;
  for (int k = 0; k < L; ++k) changed[k] = -1;
  std::int64_t nextPass = 1;
  std::int64_t nextDecision = DecisionStep(nextPass, batch.threads);

  for (std::int64_t t = -2; t < end; ++t) {
    if (t == nextDecision) {
      if (!passes.Admit(nextPass)) end = passes.EndStep();
      nextDecision = DecisionStep(++nextPass, batch.threads);
    }
    const TLanePlace first = PlaceOf(t, 0);
    const int v = first.row;  // t mod kPeriod
    const bool counts = CountsChanges<LV>(t);

    // In the batch's last pass, the lanes beyond its last sweep pass their input on unchanged.
    bool passThrough = false;
    if (t >= idleFrom) {
      for (int k = 0; k < LV; ++k) {
        const bool idle = passes.Idle(PlaceOf(t, k), k);
        active[k] = idle ? 0 : -1;
        passThrough = passThrough || idle;
      }
    }
    const TLanePlace lastLane = PlaceOf(t, LV - 1);
    const TRowRef in = passes.Input(t, end, t);
    const TRowRef out = passes.Output(lastLane, t, end, &sink);
    passes.Prefetch(t, end);
    TFreeMask mask{grid.freeWindows + v, grid.windowStride, pickV, {}};
    for (int w = 0; w < kVec; ++w) mask.active[w] = hn::Load(d, active + w * L);

    // The interface row's values before this step, where a lane is on it: S_{t−2} of that lane.
    const std::int8_t* special = grid.specialLanes + v * kSpecialLanes;
    if (counts) {
      for (int i = 0; i < kSpecialLanes && special[i] >= 0; ++i) {
        const int k = special[i];
        if (k >= L || PlaceOf(t, k).row != kInterfaceRow) continue;
        for (int x = 1; x < kGridLast; ++x) interfaceOld[x] = older[x * kSlot + k];
      }
    }

    // The right wall as this step's lanes see it at X = 200.
    for (int w = 0; w < kVec; ++w) {
      hn::StoreU(hn::Load(d, grid.wallRight + v * LV + w * L), d,
                 older + kGridLast * kSlot + w * L);
    }
    const std::int32_t* wallLeft = grid.wallLeft + v * LV;
    V stepChanged[kVec];
    if (counts) {
      SweepStep<kVec, true>(older, prev, in, out, mask, wallLeft, grid.maskedFirst[v],
                            grid.maskedLast[v], passThrough, stepChanged);
      // Only the lanes on layer rows: the others' results are replaced below.
      const V onLayer = hn::Load(d, grid.layerLanes + v * LV);
      hn::Store(hn::Or(hn::Load(d, changed), hn::And(stepChanged[0], onLayer)), d, changed);
    } else {
      SweepStep<kVec, false>(older, prev, in, out, mask, wallLeft, grid.maskedFirst[v],
                             grid.maskedLast[v], passThrough, stepChanged);
    }

    // Lanes on the walls or the interface row computed the layer rule there; their results are
    // replaced now. That lane's O_t and the next lane's S_t are the same value of the row, and the
    // next step reads it long after these narrow stores have reached the cache.
    for (int i = 0; i < kSpecialLanes && special[i] >= 0; ++i) {
      const int k = special[i];
      const TLanePlace p = PlaceOf(t, k);
      const bool checked = k < L;                 // a lane of vector 0
      if (p.row == 0 && checked) changed[k] = 0;  // the lane's sweep begins
      if (!passes.Valid(p) || passes.Idle(p, k)) continue;
      const std::int32_t* values = nullptr;
      if (p.row == 0) {
        values = grid.topWall;
      } else if (p.row == kGridLast) {
        values = grid.bottomWall;
        // The lane's sweep ends: if it changed nothing, the field is settled.
        if (checked && changed[k] == 0 && p.pass % kCheckEvery == 0) passes.CloseGate();
      } else {
        // The interface row: row 99 of this lane's sweep is in O_{t−1}, row 101 of the sweep
        // before in S_{t−1}.
        InterfaceRow(prev + 1 + k, prev + k, kSlot, grid, interfaceRow);
        values = interfaceRow;
        if (k == LV - 1) {
          for (int x = 1; x < kGridLast; ++x) out.Put(x, values[x]);
        }
        if (counts && checked) {
          std::int32_t differs = 0;
          for (int x = 1; x < kGridLast; ++x) differs |= values[x] ^ interfaceOld[x];
          changed[k] |= differs;
        }
      }
      for (int x = 1; x < kGridLast; ++x) older[x * kSlot + 1 + k] = values[x];
    }
    std::swap(older, prev);

    const std::int64_t completed = t + 1;
    if (completed - published >= kPublishEvery || completed == end) {
      passes.Publish(completed);
      published = completed;
    }
  }
}

void RunThreadImpl(const TGridPlan& grid, const TBatchPlan& batch, int thread,
                   const TLaneRows& rows) {
  if (grid.lanes == 2 * L) {
    RunThreadT<2>(grid, batch, thread, rows);
  } else {
    RunThreadT<1>(grid, batch, thread, rows);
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
namespace {

// The targets are chosen here rather than by Highway's run-time library (HWY_DYNAMIC_DISPATCH):
// that library measures its timer when it is loaded, which adds about 4 ms to the start of every
// program linking it. The dispatch tables are Highway's own (HWY_CHOOSE_TARGET_LIST), indexed as
// hwy::ChosenTarget indexes them; only the CPU check is written here, and tests/relax holds it to
// hwy::SupportedTargets(). Each target needs what its code was compiled for (HWY_TARGET_STR).
// CPUID bits (Intel SDM vol. 2A, CPUID): leaf 1 ECX and EDX, leaf 7 EBX; AVX state enabled by the
// operating system in XCR0 (XMM and YMM).
#if HWY_ARCH_X86
struct TCpu {
  bool ssse3 = false;
  bool sse4 = false;
  bool avx2 = false;
};

TCpu ReadCpu() {
  TCpu cpu;
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return cpu;
  auto bit = [](unsigned word, int n) { return ((word >> n) & 1U) != 0; };
  cpu.ssse3 = bit(d, 26) && bit(c, 9);                                          // SSE2, SSSE3
  cpu.sse4 = cpu.ssse3 && bit(c, 19) && bit(c, 20) && bit(c, 1) && bit(c, 25);  // 4.1 4.2 CLMUL AES
  const bool avx = bit(c, 28) && bit(c, 27) && bit(c, 12) && bit(c, 29);  // AVX OSXSAVE FMA F16C
  bool osAvx = false;
  if (avx) {
    unsigned lo = 0, hi = 0;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    osAvx = (lo & 6U) == 6U;
  }
  unsigned b7 = 0;
  if (__get_cpuid_count(7, 0, &a, &b7, &c, &d) == 0) b7 = 0;
  cpu.avx2 = cpu.sse4 && avx && osAvx && bit(b7, 5) && bit(b7, 3) && bit(b7, 8);  // AVX2 BMI BMI2
  return cpu;
}
#endif

// Whether this machine runs a target's code. Off x86 only the target the build's own flags
// promise runs, besides the portable emulation.
bool CpuRuns(std::int64_t target) {
  if (target == HWY_EMU128 || target == HWY_SCALAR) return true;
#if HWY_ARCH_X86
  static const TCpu cpu = ReadCpu();
  switch (target) {
    case HWY_AVX2:
      return cpu.avx2;
    case HWY_SSE4:
      return cpu.sse4;
    case HWY_SSSE3:
      return cpu.ssse3;
    default:
      return false;
  }
#else
  return target == HWY_STATIC_TARGET;
#endif
}

// Highway's dispatch table of a per-target function, as HWY_EXPORT builds it but for its first
// entry (the one that asks the run-time library).
#define TANK_TARGET_TABLE(FUNC) \
  { HWY_CHOOSE_TARGET_LIST(FUNC), HWY_CHOOSE_FALLBACK(FUNC) }

using TLanesImpl = std::size_t (*)();
using TRunThreadImpl = void (*)(const TGridPlan&, const TBatchPlan&, int, const TLaneRows&);
const TLanesImpl kLanesImpl[] = TANK_TARGET_TABLE(LanesImpl);
const TRunThreadImpl kRunThreadImpl[] = TANK_TARGET_TABLE(RunThreadImpl);

std::size_t TableIndex(std::int64_t target) {
  hwy::ChosenTarget chosen;
  chosen.Update(target);
  return chosen.GetIndex() - 1;
}

}  // namespace

std::int64_t CompiledTargets() {
  return HWY_TARGETS;
}

std::vector<std::int64_t> Targets() {
  // Highway numbers better targets with lower bits.
  std::vector<std::int64_t> targets;
  for (std::int64_t rest = HWY_TARGETS; rest != 0; rest &= rest - 1) {
    const std::int64_t target = rest & -rest;
    if (CpuRuns(target) && kLanesImpl[TableIndex(target)]() != 0) targets.push_back(target);
  }
  return targets;
}

const char* TargetName(std::int64_t target) {
  return hwy::TargetName(target);
}

std::size_t PipelineLanes(std::int64_t target) {
  return kLanesImpl[TableIndex(target)]();
}

void RunPipelineThread(const TGridPlan& grid, const TBatchPlan& batch, int thread,
                       const TLaneRows& rows) {
  kRunThreadImpl[TableIndex(grid.target)](grid, batch, thread, rows);
}

}  // namespace tank::fast
#endif
