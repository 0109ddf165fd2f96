// The cells of one thread's steps in the skewed sweep pipeline (pipeline.h says why the order is
// exact), in Highway's portable operations: the only code written for each SIMD target Highway
// builds here (pipeline_targets.h), chosen at run time by pipeline_dispatch.cpp. Which row and
// pass each lane runs, and the waits between threads, are pass_schedule.h's.
//
// Each cell waits for its left neighbour, so the chain left + (right + above + below) → shift →
// select of the sign's result → fixed-cell select must stay short: the three other terms are
// summed first and kept apart from it. The lane shift between steps is done by the layout of the
// rows (see kSlot), so that the work per cell is the four-term sum and the division.

#include "pipeline_targets.h"  // first: the targets, before Highway's headers

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "fast/pipeline_simd.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
// foreach_target.h must come first: it compiles this file once per target.
#include "fast_relax.h"
#include "hwy/highway.h"
#include "pass_schedule.h"
#include "pipeline.h"
#include "pipeline_entry.h"  // the declarations of this target's entry points

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

HWY_BEFORE_NAMESPACE();
namespace tank::fast {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The pipeline needs whole vectors of a fixed 4, 8 or 16 lanes: every target but the scalar one
// and the scalable ones (SVE, RVV).
#undef TANK_PIPELINED
#if HWY_TARGET == HWY_SCALAR || HWY_HAVE_SCALABLE
#define TANK_PIPELINED 0
#else
#define TANK_PIPELINED 1
#endif

using D = hn::ScalableTag<std::int32_t>;
using DU = hn::RebindToUnsigned<D>;

std::size_t LanesImpl() {
  return TANK_PIPELINED ? hn::Lanes(D()) : 0;
}

#if TANK_PIPELINED

using V = hn::Vec<D>;
using D8 = hn::Repartition<std::uint8_t, D>;
constexpr int kVectorLanes = static_cast<int>(hn::MaxLanes(D()));  // L of one vector
static_assert(kVectorLanes == 4 || kVectorLanes == 8 || kVectorLanes == 16,
              "lane k reads byte 2(L-1) - 2k of a 16- or 32-byte window");

// Stops the compiler from folding the loop-carried left neighbour into the first addition,
// which would lengthen the chain by two additions. An empty asm that claims to change the
// register: the one thing here that names the machine (elsewhere it only costs speed).
HWY_INLINE V KeepApart(V v) {
#if HWY_ARCH_X86 && HWY_TARGET == HWY_AVX3
  asm("" : "+v"(v.raw));
#elif HWY_ARCH_X86 && HWY_TARGET != HWY_EMU128
  asm("" : "+x"(v.raw));
#elif HWY_ARCH_ARM_A64 && HWY_TARGET == HWY_NEON
  asm("" : "+w"(v.raw));
#elif HWY_TARGET == HWY_WASM
  asm("" : "+r"(v.raw));  // a v128 local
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
#if HWY_TARGET == HWY_AVX3
  // No psignd for 512 bits: a subtraction from 0 under the mask of the sign bits, as short.
  return V{
      _mm512_mask_sub_epi32(v.raw, _mm512_movepi32_mask(sign.raw), _mm512_setzero_si512(), v.raw)};
#elif HWY_TARGET == HWY_AVX2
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
#if HWY_TARGET == HWY_WASM
  // WebAssembly has no psignd, and abs, negate and select cost more there than adding 3 to a
  // negative sum before the arithmetic shift: (sum + ((sum >> 31) >>> 30)) >> 2, exact for every
  // sum, INT32_MIN included (Hacker's Delight, 10-1).
  const V bias = hn::BitCast(d, hn::ShiftRight<30>(hn::BitCast(du, hn::ShiftRight<31>(sum))));
  return hn::ShiftRight<2>(hn::Add(sum, bias));
#endif
  const V magnitude = hn::BitCast(d, hn::ShiftRight<2>(hn::BitCast(du, hn::Abs(sum))));
  return NegativeLike(sum, magnitude);
}

// Lane L−1 of v: the cell's value after the last of the lanes' sweeps.
HWY_INLINE std::int32_t LastLane(V v) {
#if HWY_TARGET == HWY_AVX3
  return _mm_extract_epi32(_mm512_extracti32x4_epi32(v.raw, 3), 3);
#else
  if constexpr (kVectorLanes == 8) {
    const hn::Half<D> dh;
    return hn::ExtractLane(hn::UpperHalf(dh, v), kVectorLanes / 2 - 1);
  } else {
    return hn::ExtractLane(v, kVectorLanes - 1);
  }
#endif
}

// None: every lane keeps what it computed; Free: the free cells' lanes; Active: the lanes that
// carry a sweep; FreeAndActive: both.
enum class TSelect { None, Free, Active, FreeAndActive };

// Which lanes of a step keep the computed value at cell x: the free ones (and, in the last pass
// of a batch, only the lanes that still carry a sweep); the others keep their old value. Vector
// v of kVec holds pipeline lanes vL .. vL + L − 1, whose bytes start (kVec − 1 − v) · 2L into the
// window. Byte shuffles work within 16-byte blocks: with 16 lanes the window is 32 bytes, the
// lower 8 lanes take theirs from its upper 16 bytes and the others from its lower 16 (`upper`).
struct TFreeMask {
  const std::uint8_t* windows;  // column 0's window at this step
  std::size_t stride;
  hn::Vec<D8> pick;  // lane k of a vector: byte 2(L−1) − 2k of its window, modulo 16, four times
  hn::Mask<D8> upper;  // 16 lanes: the bytes of lanes 0..7, which read the window's upper half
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
      const std::uint8_t* window = windows + x * stride + (kVec - 1 - v) * 2 * kVectorLanes;
      hn::Vec<D8> bytes = hn::LoadDup128(d8, window);
      if constexpr (kVectorLanes == 16) {
        bytes = hn::IfThenElse(upper, hn::LoadDup128(d8, window + 16), bytes);
      }
      V keep = hn::BitCast(d, hn::TableLookupBytes(bytes, pick));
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
  return kVec * kVectorLanes + 2;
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
  hn::Vec<DU> sum[kVec];      // kHash: Σ of the step's new values, 32-bit wrapping
  hn::Vec<DU> running[kVec];  // kHash: Σ of those running sums
};

// Cells x in [first, last] of step t. `older` holds step t − 2 and becomes step t (each slot is
// written after the one to its right has been read); `prev` holds step t − 1.
template <int kVec, bool kCheck, bool kHash, TSelect kSelect>
HWY_INLINE void SweepCells(int first, int last, std::int32_t* older, const std::int32_t* prev,
                           const TRowRef& in, const TRowRef& out, const TFreeMask& mask,
                           TCarry<kVec>& c) {
  const D d;
  const DU du;
  constexpr int kSlot = Slot<kVec>();
  for (int x = first; x <= last; ++x) {
    std::int32_t* slot = older + x * kSlot;
    V value;
    auto vector = [&](auto v) HWY_ATTR __attribute__((always_inline)) {
      constexpr int kV = decltype(v)::value;
      const V right = hn::LoadU(d, older + (x + 1) * kSlot + kV * kVectorLanes);  // S_{t−2}[x+1]
      const V above = hn::LoadU(d, prev + x * kSlot + 1 + kV * kVectorLanes);     // O_{t−1}[x]
      const V below = hn::LoadU(d, prev + x * kSlot + kV * kVectorLanes);         // S_{t−1}[x]
      value =
          mask.Select<kSelect, kVec, kV>(x, Average4(right, above, below, c.left[kV]), c.old[kV]);
      hn::StoreU(value, d, slot + 1 + kV * kVectorLanes);
      if constexpr (kCheck && kV == 0)
        c.changed[0] = hn::Or(c.changed[0], hn::Xor(value, c.old[0]));
      if constexpr (kHash) {
        c.sum[kV] = hn::Add(c.sum[kV], hn::BitCast(du, value));
        c.running[kV] = hn::Add(c.running[kV], c.sum[kV]);
      }
      c.left[kV] = value;
      c.old[kV] = right;
    };
    vector(std::integral_constant<int, 0>());
    if constexpr (kVec > 1) vector(std::integral_constant<int, 1>());
    if constexpr (kVec > 2) vector(std::integral_constant<int, 2>());
    if constexpr (kVec > 3) vector(std::integral_constant<int, 3>());
    slot[0] = in.Get(x);
    out.Put(x, LastLane(value));
  }
}

// Cells 1..199 of step t; fixed cells in the lanes' rows lie in [maskedFirst, maskedLast].
// kCheck: `changed` gets per lane of vector 0 whether the step changed a cell (nonzero) or none
// (0). One sweep that changes nothing is enough to know, so the other vector's lanes go unchecked.
// kHash: `sums` and `runnings` get per lane of every vector the row's two sums for the
// fingerprint (cycle_look.h).
template <int kVec, bool kCheck, bool kHash>
HWY_INLINE void SweepStep(std::int32_t* older, const std::int32_t* prev, const TRowRef& in,
                          const TRowRef& out, const TFreeMask& mask, const std::int32_t* wallLeft,
                          int maskedFirst, int maskedLast, bool passThrough, V* changed,
                          std::uint32_t* sums, std::uint32_t* runnings) {
  const D d;
  const DU du;
  constexpr int kLast = kGridLast - 1;
  constexpr int kSlot = Slot<kVec>();
  TCarry<kVec> c;
  for (int v = 0; v < kVec; ++v) {
    c.left[v] = hn::Load(d, wallLeft + v * kVectorLanes);
    c.old[v] = hn::LoadU(d, older + kSlot + v * kVectorLanes);  // S_{t−2}[1]
    c.changed[v] = hn::Zero(d);
    c.sum[v] = hn::Zero(du);
    c.running[v] = hn::Zero(du);
  }
  constexpr TSelect kActive = TSelect::Active;
  constexpr TSelect kBoth = TSelect::FreeAndActive;
  constexpr TSelect kNone = TSelect::None;
  constexpr TSelect kFree = TSelect::Free;
  if (passThrough && maskedFirst > maskedLast) {
    SweepCells<kVec, kCheck, kHash, kActive>(1, kLast, older, prev, in, out, mask, c);
  } else if (passThrough) {
    SweepCells<kVec, kCheck, kHash, kActive>(1, maskedFirst - 1, older, prev, in, out, mask, c);
    SweepCells<kVec, kCheck, kHash, kBoth>(maskedFirst, maskedLast, older, prev, in, out, mask, c);
    SweepCells<kVec, kCheck, kHash, kActive>(maskedLast + 1, kLast, older, prev, in, out, mask, c);
  } else if (maskedFirst > maskedLast) {
    SweepCells<kVec, kCheck, kHash, kNone>(1, kLast, older, prev, in, out, mask, c);
  } else {
    SweepCells<kVec, kCheck, kHash, kNone>(1, maskedFirst - 1, older, prev, in, out, mask, c);
    SweepCells<kVec, kCheck, kHash, kFree>(maskedFirst, maskedLast, older, prev, in, out, mask, c);
    SweepCells<kVec, kCheck, kHash, kNone>(maskedLast + 1, kLast, older, prev, in, out, mask, c);
  }
  for (int v = 0; v < kVec; ++v) changed[v] = c.changed[v];
  if constexpr (kHash) {
    for (int v = 0; v < kVec; ++v) {
      hn::StoreU(c.sum[v], du, sums + v * kVectorLanes);
      hn::StoreU(c.running[v], du, runnings + v * kVectorLanes);
    }
  }
}

// The two sums of an interface row (computed in scalar code) as SweepCells forms them.
inline std::uint32_t FoldInterfaceRow(std::uint32_t fingerprint, const std::int32_t* values) {
  std::uint32_t sum = 0;
  std::uint32_t running = 0;
  for (int x = 1; x < kGridLast; ++x) {
    sum += static_cast<std::uint32_t>(values[x]);
    running += sum;
  }
  return FoldRow(fingerprint, sum, running);
}

// True for the rows whose values the vector code computes: 1..199 but the interface row.
constexpr bool IsLayerRow(int row) {
  return row >= 1 && row < kGridLast && row != kInterfaceRow;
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

// A sweep of a window ends with its fingerprint: the reference gives it to the others; a later
// sweep whose fingerprint equals the reference's records the distance and closes the gate.
inline void EndLook(TCycleLook& look, std::int64_t role, std::int64_t count,
                    std::uint32_t fingerprint, TThreadPasses& passes) {
  if (role < 0) {
    look.reference.store(TCycleLook::Pack(count, fingerprint), std::memory_order_release);
    return;
  }
  const std::uint64_t wanted = TCycleLook::Pack(count - role, fingerprint);
  if (look.reference.load(std::memory_order_acquire) != wanted) return;
  std::int64_t none = 0;
  look.period.compare_exchange_strong(none, role, std::memory_order_acq_rel);
  passes.CloseGate();
}

template <int kVec>
void RunThreadT(const TGridPlan& grid, const TBatchPlan& batch, int thread, const TLaneRows& rows) {
  constexpr int kLanes = kVec * kVectorLanes;  // the pipeline's lanes
  constexpr int kSlot = Slot<kVec>();
  const D d;
  const D8 d8;
  TThreadPasses passes(grid, batch, thread);
  const std::function<void(std::int64_t)>* const passDone = thread == 0 ? batch.passDone : nullptr;
  if (!passes.Admit(0)) return;
  std::int64_t end = passes.EndStep();

  alignas(64) std::uint8_t pick[kVectorLanes * 4];
  for (int k = 0; k < kVectorLanes; ++k) {
    for (int b = 0; b < 4; ++b) {
      pick[k * 4 + b] = static_cast<std::uint8_t>((2 * (kVectorLanes - 1) - 2 * k) % 16);
    }
  }
  // Unaligned loads from the stack: a sanitizer's frames need not keep 64-byte alignment.
  const hn::Vec<D8> pickV = hn::LoadU(d8, pick);
  const hn::Mask<D8> upperV = hn::FirstN(d8, 32);
  alignas(64) std::int32_t active[kLanes];
  // Per lane of vector 0: nonzero once its sweep has changed a cell.
  alignas(64) std::int32_t changed[kVectorLanes];
  alignas(64) std::int32_t interfaceRow[kGridSize];
  alignas(64) std::int32_t interfaceOld[kGridSize];
  std::int32_t sink = 0;

  std::int32_t* older = rows.slots[0];  // step t − 2
  std::int32_t* prev = rows.slots[1];   // step t − 1
  std::int64_t published = -2;
  const std::int64_t idleFrom = passes.IdleFrom();
  for (int k = 0; k < kLanes; ++k) active[k] = -1;
  for (int k = 0; k < kVectorLanes; ++k) changed[k] = -1;
  std::int64_t nextPass = 1;
  std::int64_t nextDecision = DecisionStep(nextPass, batch.threads);

  // The look for a cycle: per lane its sweep's role in a window (TCycleWindows::Role), the call's
  // sweep count at its end and its fingerprint so far.
  TCycleLook* const look =
      batch.cycle != nullptr && batch.cycle->windows.first > 0 ? batch.cycle : nullptr;
  std::int64_t role[kLanes] = {};
  std::int64_t count[kLanes] = {};
  std::uint32_t fingerprint[kLanes] = {};
  alignas(64) std::uint32_t sums[kLanes];
  alignas(64) std::uint32_t runnings[kLanes];
  // Whether a pass of this thread has sweeps in a window, for the passes of lane 0 and of the
  // last lane (every lane's pass is one of the two).
  struct TPassLooks {
    std::int64_t pass = -2;
    bool looks = false;
  };
  TPassLooks firstLooks;
  TPassLooks lastLooks;
  auto passLooks = [&](TPassLooks& cache, std::int64_t pass) {
    if (pass != cache.pass) {
      cache.pass = pass;
      const std::int64_t before = look->before + passes.Schedule().Global(pass) * kLanes;
      cache.looks = passes.Valid({pass, 0}) && look->windows.Touches(before + 1, before + kLanes);
    }
    return cache.looks;
  };

  for (std::int64_t t = -2; t < end; ++t) {
    if (t == nextDecision) {
      if (!passes.Admit(nextPass)) end = passes.EndStep();
      nextDecision = DecisionStep(++nextPass, batch.threads);
    }
    const TLanePlace first = PlaceOf(t, 0);
    const int phase = first.row;  // t mod kPeriod: the v of TGridPlan's tables
    const bool counts = CountsChanges(t, kLanes);

    // In the batch's last pass, the lanes beyond its last sweep pass their input on unchanged.
    bool passThrough = false;
    if (t >= idleFrom) {
      for (int k = 0; k < kLanes; ++k) {
        const bool idle = passes.Idle(PlaceOf(t, k), k);
        active[k] = idle ? 0 : -1;
        passThrough = passThrough || idle;
      }
    }
    const TLanePlace lastLane = PlaceOf(t, kLanes - 1);
    const TRowRef in = passes.Input(t, end, t);
    const TRowRef out = passes.Output(lastLane, t, end, &sink);
    passes.Prefetch(t, end);
    TFreeMask mask{grid.freeWindows + phase, grid.windowStride, pickV, upperV, {}};
    for (int w = 0; w < kVec; ++w) mask.active[w] = hn::LoadU(d, active + w * kVectorLanes);

    // The interface row's values before this step, where a lane is on it: S_{t−2} of that lane.
    const std::int8_t* special = grid.specialLanes + phase * kSpecialLanes;
    if (counts) {
      for (int i = 0; i < kSpecialLanes && special[i] >= 0; ++i) {
        const int k = special[i];
        if (k >= kVectorLanes || PlaceOf(t, k).row != kInterfaceRow) continue;
        for (int x = 1; x < kGridLast; ++x) interfaceOld[x] = older[x * kSlot + k];
      }
    }

    // The right wall as this step's lanes see it at X = 200.
    for (int w = 0; w < kVec; ++w) {
      hn::StoreU(hn::Load(d, grid.wallRight + phase * kLanes + w * kVectorLanes), d,
                 older + kGridLast * kSlot + w * kVectorLanes);
    }
    const std::int32_t* wallLeft = grid.wallLeft + phase * kLanes;
    V stepChanged[kVec];
    const bool hashes = look != nullptr &&
                        (passLooks(firstLooks, first.pass) || passLooks(lastLooks, lastLane.pass));
    const int maskedFirst = grid.maskedFirst[phase];
    const int maskedLast = grid.maskedLast[phase];
    if (counts) {
      if (hashes) {
        SweepStep<kVec, true, true>(older, prev, in, out, mask, wallLeft, maskedFirst, maskedLast,
                                    passThrough, stepChanged, sums, runnings);
      } else {
        SweepStep<kVec, true, false>(older, prev, in, out, mask, wallLeft, maskedFirst, maskedLast,
                                     passThrough, stepChanged, sums, runnings);
      }
      // Only the lanes on layer rows: the others' results are replaced below.
      const V onLayer = hn::Load(d, grid.layerLanes + phase * kLanes);
      hn::StoreU(hn::Or(hn::LoadU(d, changed), hn::And(stepChanged[0], onLayer)), d, changed);
    } else if (hashes) {
      SweepStep<kVec, false, true>(older, prev, in, out, mask, wallLeft, maskedFirst, maskedLast,
                                   passThrough, stepChanged, sums, runnings);
    } else {
      SweepStep<kVec, false, false>(older, prev, in, out, mask, wallLeft, maskedFirst, maskedLast,
                                    passThrough, stepChanged, sums, runnings);
    }
    if (hashes) {
      for (int k = 0; k < kLanes; ++k) {
        const int row = PlaceOf(t, k).row;
        if (role[k] == 0 || !IsLayerRow(row)) continue;
        fingerprint[k] = FoldRow(fingerprint[k], sums[k], runnings[k]);
        // Row 199 completes the field (row 200 is a wall), and a thread's last step is the
        // last lane's row 199.
        if (row == kGridLast - 1) {
          EndLook(*look, role[k], count[k], fingerprint[k], passes);
          role[k] = 0;
        }
      }
    }

    // Lanes on the walls or the interface row computed the layer rule there; their results are
    // replaced now. That lane's O_t and the next lane's S_t are the same value of the row, and the
    // next step reads it long after these narrow stores have reached the cache.
    for (int i = 0; i < kSpecialLanes && special[i] >= 0; ++i) {
      const int k = special[i];
      const TLanePlace p = PlaceOf(t, k);
      const bool checked = k < kVectorLanes;      // a lane of vector 0
      if (p.row == 0 && checked) changed[k] = 0;  // the lane's sweep begins
      if (p.row == 0) role[k] = 0;
      if (!passes.Valid(p) || passes.Idle(p, k)) continue;
      const std::int32_t* values = nullptr;
      if (p.row == 0) {
        values = grid.topWall;
        if (look != nullptr) {
          count[k] = look->before + passes.Schedule().Global(p.pass) * kLanes + k + 1;
          role[k] = look->windows.Role(count[k]);
          fingerprint[k] = kFingerprintStart;
        }
      } else if (p.row == kGridLast) {
        values = grid.bottomWall;
        // The lane's sweep ends: if it changed nothing, the field is settled.
        if (checked && changed[k] == 0 && p.pass % kCheckEvery == 0) passes.CloseGate();
        if (k == kLanes - 1 && passDone != nullptr) (*passDone)(passes.Schedule().Global(p.pass));
      } else {
        // The interface row: row 99 of this lane's sweep is in O_{t−1}, row 101 of the sweep
        // before in S_{t−1}.
        InterfaceRow(prev + 1 + k, prev + k, kSlot, grid, interfaceRow);
        values = interfaceRow;
        if (k == kLanes - 1) {
          for (int x = 1; x < kGridLast; ++x) out.Put(x, values[x]);
        }
        if (counts && checked) {
          std::int32_t differs = 0;
          for (int x = 1; x < kGridLast; ++x) differs |= values[x] ^ interfaceOld[x];
          changed[k] |= differs;
        }
        if (role[k] != 0) fingerprint[k] = FoldInterfaceRow(fingerprint[k], values);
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
  switch (grid.lanes / kVectorLanes) {
#if !defined(__EMSCRIPTEN__)
    case 4:
      RunThreadT<4>(grid, batch, thread, rows);
      break;
    case 3:
      RunThreadT<3>(grid, batch, thread, rows);
      break;
#endif
    case 2:
      RunThreadT<2>(grid, batch, thread, rows);
      break;
    default:
      RunThreadT<1>(grid, batch, thread, rows);
      break;
  }
}

#else  // no SIMD target: LanesImpl() is 0 and the plain kernel runs instead

void RunThreadImpl(const TGridPlan&, const TBatchPlan&, int, const TLaneRows&) {}

#endif

}  // namespace HWY_NAMESPACE
}  // namespace tank::fast
HWY_AFTER_NAMESPACE();
