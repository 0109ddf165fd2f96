// The schedule of one thread's passes in a batch of the skewed sweep pipeline (pipeline.h says
// why the order is exact): which row of which pass each lane runs at a step, where lane 0 reads
// its row and the last lane writes its results, and how far the thread before it must be. Integer
// arithmetic and the waits between threads, no vector code: the same for every SIMD target, and
// testable on a machine without one. Its functions are inline (pass_schedule_inline.h): called
// out of line, once or more per step, they cost 45% of a five-thread run's speed. Internal to
// the fast kernel.
//
// Steps are numbered per thread from −2 (lane 0's first input is read two steps before it runs
// row 0); lane k at step t is on virtual row t − 2k of the thread's pass ⌊(t − 2k) / kPeriod⌋.
// The thread's pass q is the batch's pass thread + q × threads.
//
//   TPassSchedule s(8, 0, 1, 100, 13);  // 8 lanes, one thread, 100 sweeps in 13 passes
//   s.EndStep() == 2626;  s.IdleFrom() == 2420;  // pass 12 carries 4 sweeps: lanes 4..7 idle
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "pipeline.h"
#include "tank_state.h"

namespace tank::fast {

// Zeros: lane 0's input where its row lies outside the thread's passes.
extern const std::int32_t kZeroRow[kGridSize];

// A row of 32-bit values `stride` bytes apart: a row of the row-major copy, a row of Vana
// (one TCell per column), a row of zeros, or (stride 0) a sink for results nobody reads.
struct TRowRef {
  char* base;
  std::ptrdiff_t stride;
  std::int32_t Get(int x) const {
    return *reinterpret_cast<const std::int32_t*>(base + x * stride);
  }
  void Put(int x, std::int32_t value) const {
    *reinterpret_cast<std::int32_t*>(base + x * stride) = value;
  }
};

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

// The step of a thread's pass q (q ≥ 1) at which it asks the gate. With several threads, before
// the pass first waits for another's row: Input looks kLookAhead steps ahead, and lane 0 reads
// its row two steps early. On one thread nothing waits, and reading the next pass's first rows
// early is harmless, so it asks once lane 0 of pass q − 1 has ended its sweep (and may have found
// the field settled): a settled field then costs one pass.
inline std::int64_t DecisionStep(std::int64_t q, int threads) {
  constexpr int kDecideAhead = kLookAhead + 4;
  return q * kPeriod + (threads > 1 ? -kDecideAhead : 1);
}

// Whether step t counts the changed cells, with `lanes` pipeline lanes: all of a checked pass's
// lanes are then counted from their first row to their last (kCheckEvery).
inline bool CountsChanges(std::int64_t t, int lanes) {
  if (t < 0) return false;
  if constexpr (kCheckEvery == 1) {
    return true;
  } else {
    const std::int64_t pass = t / kPeriod;
    return pass % kCheckEvery == 0 || (pass % kCheckEvery == 1 && t % kPeriod < 2 * (lanes - 1));
  }
}

// The steps and passes of one thread in a batch: numbers only.
class TPassSchedule {
 public:
  // `sweeps` sweeps in `batchPasses` passes of `lanes` (the last one may carry fewer), spread
  // over `threads` threads; this is thread `thread`'s share.
  TPassSchedule(int lanes, int thread, int threads, std::int64_t sweeps, std::int64_t batchPasses);

  // This thread's passes (fewer once EndBefore has cut them).
  std::int64_t Passes() const { return ownPasses_; }
  // This thread's passes end before its pass q (the gate closed before it started).
  void EndBefore(std::int64_t q) { ownPasses_ = q; }

  // One past the step at which the last lane finishes row 199 of this thread's last pass.
  std::int64_t EndStep() const;
  // The first step at which some lane of the batch's last pass carries no sweep (EndStep if this
  // thread does not run that pass or it is full).
  std::int64_t IdleFrom() const;
  // The predecessor thread's step count at the end of the batch (as it was scheduled).
  std::int64_t PredecessorEndStep() const { return predecessorEnd_; }

