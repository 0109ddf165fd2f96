// One relaxation run: ten batches of N div 10 sweeps, the iteration total, the largest change, the
// redraw with its probe marks, the two label texts, and the state each fault leaves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fault.h"
#include "native.h"
#include "picture.h"
#include "relax.h"
#include "run.h"
#include "setup.h"
#include "sheet.h"
#include "surface.h"
#include "tank_state.h"
#include "test_support.h"

namespace tank {
namespace {

using namespace extended::literals;

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::GridMismatches;
using ::testing::IsEmpty;
using testing::MakeTank;
using testing::PrintTo;
using testing::RowName;

// Runs RunRelaxation on a prepared tank and compares what it leaves with a result worked out
// separately: repeated SweepPlain calls for the grid, a written-out definition for the largest
// change, and DrawGrid plus white pixels for the picture. The run changes tank and surface in
// place, so each test copies what it needs beforehand. The fault tests also pin the order of
// steps: the interior is copied to VanaRef before the sweeps, while the redraw and the total come
// after them and before the probe marks.
const std::vector<int> kFullProgress = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

struct Fixture {
  // Initialised before the constructor body runs, which is what lets that body pass the tank to
  // SetUpTank.
  std::unique_ptr<TTank> tank = MakeTank();
  TSurface surface;
  // Positions reported by the run: 0 before the sweeps, then one for each finished batch up to 10.
  // A second Run on the same fixture appends to the list.
  std::vector<int> progress;

  Fixture() { SetUpTank(*tank, surface, DefaultSheet()); }

