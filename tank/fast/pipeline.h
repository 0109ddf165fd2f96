// The skewed sweep pipeline behind the fast kernel: what one thread runs, and the tables it
// shares with the others. Internal to the fast kernel (tank/fast/).
//
// Why the order is exact. In the in-place sweep a cell (X, Y) of sweep s reads its left and
// upper neighbours of sweep s and its right and lower neighbours of sweep s − 1. The pipeline
// gives each of the L SIMD lanes its own sweep: lane k runs sweep s + k on row t − 2k at step t,
// all lanes at the same X. Lane k then finds, at the moment it needs them,
//   left  (X−1, Y) of sweep s+k      in its own result of this step, one X earlier;
//   above (X, Y−1) of sweep s+k      in its own result of step t−1;
//   below (X, Y+1) of sweep s+k−1    in lane k−1's result of step t−1 (that lane ran row Y+1);
//   right (X+1, Y) of sweep s+k−1    in lane k−1's result of step t−2 (that lane ran row Y);
// and lane 0 reads the sweep s − 1 values from the grid. Every value is thus read exactly when
// the in-place sweep would read it, and lane L−1 writes sweep s + L − 1 back. Each step keeps
// its result O_t, which read one lane lower is S_t (lane 0 being the grid's row t + 2): the rows
// are laid out so that this costs no instruction. A fixed cell keeps its old value, lane k−1's
// result of step t−2 (S_{t−2}). A lane on a wall row or on the interface row computes the layer
// rule like the others, and its results are then replaced: by the wall's values, or by the
// extended-precision rule, which depends on rows 99 (O_{t−1}) and 101 (S_{t−1}) only.
//
// A pass carries L sweeps through the virtual rows 0..200, the walls included. A thread runs its
// passes back to back: lane 0 starts the next pass while the others finish this one. With
// several threads, pass g is run by thread g mod T and its lane 0 waits until pass g − 1 has
// written the rows it reads; the grid rows between passes live in a row-major copy, the first
// pass of a batch reads Vana itself and the last one writes Vana.
//
// The early stop. A lane's sweep that changes no cell has reached the fixed point: every later
// sweep gives the same grid (each is a fixed function of the grid). The lanes of the first vector
// count the cells they change, in every kCheckEvery-th pass of a thread (its first included; the
// count costs two operations per cell); a lane that ends its sweep with none closes the gate
// (TPassGate): no pass that has not started yet starts, those that have run to their end, and
// since each of them carries sweeps after the settled one, the last of them leaves the settled
// grid in the row-major copy. Which sweep settled is never needed, only that one did.
//
// The cycle stop (cycle_look.h). In a window of sweeps every lane of both vectors folds its
// sweep's field into a fingerprint (two additions per cell), and a sweep whose fingerprint
// equals the window's reference records the distance and closes the gate the same way: the batch
// ends on whole passes with an exact grid, on which fast_relax.cpp confirms the cycle.
#pragma once

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "cycle_look.h"
#include "interface_rule.h"
#include "tank_state.h"

namespace tank::fast {

constexpr int kPeriod = kGridSize;  // virtual rows per pass: 0..200, the walls included
constexpr int kRowStride = 208;     // int32 per row of the row-major copy: 13 whole cache lines
constexpr int kSpecialLanes = 3;    // lanes at most on the walls or the interface row at a step
constexpr int kLookAhead = 3;       // steps ahead that rows shared between threads are fetched
constexpr int kPublishEvery = 4;    // steps between two progress stores (the line is shared)
constexpr int kCheckEvery = 4;      // a thread's passes, one of which counts the cells it changes

// Steps completed by one thread in the current batch, modulo 2^32; the next thread waits on it.
// 32 bits: the width that waits on the atomic itself (no shared proxy counter per notify).
struct alignas(64) TProgress {
  std::atomic<std::uint32_t> steps{0};
};
// The value a progress count starts a batch with: the thread's first step is numbered −2.
constexpr std::uint32_t kProgressAtStart = static_cast<std::uint32_t>(-2);

// Waits until ready(value of cell) holds: spins, yielding the CPU after the first microseconds,
// and sleeps on the atomic after kSpinBudget. The other side is usually microseconds away, and a
// sleeping thread can take milliseconds to wake on a busy virtual machine. But a pipeline thread
// that the system has paused holds up all the others, and plain spinning on a busy machine keeps
// it from running again: hence the yields.
constexpr std::chrono::microseconds kSpinBudget{5000};

template <class Ready>
std::uint32_t AwaitAtomic(const std::atomic<std::uint32_t>& cell, Ready ready) {
  std::uint32_t seen = cell.load(std::memory_order_acquire);
  if (ready(seen)) return seen;
  const auto start = std::chrono::steady_clock::now();
  for (int spin = 1;; ++spin) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
    seen = cell.load(std::memory_order_acquire);
    if (ready(seen)) return seen;
    if (spin % 64 != 0) continue;
    const auto waited = std::chrono::steady_clock::now() - start;
    if (waited > kSpinBudget) break;
    if (waited > kSpinBudget / 200) std::this_thread::yield();
  }
  while (!ready(seen)) {
    cell.wait(seen, std::memory_order_acquire);
    seen = cell.load(std::memory_order_acquire);
  }
  return seen;
}