  bool Valid(const TLanePlace& p) const { return p.pass >= 0 && p.pass < ownPasses_; }
  // The batch's pass of this thread's pass q.
  std::int64_t Global(std::int64_t pass) const { return thread_ + pass * threads_; }
  bool IsLastPass(std::int64_t pass) const { return Global(pass) == batchPasses_ - 1; }
  // A lane of the batch's last pass beyond its last sweep: it passes its input on unchanged.
  bool Idle(const TLanePlace& p, int lane) const {
    return Valid(p) && IsLastPass(p.pass) && lane >= lastPassSweeps_;
  }

  // Lane 0's input for step t: the row it will run two steps on, and its pass (this thread's).
  struct TInput {
    int row;
    std::int64_t pass;
    bool valid;  // t before `end` and a pass of this thread
  };
  TInput InputOf(std::int64_t t, std::int64_t end) const;

  // The predecessor's progress at which the input of step t is written (0: none to wait for):
  // pass g − 1 writes a row at its step (pass · P + row) + 2(L − 1).
  std::int64_t Needed(std::int64_t t, std::int64_t end) const;

  int Lanes() const { return lanes_; }
  int Threads() const { return threads_; }

 private:
  int lanes_;                    // L, the pipeline's lanes
  int thread_;                   // this thread, 0 .. threads − 1
  int threads_;                  // threads sharing the batch
  std::int64_t batchPasses_;     // passes of the batch, all threads together
  std::int64_t lastPassSweeps_;  // lanes that carry a sweep in the batch's last pass
  std::int64_t ownPasses_;       // this thread's passes
  std::int64_t predecessorEnd_;  // PredecessorEndStep()
};

// One thread's passes in the current batch: its schedule, the gate, and the rows and progress
// counts it shares with the other threads.
class TThreadPasses {
 public:
  TThreadPasses(const TGridPlan& grid, const TBatchPlan& batch, int thread);

  const TPassSchedule& Schedule() const { return schedule_; }
  std::int64_t EndStep() const { return schedule_.EndStep(); }
  std::int64_t IdleFrom() const { return schedule_.IdleFrom(); }
  bool Valid(const TLanePlace& p) const { return schedule_.Valid(p); }
  bool Idle(const TLanePlace& p, int lane) const { return schedule_.Idle(p, lane); }

  // Asks whether this thread's pass q may start (see TPassGate); if not, this thread's passes
  // end before it. Called before the pass first waits for a row (DecisionStep).
  bool Admit(std::int64_t q);
  void CloseGate() { gate_.Close(); }

  // Lane 0's input for step t, waiting for it if another thread writes it; `done`: the steps
  // completed so far. The wait asks for kLookAhead more steps where the predecessor has them,
  // so that the rows can be fetched before they are needed.
  TRowRef Input(std::int64_t t, std::int64_t end, std::int64_t done);

  // Where the last lane's results of a step go (`last`: its place).
  TRowRef Output(const TLanePlace& last, std::int64_t t, std::int64_t end,
                 std::int32_t* sink) const;

  // Asks for the rows that step t will read and write: the row the previous pass has written
  // (once it is published) and, for ownership, the row this pass will write. Those rows move
  // between the threads' caches; fetched only when the step touches them, each cache line would
  // stall the step's stores behind it.
  void Prefetch(std::int64_t t, std::int64_t end) const;

  // Tells the next thread that `completed` steps are done.
  void Publish(std::int64_t completed);

 private:
  void Await(std::uint32_t needed, std::int64_t done);
  TRowRef VanaRow(int row) const;
  TRowRef CopyRow(int row) const;
  TRowRef FinalRow(int row) const;

  const TGridPlan& grid_;
  TPassSchedule schedule_;
  std::atomic<std::uint32_t>& ownProgress_;
  const std::atomic<std::uint32_t>& predecessorProgress_;
  TPassGate& gate_;
  std::uint32_t predecessorSeen_ = 0;  // the predecessor's progress as last read
};

}  // namespace tank::fast

#include "pass_schedule_inline.h"  // IWYU pragma: export