  // Uses the Plain kernel, so the grid can be compared cell for cell with SweepPlain. Returns the
  // largest change of this run.
  std::int32_t Run(std::int32_t N) {
    return RunRelaxation(
        *tank, surface, N, [this](int position) { progress.push_back(position); }, TKernel::Plain);
  }
};

// Takes a snapshot of the whole tank, grids, conductivities and total included. Tests rely on it
// staying as it was while the original is run or altered.
std::unique_ptr<TTank> CopyOf(const TTank& tank) {
  auto copy = MakeTank();
  *copy = tank;
  return copy;
}

// The largest |Vana − VanaRef| over the free interior cells, written out from its definition.
std::int32_t LargestChange(const TTank& tank) {
  // 64 bits, because the difference of two 32-bit values may not fit in 32: 2147483647 - (-1)
  // already overflows.
  std::int64_t largest = 0;
  for (int X = 1; X < kGridLast; ++X) {
    for (int Y = 1; Y < kGridLast; ++Y) {
      // Row 100 is not skipped: free interface cells count like those of the layers.
      if (!tank.Vana[X][Y].Free) continue;
      // VanaRef holds the grid as it was when the last run began, so this is right only after a
      // run and before Vana is altered again.
      const std::int64_t change =
          std::llabs(std::int64_t{tank.Vana[X][Y].Value} - tank.VanaRef[X][Y].Value);
      if (change > largest) largest = change;
    }
  }
  return static_cast<std::int32_t>(largest);
}

// The picture a completed run leaves: the grid in its cell colours, each probe's pixel white.
TSurface ExpectedPicture(const TSurface& before, const TTank& tank, bool marks) {
  // Starts from the earlier picture because the grid does not cover the whole surface; pixels
  // outside it must keep what they had.
  TSurface expected = before;
  // The grid goes first. Drawn after the marks, it would paint over them.
  DrawGrid(expected, tank);
  // Without marks ToCell is not called at all, which a tank with side 0 needs: the conversion
  // would fault here just as it does in the run.
  if (marks) {
    for (int p = 10; p <= 19; ++p) {
      expected.SetPixel(ToCell(tank.Probe[p].x, tank.TankSide),
                        ToCell(tank.Probe[p].y, tank.TankSide), kWhite);
    }
  }
  return expected;
}

// Compares the values of cells 1 to 199 each way and leaves out the border, which a run does not
// copy. The function returns void because ASSERT_EQ needs that; a failure ends this helper but not
// the test that called it.
void ExpectInteriorCopied(const TTank& tank, const TTank& start) {
  for (int X = 1; X < kGridLast; ++X) {
    for (int Y = 1; Y < kGridLast; ++Y) {
      ASSERT_EQ(tank.VanaRef[X][Y].Value, start.Vana[X][Y].Value) << X << ", " << Y;
    }
  }
}

// 15 div 10 is 1 sweep per batch, so 10 sweeps are done, yet the total grows by the full 15 asked
// for: 100 becomes 115.
TEST(RunRelaxation, FifteenPerformsTenSweepsAndAddsFifteen) {
  Fixture f;
  f.tank->IterTotal = 100;
  for (int X = 0; X <= kGridLast; ++X) {
    // A stale reference far from the default potentials. If the run did not refresh VanaRef first,
    // both the copy check and the largest change would go wrong.
    for (int Y = 0; Y <= kGridLast; ++Y) f.tank->VanaRef[X][Y].Value = -5000000;
  }
  const auto start = CopyOf(*f.tank);
  auto expected = CopyOf(*f.tank);
  for (int i = 0; i < 10; ++i) SweepPlain(*expected);
  const TSurface before = f.surface;

  const std::int32_t largest = f.Run(15);

  EXPECT_THAT(GridMismatches(f.tank->Vana, expected->Vana), IsEmpty());
  EXPECT_EQ(f.tank->IterTotal, 115);
  EXPECT_THAT(f.progress, ElementsAreArray(kFullProgress));
  ExpectInteriorCopied(*f.tank, *start);
  EXPECT_EQ(largest, LargestChange(*f.tank));
  EXPECT_GT(largest, 0);
  EXPECT_EQ(f.surface.Pixels(), ExpectedPicture(before, *f.tank, true).Pixels());
}

TEST(RunRelaxation, ThreeHundredAfterASetUpShowsTheTotalAndTheLargestChange) {
  Fixture f;
  auto expected = CopyOf(*f.tank);
  // 300 divides evenly into 10 batches of 30, so here the sweeps done and the total shown agree.
  for (int i = 0; i < 300; ++i) SweepPlain(*expected);

  const std::int32_t largest = f.Run(300);

  EXPECT_THAT(GridMismatches(f.tank->Vana, expected->Vana), IsEmpty());
  EXPECT_EQ(IterCountText(f.tank->IterTotal), "Poc.Iteraci = 300");
  EXPECT_EQ(largest, LargestChange(*f.tank));
  EXPECT_EQ(MaxDeltaText(largest), "Max.Odchylka = " + std::to_string(LargestChange(*f.tank)));
}

TEST(RunRelaxation, RunsGoOnFromTheGridTheLastOneLeft) {
  Fixture f;
  auto expected = CopyOf(*f.tank);
  // Two runs of 20 must equal 40 sweeps in a row: the second continues from the grid as it stands
  // and does not set the tank up again.
  for (int i = 0; i < 40; ++i) SweepPlain(*expected);
  f.Run(20);
  const auto afterFirst = CopyOf(*f.tank);
  const std::int32_t largest = f.Run(20);
  EXPECT_THAT(GridMismatches(f.tank->Vana, expected->Vana), IsEmpty());
  EXPECT_EQ(f.tank->IterTotal, 40);
  // VanaRef is taken anew by each run, so the second result measures the change since the first
  // run ended, not since the set-up.
  ExpectInteriorCopied(*f.tank, *afterFirst);
  EXPECT_EQ(largest, LargestChange(*f.tank));
}

struct NoSweepRunRow {
  std::int32_t N;
  const char* label;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class RunWithoutSweepTest : public ::testing::TestWithParam<NoSweepRunRow> {};

// With no sweep the grid equals its fresh copy in VanaRef, so the largest change is 0. The total,
// the progress steps, the redraw and the marks do not depend on sweeps and still happen.
TEST_P(RunWithoutSweepTest, AddsNAndStillStepsRedrawsAndMarks) {
  const NoSweepRunRow& row = GetParam();
  Fixture f;
  const auto start = CopyOf(*f.tank);
  const TSurface before = f.surface;
  const std::int32_t largest = f.Run(row.N);
  EXPECT_THAT(GridMismatches(f.tank->Vana, start->Vana), IsEmpty());
  EXPECT_EQ(largest, 0);
  EXPECT_EQ(MaxDeltaText(largest), "Max.Odchylka = 0");
  EXPECT_EQ(IterCountText(f.tank->IterTotal), row.label);
  EXPECT_THAT(f.progress, ElementsAreArray(kFullProgress));
  EXPECT_EQ(f.surface.Pixels(), ExpectedPicture(before, *f.tank, true).Pixels());
}

// The division truncates toward zero, so 9 and -9 both give 0 sweeps per batch. -300 gives -30,
// which also sweeps nothing but still lowers the total by 300.
INSTANTIATE_TEST_SUITE_P(Counts, RunWithoutSweepTest,
                         ::testing::Values(NoSweepRunRow{0, "Poc.Iteraci = 0", "a count of 0"},
                                           NoSweepRunRow{5, "Poc.Iteraci = 5", "a count of 5"},
                                           NoSweepRunRow{9, "Poc.Iteraci = 9", "a count of 9"},
                                           NoSweepRunRow{-9, "Poc.Iteraci = -9",
                                                         "a count of minus 9"},
                                           NoSweepRunRow{-300, "Poc.Iteraci = -300",
                                                         "a count of minus 300 lowers the total"}),
                         RowName{});

TEST(RunRelaxation, TwoRunsOfTheSmallestCountWrapTheTotalToZero) {
  Fixture f;
  // The total is 32-bit and wraps: twice -2147483648 is -4294967296, a whole turn of 2 to the
  // power 32, which lands on 0. The sweep count per batch is negative, so the grid is not swept.
  f.Run(INT32_MIN);
  EXPECT_EQ(f.tank->IterTotal, INT32_MIN);
  EXPECT_EQ(IterCountText(f.tank->IterTotal), "Poc.Iteraci = -2147483648");
  f.Run(INT32_MIN);
  EXPECT_EQ(f.tank->IterTotal, 0);
}

TEST(RunRelaxation, TotalWrapsPastTheLargest32BitValue) {
  Fixture f;
  // One step below the wrap: adding 1 must give INT32_MIN. A count of 1 makes 0 sweeps, so only
  // the addition is at work.
  f.tank->IterTotal = INT32_MAX;
  f.Run(1);
  EXPECT_EQ(f.tank->IterTotal, INT32_MIN);
}

// Only two cells are free: one in the upper layer that moves by 100 µV, one in the interface
// row that moves by 1000 µV. Stale VanaRef values must not count: the run copies the interior.
TEST(RunRelaxation, LargestChangeCountsTheInterfaceRowAndNeverAFixedCell) {
  auto tank = MakeTank();
  // The marks divide by the side, so it must not be 0 even though this test looks at the grid.
  tank->TankSide = 4.6_x;
  tank->Sigma[1] = 1;
  tank->Sigma[2] = 1;
  // 400 / 4 gives the 100 of the upper cell, and (1000 + 1000) / 2 gives the 1000 of the interface
  // cell. Their neighbours are fixed, so both settle in the first sweep and the other nine change
  // nothing.
  tank->Vana[20][19] = TCell{400, false};
  tank->Vana[20][20] = TCell{0, true};
  tank->Vana[50][99] = TCell{1000, false};
  tank->Vana[50][100] = TCell{0, true};
  tank->Vana[50][101] = TCell{1000, false};
  // With the stale -7000000 below, this fixed cell would show a change of 16000000 if it were
  // counted before being copied.
  tank->Vana[70][70] = TCell{9000000, false};
  for (int X = 0; X <= kGridLast; ++X) {
    for (int Y = 0; Y <= kGridLast; ++Y) tank->VanaRef[X][Y].Value = -7000000;
  }
  TSurface surface;
  const std::int32_t largest = RunRelaxation(
      *tank, surface, 10, [](int) {}, TKernel::Plain);
  EXPECT_EQ(tank->Vana[20][20].Value, 100);
  EXPECT_EQ(tank->Vana[50][100].Value, 1000);
  EXPECT_EQ(largest, 1000);
  EXPECT_EQ(tank->VanaRef[70][70].Value, 9000000) << "fixed cells are copied too";
  EXPECT_EQ(tank->VanaRef[0][0].Value, -7000000) << "the border of VanaRef is not written";
}

TEST(RunRelaxation, ProbeMarksOutsideTheSurfaceAreNotDrawnAndBeyondTheGridAre) {
  Fixture f;
  // ToCell scales by the 200 steps of the grid and rounds: 10 / 4.6 * 200 is 434.8, hence 435. The
  // surface ends at 204, so columns 201 to 204 can take a mark though no cell lies there.
  f.tank->Probe[12].x = 10;      // column 435
  f.tank->Probe[13].y = -1;      // row -43
  f.tank->Probe[14].x = 4.669_x;  // column 203: on the surface, beyond the grid
  const TSurface before = f.surface;
  f.Run(10);
  EXPECT_EQ(f.surface.GetPixel(203, ToCell(f.tank->Probe[14].y, 4.6_x)), kWhite);
  EXPECT_EQ(f.surface.Pixels(), ExpectedPicture(before, *f.tank, true).Pixels());
  EXPECT_EQ(f.tank->IterTotal, 10);
}

TEST(RunRelaxation, DefaultProbeMarksAreWhiteOnTheirCells) {
  Fixture f;
  f.Run(30);
  // The column and row each default probe falls on at side 4.6, written out as numbers so that the
  // test does not lean on ToCell. The first probe's x of 0.253 gives 0.253 / 4.6 * 200 = 11.
  const int cells[10][2] = {{11, 33},  {32, 10},  {49, 37},   {63, 188},  {94, 155},
                            {109, 64}, {132, 51}, {145, 190}, {170, 138}, {195, 97}};
  for (const auto& cell : cells) {
    // A fixed cell is painted white anyway, so a white pixel tells of a mark only where the cell
    // is free.
    EXPECT_TRUE(f.tank->Vana[cell[0]][cell[1]].Free);
    EXPECT_EQ(f.surface.GetPixel(cell[0], cell[1]), kWhite) << cell[0] << ", " << cell[1];
  }
}

// --- faults --------------------------------------------------------------------------------------

TEST(RunRelaxation, BothConductivitiesZeroFaultsAfterRowsOneTo99OfTheFirstSweep) {
  Fixture f;
  f.tank->Sigma[1] = 0;
  f.tank->Sigma[2] = 0;
  f.tank->IterTotal = 77;
  const auto start = CopyOf(*f.tank);
  auto swept = CopyOf(*f.tank);
  // Conductivities that do not fault let this copy finish its sweep. Rows 1 to 99 come out the
  // same for any pair, because they are swept before the interface row and read only its old
  // values.
  swept->Sigma[1] = 1;
  swept->Sigma[2] = 1;
  SweepPlain(*swept);
  auto expected = CopyOf(*start);
  for (int X = 0; X <= kGridLast; ++X) {
    // Takes just the rows swept before the fault. Row 100 and the lower layer stay as they were at
    // the start.
    for (int Y = 1; Y <= 99; ++Y) expected->Vana[X][Y] = swept->Vana[X][Y];
  }
  const TSurface before = f.surface;
  try {
    f.Run(10);
    FAIL() << "no fault";
  } catch (const TFault& fault) {
    EXPECT_EQ(fault.Kind(), TFault::TKind::Invalid);
    EXPECT_STREQ(fault.what(), "Invalid floating point operation");
  }
  EXPECT_THAT(GridMismatches(f.tank->Vana, expected->Vana), IsEmpty());
  // Guards the comparison above: if the sweep had changed nothing, matching the expected grid
  // would not show that it ran.
  EXPECT_THAT(GridMismatches(f.tank->Vana, start->Vana), ::testing::Not(IsEmpty()))
      << "rows 1 to 99 were swept";
  EXPECT_EQ(f.tank->IterTotal, 77);
  // The fault strikes in the first batch, so only the starting position has been reported.
  EXPECT_THAT(f.progress, ElementsAre(0));
  EXPECT_EQ(f.surface.Pixels(), before.Pixels()) << "the picture is unchanged";
  ExpectInteriorCopied(*f.tank, *start);
  EXPECT_FALSE(FloatFlagsRaised());
}

// 9 div 10 gives no sweep, so the interface division that would fault is never reached, while the
// total still grows by 9.
TEST(RunRelaxation, BothConductivitiesZeroWithNineIterationsDoesNotFault) {
  Fixture f;
  f.tank->Sigma[1] = 0;
  f.tank->Sigma[2] = 0;
  EXPECT_EQ(f.Run(9), 0);
  EXPECT_EQ(f.tank->IterTotal, 9);
}

struct SideZeroRunRow {
  // The x of the first probe to be marked. Over a side of 0, a nonzero x is a division by zero and
  // an x of 0 is an invalid operation.
  Extended probe10x;
  TFault::TKind kind;
  const char* text;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class RunSideZeroTest : public ::testing::TestWithParam<SideZeroRunRow> {};

// The sweeps, the redraw and the addition are done; the first probe mark faults, so no mark is
// drawn.
TEST_P(RunSideZeroTest, FaultsAtTheFirstProbeAfterTheTotalIsAdded) {
  const SideZeroRunRow& row = GetParam();
  Fixture f;
  // Set after the fixture has done its set-up, so that the set-up works with the default side and
  // the fault can come only from the run.
  f.tank->TankSide = 0;
  f.tank->Probe[10].x = row.probe10x;
  auto expected = CopyOf(*f.tank);
  // The sweeps do not use the side, so the reference can be computed with side 0 in place.
  for (int i = 0; i < 10; ++i) SweepPlain(*expected);
  const TSurface before = f.surface;
  try {
    f.Run(10);
    FAIL() << "no fault";
  } catch (const TFault& fault) {
    EXPECT_EQ(fault.Kind(), row.kind);
    EXPECT_STREQ(fault.what(), row.text);
  }
  EXPECT_THAT(GridMismatches(f.tank->Vana, expected->Vana), IsEmpty());
  // The total already includes this run when the marks fault, unlike a fault in the sweeps, which
  // leaves it untouched.
  EXPECT_EQ(f.tank->IterTotal, 10);
  EXPECT_THAT(f.progress, ElementsAreArray(kFullProgress));
  EXPECT_EQ(f.surface.Pixels(), ExpectedPicture(before, *f.tank, false).Pixels())
      << "redrawn, without any probe mark";
  EXPECT_FALSE(FloatFlagsRaised());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RunSideZeroTest,
    ::testing::Values(SideZeroRunRow{0.253_x, TFault::TKind::DivisionByZero,
                                     "Floating point division by zero",
                                     "side 0 divides the first probe x by zero"},
                      SideZeroRunRow{0, TFault::TKind::Invalid, "Invalid floating point operation",
                                     "side 0 and probe x 0 is zero by zero"}),
    RowName{});

// --- labels --------------------------------------------------------------------------------------

struct LabelRow {
  // One number goes to both label functions. They only format it, so negative values are tried for
  // the largest change too.
  std::int32_t value;
  const char* iterCount;
  const char* maxDelta;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class LabelTextTest : public ::testing::TestWithParam<LabelRow> {};

TEST_P(LabelTextTest, FormatsTheNumberInDecimal) {
  const LabelRow& row = GetParam();
  EXPECT_EQ(IterCountText(row.value), row.iterCount);
  EXPECT_EQ(MaxDeltaText(row.value), row.maxDelta);
}

// INT32_MIN is the hard case for formatting: its magnitude 2147483648 does not fit in 32 bits, so
// code that negated it first would overflow.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LabelTextTest,
    ::testing::Values(
        LabelRow{300, "Poc.Iteraci = 300", "Max.Odchylka = 300", "three hundred"},
        LabelRow{0, "Poc.Iteraci = 0", "Max.Odchylka = 0", "zero"},
        LabelRow{-300, "Poc.Iteraci = -300", "Max.Odchylka = -300", "a negative number"},
        LabelRow{1234567, "Poc.Iteraci = 1234567", "Max.Odchylka = 1234567", "no digit grouping"},
        LabelRow{INT32_MAX, "Poc.Iteraci = 2147483647", "Max.Odchylka = 2147483647",
                 "the largest 32 bit number"},
        LabelRow{INT32_MIN, "Poc.Iteraci = -2147483648", "Max.Odchylka = -2147483648",
                 "the smallest 32 bit number"}),
    RowName{});

}  // namespace
}  // namespace tank
