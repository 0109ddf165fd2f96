// The fast kernel's schedule of passes (tank/fast/pass_schedule.h), without any SIMD code: for
// batches of several lengths, lanes and threads, every sweep of the batch runs every row once and
// in order on exactly one lane (up to row 199 at least), idle lanes are those beyond the batch's
// last sweep, and a thread waits for exactly the step at which the thread before it writes the row
// it reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "fast/cycle_look.h"
#include "fast/pass_schedule.h"

namespace {

using tank::kGridLast;
using tank::fast::CountsChanges;
using tank::fast::kCheckEvery;
using tank::fast::kPeriod;
using tank::fast::PlaceOf;
using tank::fast::TLanePlace;
using tank::fast::TPassSchedule;

struct TScheduleCase {
  int lanes;
  int threads;
  std::int64_t sweeps;
  const char* name;
};

void PrintTo(const TScheduleCase& c, std::ostream* os) {
  *os << c.sweeps << " sweeps, " << c.lanes << " lanes, " << c.threads << " threads";
}

std::int64_t BatchPasses(const TScheduleCase& c) {
  return (c.sweeps + c.lanes - 1) / c.lanes;
}

std::vector<TPassSchedule> Schedules(const TScheduleCase& c) {
  std::vector<TPassSchedule> schedules;
  for (int thread = 0; thread < c.threads; ++thread) {
    schedules.emplace_back(c.lanes, thread, c.threads, c.sweeps, BatchPasses(c));
  }
  return schedules;
}

const TScheduleCase kCases[] = {
    {8, 1, 100, "OneThreadLastPassHalfFull"},    {8, 1, 96, "OneThreadLastPassFull"},
    {16, 1, 300, "OneThreadTwoVectors"},         {8, 1, 3, "OneThreadOnePassOfThreeSweeps"},
    {4, 3, 300, "ThreeThreadsFourLanes"},        {8, 5, 3000, "FiveThreadsManyPasses"},
    {16, 2, 30, "TwoThreadsTwoPasses"},          {8, 2, 9, "SecondThreadRunsOneSweep"},
    {8, 4, 4001, "FourThreadsLastPassOneSweep"},
};

class PassSchedule : public testing::TestWithParam<TScheduleCase> {};

// Steps run from −2 to EndStep; a lane of a valid pass that is not idle runs sweep
// global pass × lanes + lane on the row PlaceOf gives. Each sweep reaches row 199, its last free
// row; the wall row 200 after it holds fixed values, which the thread's last lane never runs.
TEST_P(PassSchedule, EverySweepRunsEveryRowOnceInOrder) {
  const TScheduleCase& c = GetParam();
  std::map<std::int64_t, int> nextRow;  // per sweep: the row it runs next
  for (const TPassSchedule& s : Schedules(c)) {
    for (std::int64_t t = -2; t < s.EndStep(); ++t) {
      for (int lane = 0; lane < c.lanes; ++lane) {
        const TLanePlace p = PlaceOf(t, lane);
        if (!s.Valid(p)) continue;
        const std::int64_t sweep = s.Global(p.pass) * c.lanes + lane;
        ASSERT_EQ(s.Idle(p, lane), sweep >= c.sweeps) << "step " << t << ", lane " << lane;
        if (s.Idle(p, lane)) continue;
        ASSERT_EQ(p.row, nextRow[sweep]) << "sweep " << sweep << " at step " << t;
        ++nextRow[sweep];
      }
    }
  }
  for (std::int64_t sweep = 0; sweep < c.sweeps; ++sweep) {
    ASSERT_GE(nextRow[sweep], kGridLast) << "sweep " << sweep << " did not end";
  }
}

// EndStep is one past the last lane's row 199 of the thread's last pass; IdleFrom is the first
// step with an idle lane, EndStep where none is.
TEST_P(PassSchedule, EndAndIdleStepsAreWhereTheLanesAre) {
  const TScheduleCase& c = GetParam();
  for (const TPassSchedule& s : Schedules(c)) {
    const TLanePlace last = PlaceOf(s.EndStep() - 1, c.lanes - 1);
    EXPECT_EQ(last.pass, s.Passes() - 1);
    EXPECT_EQ(last.row, kGridLast - 1);
    std::int64_t firstIdle = s.EndStep();
    for (std::int64_t t = -2; t < s.EndStep() && firstIdle == s.EndStep(); ++t) {
      for (int lane = 0; lane < c.lanes; ++lane) {
        if (s.Idle(PlaceOf(t, lane), lane)) firstIdle = t;
      }
    }
    EXPECT_EQ(s.IdleFrom(), firstIdle);
  }
}

// Lane 0 of the batch's pass g reads row r, which the last lane of pass g − 1 wrote on the
// previous thread: the wait ends when that thread has completed the step that wrote it. Rows
// of the first pass and the walls need no wait; nor does anything on one thread.
TEST_P(PassSchedule, WaitsForTheStepThatWritesTheRow) {
  const TScheduleCase& c = GetParam();
  const std::vector<TPassSchedule> schedules = Schedules(c);
  for (int thread = 0; thread < c.threads; ++thread) {
    const TPassSchedule& s = schedules[static_cast<std::size_t>(thread)];
    const TPassSchedule& writer =
        schedules[static_cast<std::size_t>((thread + c.threads - 1) % c.threads)];
    // The writer's step of each (global pass, row) its last lane writes.
    std::map<std::pair<std::int64_t, int>, std::int64_t> written;
    for (std::int64_t t = -2; t < writer.EndStep(); ++t) {
      const TLanePlace p = PlaceOf(t, c.lanes - 1);
      if (writer.Valid(p)) written[{writer.Global(p.pass), p.row}] = t;
    }
    for (std::int64_t t = -2; t < s.EndStep(); ++t) {
      const TPassSchedule::TInput in = s.InputOf(t, s.EndStep());
      const std::int64_t needed = s.Needed(t, s.EndStep());
      const std::int64_t pass = s.Global(in.pass);
      if (c.threads == 1 || !in.valid || pass == 0 || in.row < 1 || in.row >= kGridLast) {
        EXPECT_EQ(needed, 0) << "step " << t;
        continue;
      }
      // Lane 0 runs the row it reads two steps later.
      EXPECT_EQ(PlaceOf(t + 2, 0).row, in.row);
      const auto writes = written.find({pass - 1, in.row});
      ASSERT_NE(writes, written.end()) << "pass " << pass << ", row " << in.row;
      EXPECT_EQ(needed, writes->second + 1) << "step " << t;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Batches, PassSchedule, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TScheduleCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(PassSchedule, HeaderExampleFigures) {
  const TPassSchedule s(8, 0, 1, 100, 13);
  EXPECT_EQ(s.Passes(), 13);
  EXPECT_EQ(s.EndStep(), 2626);
  EXPECT_EQ(s.IdleFrom(), 2420);
}

// A closed gate ends the thread's passes early: its end moves with them, and the lanes of the
// batch's last pass, which it no longer runs, are never idle.
TEST(PassSchedule, EndingEarlyMovesTheEnd) {
  TPassSchedule s(8, 0, 1, 100, 13);
  s.EndBefore(5);
  EXPECT_EQ(s.Passes(), 5);
  EXPECT_EQ(PlaceOf(s.EndStep() - 1, 7).pass, 4);
  EXPECT_EQ(s.IdleFrom(), s.EndStep());
  EXPECT_FALSE(s.Valid(PlaceOf(s.EndStep() + kPeriod, 0)));
}

// The changed cells are counted on every row of every lane of a checked pass (one in
// kCheckEvery of a thread's, the first included), and on no step where no lane is in one.
TEST(PassSchedule, CountsTheWholeSweepsOfCheckedPasses) {
  for (const int lanes : {4, 8, 16}) {
    for (std::int64_t t = -2; t < 12 * kPeriod; ++t) {
      bool inChecked = false;
      for (int lane = 0; lane < lanes; ++lane) {
        const TLanePlace p = PlaceOf(t, lane);
        const bool checked = p.pass >= 0 && p.pass % kCheckEvery == 0;
        if (checked) {
          EXPECT_TRUE(CountsChanges(t, lanes)) << "step " << t << ", lane " << lane;
        }
        inChecked = inChecked || checked;
      }
      if (!inChecked) {
        EXPECT_FALSE(CountsChanges(t, lanes)) << "step " << t << ", " << lanes;
      }
    }
  }
}

// Where the look for a cycle has its windows: doubling from the first, then at every multiple of
// the most; each window's reference sweep and the kCycleSpan sweeps after it, nothing else.
TEST(CycleWindows, WindowsDoubleUpToTheMostThenRepeat) {
  using tank::fast::kCycleSpan;
  using tank::fast::TCycleWindows;
  const TCycleWindows w{1024, 16384};
  struct TRow {
    std::int64_t count;
    std::int64_t start;  // StartAtOrBefore
    std::int64_t role;   // Role
    const char* shows;
  };
  const TRow rows[] = {
      {1, 0, 0, "the call's first sweep"},
      {1023, 0, 0, "just before the first window"},
      {1024, 1024, -1, "the first window's reference"},
      {1025, 1024, 1, "compares with the sweep before"},
      {1024 + kCycleSpan, 1024, kCycleSpan, "the window's last sweep"},
      {1024 + kCycleSpan + 1, 1024, 0, "past the window"},
      {2047, 1024, 0, "just before the second window"},
      {2048, 2048, -1, "the second window, twice as far"},
      {5000, 4096, 0, "between the third and the fourth"},
      {8192 + 4, 8192, 4, "a period of four in the fourth"},
      {16384, 16384, -1, "the most"},
      {24576, 16384, 0, "no window halfway to the next multiple"},
      {32768 + 100, 32768, 100, "every multiple of the most"},
      {std::int64_t{1} << 40, std::int64_t{1} << 40, -1, "far beyond 32 bits"},
  };
  for (const TRow& row : rows) {
    EXPECT_EQ(w.StartAtOrBefore(row.count), row.start) << row.shows;
    EXPECT_EQ(w.Role(row.count), row.role) << row.shows;
  }
  EXPECT_EQ(TCycleWindows{}.Role(4096), 0) << "no windows: no look";
}

TEST(CycleWindows, TouchesExactlyThePassesWithARole) {
  using tank::fast::TCycleWindows;
  const TCycleWindows windows[] = {{1024, 16384}, {256, 4096}, {300, 300}};
  for (const TCycleWindows& w : windows) {
    for (const int lanes : {4, 8, 16}) {
      for (std::int64_t lo = 1; lo < 40000; lo += lanes) {
        bool any = false;
        for (std::int64_t c = lo; c < lo + lanes; ++c) any = any || w.Role(c) != 0;
        ASSERT_EQ(w.Touches(lo, lo + lanes - 1), any)
            << "first " << w.first << ", " << lanes << " lanes from count " << lo;
      }
    }
  }
}

}  // namespace
