// The large view's read-outs: its status line after each kind of step, and the scale at which the
// picture fits its window.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "native.h"

#include "test_support.h"
#include "view_marks.h"

namespace {

using tank::testing::MakeTank;
using tank::testing::PrintTo;
using tank::testing::RowName;

// Checks the texts and numbers the large view shows: the status line, the picture's scale, a
// cell's place in metres, the marks of probes and electrodes, and the voltage scale beside them.
// Most tests put values straight into a tank from MakeTank and call one read-out function on it,
// so no set-up or iteration has to run first. The two scale functions take plain numbers and need
// no tank.
struct StatusRow {
  // In order: the kind of step, whether it ended in a fault, and the number of iterations asked
  // for.
  TTankStep step;
  std::int32_t change;  // of one free cell against VanaRef, µV
  std::string status;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class ViewStatusTextTest : public ::testing::TestWithParam<StatusRow> {};

TEST_P(ViewStatusTextTest, SaysWhatTheLastStepDid) {
  const StatusRow& row = GetParam();
  auto tank = MakeTank();
  tank->IterTotal = 300;
  tank->Vana[50][50] = {1000 + row.change, true};
  // With the reference at 1000, a change of -12 makes the free cell 988, and the line must report
  // 12: the size of the change counts, not its sign.
  tank->VanaRef[50][50] = {1000, false};
  tank->Vana[60][60] = {999999, false};  // a fixed cell's difference does not count
  EXPECT_EQ(ViewStatusText(*tank, row.step), row.status);
}

// The status line's pieces after 300 iterations.
std::string Iterations(const std::string& rest) {
  return "Iterations: 300 \u00b7 " + rest;
}
std::string Change(int microvolts) {
  return Iterations("largest change of the last run: " + std::to_string(microvolts) + " \u00b5V");
}
// Expected only where the largest change is 0 and the run was long enough to make a sweep; a
// change of 0 alone proves nothing.
const std::string kSettled = " \u00b7 settled: further runs change nothing";

// A change of 5 after a set-up must not appear, since there has been no run to measure. The sweep
// limit lies between 9 and 10 iterations: after 9 the cells are unchanged only because nothing was
// computed, so the line may not call them settled. Counts of 0 and -300 are the same case. After a
// fault the change is left out too.
INSTANTIATE_TEST_SUITE_P(
    Steps, ViewStatusTextTest,
    ::testing::Values(
        StatusRow{{TTankStep::kNone, false, 0}, 0, "No set-up yet: press ReSet", "before a set-up"},
        StatusRow{{TTankStep::kSetUp, false, 0},
                  5,
                  Iterations("no run since the set-up"),
                  "after a set-up"},
        StatusRow{{TTankStep::kSetUp, true, 0},
                  5,
                  Iterations("the set-up ended in a fault"),
                  "after a faulted set-up"},
        StatusRow{{TTankStep::kRun, false, 300}, -12, Change(12), "a run that still changes"},
        StatusRow{{TTankStep::kRun, false, 300},
                  1,
                  Change(1),
                  "a change of one microvolt is not settled"},
        StatusRow{{TTankStep::kRun, false, 300},
                  0,
                  Change(0) + kSettled,
                  "a run that changed nothing: settled"},
        StatusRow{
            {TTankStep::kRun, false, 9}, 0, Change(0), "a run of 9 makes no sweep: not settled"},
        StatusRow{{TTankStep::kRun, false, 10},
                  0,
                  Change(0) + kSettled,
                  "a run of 10 makes one sweep: settled"},
        StatusRow{{TTankStep::kRun, false, 0}, 0, Change(0), "a run of 0 is not settled"},
        StatusRow{{TTankStep::kRun, false, -300}, 0, Change(0), "a negative count is not settled"},
        StatusRow{{TTankStep::kRun, true, 300},
                  0,
                  Iterations("the last run ended in a fault"),
                  "a faulted run"}),
    RowName{});

struct ScaleRow {
  int width;
  int height;
  int scale;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class ViewScaleTest : public ::testing::TestWithParam<ScaleRow> {};

TEST_P(ViewScaleTest, FitsBothWays) {
  const ScaleRow& row = GetParam();
  EXPECT_EQ(ViewScale(row.width, row.height), row.scale);
}

// The scale is the smaller of the two whole quotients by 205, and at least 1: 614 / 205 gives 2,
// and 1025 by 420 gives 5 and 2, so 2. Sizes below 205 would give 0, which would leave no picture.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ViewScaleTest,
    ::testing::Values(ScaleRow{615, 615, 3, "the opening size, three times 205"},
                      ScaleRow{614, 614, 2, "one pixel short of three"},
                      ScaleRow{205, 205, 1, "the picture's own size"},
                      ScaleRow{1025, 420, 2, "a wide window: the height decides"},
                      ScaleRow{420, 1025, 2, "a tall window: the width decides"},
                      ScaleRow{1230, 614, 2, "twice as wide as high"},
                      ScaleRow{204, 1000, 1, "narrower than the picture: at least 1"},
                      ScaleRow{0, 0, 1, "no room at all: at least 1"}),
    RowName{});

using namespace extended::literals;

struct PlaceRow {
  Extended tankSide;
  int X;
  int Y;
  // The decimal separator to write in the numbers; the comma between x and y stays the same.
  const char* separator;
  const char* text;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class CellPlaceTextTest : public ::testing::TestWithParam<PlaceRow> {};

TEST_P(CellPlaceTextTest, SaysMetresFromTheCorner) {
  const PlaceRow& row = GetParam();
  auto tank = MakeTank();
  tank->TankSide = row.tankSide;
  EXPECT_EQ(CellPlaceText(*tank, row.X, row.Y, row.separator), row.text);
}

// The side spans 200 steps between cells 0 and 200, so 4.6 m makes 0.023 m a cell: cell 40 lies at
// 0.920 m, cell 36 at 0.828 m and cell 200 at the full 4.600 m. In the last row 2e200 / 200 is
// 1e+198, which in fixed notation would run to 199 digits before the point.
INSTANTIATE_TEST_SUITE_P(
    Places, CellPlaceTextTest,
    ::testing::Values(PlaceRow{4.6_x, 40, 36, ".", "x 0.920 m, y 0.828 m",
                               "electrode 1 of the default sheet"},
                      PlaceRow{4.6_x, 0, 200, ".", "x 0.000 m, y 4.600 m", "the corners"},
                      PlaceRow{4.6_x, 40, 36, ",", "x 0,920 m, y 0,828 m", "a decimal comma"},
                      PlaceRow{4.6_x, 1, 3, ".", "x 0.023 m, y 0.069 m", "three decimals, rounded"},
                      PlaceRow{2e200_x, 1, 0, ".", "x 1e+198 m, y 0.000 m",
                               "a coordinate too long written out in full: six digits"}),
    RowName{});

TEST(ViewMarks, LabelNumberCellAndPotential) {
  auto tank = MakeTank();
  // A side of 200 m makes one cell one metre, so the coordinates below are also the expected cell
  // numbers.
  tank->TankSide = 200;
  tank->Electrode[2] = {2, 43, 36, 0, 1.25_x};
  tank->Probe[10] = {11, 33};
  tank->Probe[19] = {250, 5};  // off the grid: no mark
  tank->Vana[11][33].Value = 4712346;
  tank->Vana[0][0].Value = -5;  // the other probes, all at (0, 0)
  const std::vector<TViewMark> probes = ProbeMarks(*tank, ",");
  // ASSERT, because front() and back() on an empty vector are undefined.
  ASSERT_FALSE(probes.empty());
  EXPECT_EQ(probes.front().text, "10: 4,712346 V");
  EXPECT_EQ(std::pair(probes.front().X, probes.front().Y), std::pair(11, 33));
  // Ending at 18 shows that probe 19 was left out: 250 m lies beyond the last cell, 200.
  EXPECT_EQ(probes.back().number, 18);
  // The whole part of -5 µV is 0, which has no sign of its own, so the minus must be written
  // separately from it.
  EXPECT_EQ(probes.back().text, "18: -0,000005 V");
  const std::vector<TViewMark> electrodes = ElectrodeMarks(*tank, ".");
  ASSERT_GE(electrodes.size(), 2U);
  EXPECT_EQ(electrodes[1].number, 2);
  EXPECT_EQ(electrodes[1].text, "E2: 1.25 V");
  EXPECT_EQ(std::pair(electrodes[1].X, electrodes[1].Y), std::pair(43, 36));
}

// Without a side, metres cannot be turned into cells, so both lists must be empty rather than hold
// marks at meaningless cells.
TEST(ViewMarks, NoMarksWithoutATankSide) {
  auto tank = MakeTank();
  EXPECT_TRUE(ProbeMarks(*tank, ".").empty());
  EXPECT_TRUE(ElectrodeMarks(*tank, ".").empty());
}

}  // namespace

// This type stands outside the unnamed namespace, so its name must not clash with a different type
// in another test file linked into the same program.
struct ScaleRampRow {
  int row;
  // The index of the bottom row, not the number of rows: a span of 100 covers rows 0 to 100.
  int span;
  std::int32_t microvolts;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class ScaleMicrovoltsTest : public ::testing::TestWithParam<ScaleRampRow> {};

TEST_P(ScaleMicrovoltsTest, RunsFromTenVoltsAtTheTopToZeroAtTheBottom) {
  const ScaleRampRow& row = GetParam();
  EXPECT_EQ(ScaleMicrovolts(row.row, row.span), row.microvolts);
}

// The voltage itself is truncated, not the drop from the top: row 1 of 3 is 10000000 × 2 / 3 =
// 6666666, while 10000000 less a truncated third would be 6666667. Row 614 of 615 likewise gives
// 10000000 / 615 = 16260. Rows outside the span are held at its ends, and a span of 0 must be
// answered without dividing by it.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScaleMicrovoltsTest,
    ::testing::Values(ScaleRampRow{0, 100, 10000000, "the top row: 10 V"},
                      ScaleRampRow{100, 100, 0, "the bottom row: 0 V"},
                      ScaleRampRow{50, 100, 5000000, "the middle row: 5 V"},
                      ScaleRampRow{1, 3, 6666666, "between: truncated to whole microvolts"},
                      ScaleRampRow{614, 615, 16260, "the last row but one of a tall scale"},
                      ScaleRampRow{-5, 100, 10000000, "above the top: 10 V"},
                      ScaleRampRow{130, 100, 0, "below the bottom: 0 V"},
                      ScaleRampRow{0, 0, 10000000, "no span: one row, its top"},
                      ScaleRampRow{1, 0, 0, "no span: one row, its bottom"}),
    RowName{});
