// The inline definitions of pass_schedule.h: per step, the calls cost more than their work when
// several threads hand rows to each other.
#pragma once

#include <algorithm>

#include "pass_schedule.h"

namespace tank::fast {

// One past the step at which the last of `lanes` lanes finishes row 199 of a thread's `passes`
// passes.
inline std::int64_t EndOfPasses(std::int64_t passes, int lanes) {
  return (passes - 1) * kPeriod + (kGridLast - 1) + 2 * (lanes - 1) + 1;
}

// A thread's share of `batchPasses`: those g with g mod threads = thread.
inline std::int64_t PassesOfThread(std::int64_t batchPasses, int thread, int threads) {
  return (batchPasses - thread + threads - 1) / threads;
}

inline TPassSchedule::TPassSchedule(int lanes, int thread, int threads, std::int64_t sweeps,
                                    std::int64_t batchPasses)
    : lanes_(lanes),
      thread_(thread),
      threads_(threads),
      batchPasses_(batchPasses),
      lastPassSweeps_(sweeps - (batchPasses - 1) * lanes),
      ownPasses_(PassesOfThread(batchPasses, thread, threads)),
      predecessorEnd_(EndOfPasses(
          PassesOfThread(batchPasses, (thread + threads - 1) % threads, threads), lanes)) {}

inline std::int64_t TPassSchedule::EndStep() const {
  return EndOfPasses(ownPasses_, lanes_);
}

inline std::int64_t TPassSchedule::IdleFrom() const {
  if (IsLastPass(ownPasses_ - 1) && lastPassSweeps_ < lanes_) {
    return (ownPasses_ - 1) * kPeriod + 2 * lastPassSweeps_;
  }
  return EndStep();
}

inline TPassSchedule::TInput TPassSchedule::InputOf(std::int64_t t, std::int64_t end) const {
  const TLanePlace lane0 = PlaceOf(t, 0);
  int row = lane0.row + 2;
  std::int64_t pass = lane0.pass;
  if (row >= kPeriod) {
    row -= kPeriod;
    ++pass;
  }
  return {row, pass, t < end && pass >= 0 && pass < ownPasses_};
}

inline std::int64_t TPassSchedule::Needed(std::int64_t t, std::int64_t end) const {
  const TInput in = InputOf(t, end);
  if (threads_ <= 1 || !in.valid || Global(in.pass) == 0 || in.row < 1 || in.row >= kGridLast) {
    return 0;
  }
  const std::int64_t predecessorPass = thread_ > 0 ? in.pass : in.pass - 1;
  return predecessorPass * kPeriod + in.row + 2 * lanes_ - 1;
}

inline TThreadPasses::TThreadPasses(const TGridPlan& grid, const TBatchPlan& batch, int thread)
    : grid_(grid),
      schedule_(grid.lanes, thread, batch.threads, batch.sweeps, batch.passes),
      ownProgress_(batch.progress[thread].steps),
      predecessorProgress_(batch.progress[(thread + batch.threads - 1) % batch.threads].steps),
      gate_(*batch.gate) {
  predecessorSeen_ = predecessorProgress_.load(std::memory_order_acquire);
}

inline bool TThreadPasses::Admit(std::int64_t q) {
  if (q >= schedule_.Passes()) return false;
  if (gate_.Admit(schedule_.Global(q))) return true;
  schedule_.EndBefore(q);
  return false;
}

inline TRowRef TThreadPasses::Input(std::int64_t t, std::int64_t end, std::int64_t done) {
  const TPassSchedule::TInput in = schedule_.InputOf(t, end);
  if (!in.valid || in.row > kGridLast) {
    return {reinterpret_cast<char*>(const_cast<std::int32_t*>(kZeroRow)), sizeof(std::int32_t)};
  }
  const std::int64_t needed = schedule_.Needed(t, end);
  if (needed > 0) {
    const std::int64_t ahead = std::min(std::max(needed, schedule_.Needed(t + kLookAhead, end)),
                                        schedule_.PredecessorEndStep());
    Await(static_cast<std::uint32_t>(std::max(needed, ahead)), done);
  }
  if (schedule_.Global(in.pass) == 0) {
    return schedule_.Threads() > 1 ? FinalRow(in.row) : VanaRow(in.row);
  }
  return CopyRow(in.row);
}

inline TRowRef TThreadPasses::Output(const TLanePlace& last, std::int64_t t, std::int64_t end,
                                     std::int32_t* sink) const {
  if (t >= end || !schedule_.Valid(last) || last.row < 1 || last.row >= kGridLast) {
    return {reinterpret_cast<char*>(sink), 0};
  }
  if (!schedule_.IsLastPass(last.pass)) return CopyRow(last.row);
  return schedule_.Threads() > 1 ? FinalRow(last.row) : VanaRow(last.row);
}

inline void TThreadPasses::Prefetch(std::int64_t t, std::int64_t end) const {
  if (schedule_.Threads() <= 1) return;
  // Lane 0's input of step t + kLookAhead, once its writer has published it. A row of the
  // copy is written back by this pass 2L steps after it is read: asked for with ownership.
  const std::int64_t ahead = t + kLookAhead;
  const TPassSchedule::TInput in = schedule_.InputOf(ahead, end);
  if (in.valid && in.row >= 1 && in.row < kGridLast) {
    const std::int64_t needed = schedule_.Needed(ahead, end);
    if (needed == 0 || Reached(predecessorSeen_, static_cast<std::uint32_t>(needed))) {
      const bool first = schedule_.Global(in.pass) == 0;
      const std::int32_t* values = (first ? grid_.finalRows : grid_.rows) + in.row * kRowStride;
      const bool writesBack = !first && !schedule_.IsLastPass(in.pass);
      for (int x = 0; x < kGridSize; x += 16) {
        if (writesBack) {
          __builtin_prefetch(values + x, 1);
        } else {
          __builtin_prefetch(values + x, 0);
        }
      }
    }
  }
  // The last lane's output where it is not the row just read: the first pass writes the copy,
  // the last pass the final rows.
  const TLanePlace last = PlaceOf(ahead, schedule_.Lanes() - 1);
  if (ahead >= end || !schedule_.Valid(last) || last.row < 1 || last.row >= kGridLast) return;
  const bool lastPass = schedule_.IsLastPass(last.pass);
  if (schedule_.Global(last.pass) != 0 && !lastPass) return;
  std::int32_t* values = (lastPass ? grid_.finalRows : grid_.rows) + last.row * kRowStride;
  for (int x = 0; x < kGridSize; x += 16) __builtin_prefetch(values + x, 1);
}

inline void TThreadPasses::Publish(std::int64_t completed) {
  if (schedule_.Threads() <= 1) return;
  ownProgress_.store(static_cast<std::uint32_t>(completed), std::memory_order_release);
  ownProgress_.notify_all();
}

// Waiting publishes exactly what is done first. Then no cycle of waits can close: each thread
// waits for its predecessor to be at most LeadSteps(L) steps ahead of what it published, and
// T such leads fit in one pass (see the thread cap in fast_relax.cpp).
inline void TThreadPasses::Await(std::uint32_t needed, std::int64_t done) {
  if (Reached(predecessorSeen_, needed)) return;
  predecessorSeen_ = predecessorProgress_.load(std::memory_order_acquire);
  if (Reached(predecessorSeen_, needed)) return;
  Publish(done);
  predecessorSeen_ = AwaitAtomic(predecessorProgress_,
                                 [needed](std::uint32_t seen) { return Reached(seen, needed); });
}

inline TRowRef TThreadPasses::VanaRow(int row) const {
  return {reinterpret_cast<char*>(&grid_.tank->Vana[0][row].Value),
          static_cast<std::ptrdiff_t>(sizeof(TCell) * kGridSize)};
}

inline TRowRef TThreadPasses::CopyRow(int row) const {
  return {reinterpret_cast<char*>(grid_.rows + row * kRowStride), sizeof(std::int32_t)};
}

inline TRowRef TThreadPasses::FinalRow(int row) const {
  return {reinterpret_cast<char*>(grid_.finalRows + row * kRowStride), sizeof(std::int32_t)};
}

}  // namespace tank::fast