// Which passes of a batch run: all of them until a settled sweep closes the gate, then those
// that had started. A thread asks before its pass first reads a row; closing keeps every pass
// below the highest started, so that no pass waits for one that will not run.
class TPassGate {
 public:
  void Reset() { state_.store(0, std::memory_order_relaxed); }

  // True when global pass g runs.
  bool Admit(std::int64_t g) {
    const std::uint64_t wanted = static_cast<std::uint64_t>(g) + 1;
    std::uint64_t state = state_.load(std::memory_order_acquire);
    for (;;) {
      if ((state & kClosed) != 0) return wanted <= (state & ~kClosed);
      if (wanted <= state) return true;
      if (state_.compare_exchange_weak(state, wanted, std::memory_order_acq_rel)) return true;
    }
  }
  void Close() { state_.fetch_or(kClosed, std::memory_order_acq_rel); }

  bool Stopped() const { return (state_.load(std::memory_order_acquire) & kClosed) != 0; }
  // Passes 0 .. n − 1 started (and so run to their end).
  std::int64_t PassesAdmitted() const {
    return static_cast<std::int64_t>(state_.load(std::memory_order_acquire) & ~kClosed);
  }

 private:
  static constexpr std::uint64_t kClosed = std::uint64_t{1} << 63;
  std::atomic<std::uint64_t> state_{0};
};

// The most steps a thread waits for its predecessor to be ahead of it, with L lanes: 2L + 1 for
// the row itself, kLookAhead more to fetch it early.
constexpr int LeadSteps(int lanes) {
  return 2 * lanes + 1 + kLookAhead;
}

// What every thread reads during a call, set up once per call.
struct TGridPlan {
  std::int64_t target = 0;  // the Highway target, chosen once per call
  int lanes = 0;            // L, the pipeline's lanes: 1 to 4 vectors of the SIMD target (4 to 64)
  TTank* tank = nullptr;    // Vana: read by the first pass, written by the last
  std::int32_t* rows = nullptr;       // row-major copy [Y * kRowStride + X]
  std::int32_t* finalRows = nullptr;  // several threads: the first pass's input, the last's output
  const std::uint8_t* freeWindows = nullptr;  // per column X: windowStride bytes, see below
  std::size_t windowStride = 0;
  // Byte i of column X is 0xFF when cell (X, (i − 2(L−1)) mod kPeriod) is free and of a
  // layer row, so that the bytes v .. v + 2(L−1) hold the rows of all lanes at a step ≡ v.
  // The walls and the interface row are 0 (fixed) for every lane.
  const std::int32_t* wallLeft = nullptr;     // kPeriod × L: lane k = Vana[0][(v − 2k) mod P]
  const std::int32_t* wallRight = nullptr;    // kPeriod × L: lane k = Vana[200][(v − 2k) mod P]
  const std::int16_t* maskedFirst = nullptr;  // per v: first X with a fixed cell in a lane's row
  const std::int16_t* maskedLast = nullptr;   // per v: last such X (first > last: none)
  // Per v, the lanes whose row at a step ≡ v is 0, 100 or 200, then −1s: kSpecialLanes each.
  const std::int8_t* specialLanes = nullptr;
  const std::int32_t* layerLanes = nullptr;  // kPeriod × L: −1 where lane k's row is a layer row
  const std::int32_t* topWall = nullptr;     // Vana[X][0].Value
  const std::int32_t* bottomWall = nullptr;  // Vana[X][200].Value
  const std::int32_t* interfaceFixed = nullptr;  // Vana[X][100].Value
  const std::uint8_t* interfaceFree = nullptr;   // Vana[X][100].Free
  // The interface rule for Sigma[1], Sigma[2] and their sum, as the rule forms it.
  TInterfaceRow interfaceRule{0, 0, 0};
};

// One batch: `sweeps` sweeps in `passes` passes of L, spread over `threads` threads.
struct TBatchPlan {
  std::int64_t sweeps = 0;
  std::int64_t passes = 0;
  int threads = 1;
  TProgress* progress = nullptr;  // one per thread
  TPassGate* gate = nullptr;
  TCycleLook* cycle = nullptr;  // where the lanes look for a cycle (none: windows.first 0)
  // Called by thread 0, inside its run, each time one of its passes is done with the global
  // pass's number g: passes 0..g are then done (each trails the one before it), and with them
  // the batch's first (g + 1) · L sweeps. None: not called.
  const std::function<void(std::int64_t pass)>* passDone = nullptr;
};

// A thread's two rows of step results (slots of L + 2 values per cell, see kSlot there): steps t −
// 2 and t − 1.
struct TLaneRows {
  std::int32_t* slots[2] = {};
};

// The Highway targets this build compiled (HWY_TARGETS), for the test of the CPU check.
std::int64_t CompiledTargets();

// The int32 lanes of one vector of a target among Targets().
std::size_t PipelineLanes(std::int64_t target);

// Runs thread `thread`'s passes of the batch (those with g mod threads = thread) on grid.target.
void RunPipelineThread(const TGridPlan& grid, const TBatchPlan& batch, int thread,
                       const TLaneRows& rows);

}  // namespace tank::fast
