// One relaxation sweep, cell by cell: the layer average, the interface rule, the in-place order,
// fixed cells, and the interface fault; then batches of sweeps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fault.h"
#include "native.h"
#include "relax.h"
#include "setup.h"
#include "sheet.h"
#include "surface.h"
#include "tank_state.h"
#include "test_support.h"

namespace tank {
namespace {

using ::testing::ElementsAre;
using testing::GridMismatches;
using ::testing::IsEmpty;
using testing::MakeTank;
using testing::PrintTo;
using testing::RowName;

// In a zero tank every cell is fixed at 0: only the cells a test frees are relaxed.
void Free(TTank& tank, int X, int Y, std::int32_t value) {
  tank.Vana[X][Y] = TCell{value, true};
}
// A fixed cell feeds its neighbours but is not written by a sweep, so tests use it to hold a known
// input beside a freed cell.
void Fix(TTank& tank, int X, int Y, std::int32_t value) {
  tank.Vana[X][Y] = TCell{value, false};
}

// --- the layer average ---------------------------------------------------------------------------

struct AverageRow {
  // An interior cell, 1 to 199 each way, so that all four neighbours exist. Y must not be 100,
  // because that row follows the interface rule instead.
  int X;
  int Y;
  // Right is X + 1 and below is Y + 1: Y grows downward, from the layer of Sigma[1] to that of
  // Sigma[2].
  std::int32_t right, left, below, above;
  std::int32_t expected;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class LayerAverageTest : public ::testing::TestWithParam<AverageRow> {};

TEST_P(LayerAverageTest, DividesTheNeighbourSumByFourTowardZero) {
  const AverageRow& r = GetParam();
  auto tank = MakeTank();
  // 999 is no row's expected result, so a cell the sweep skipped, or one that counted its own old
  // value, would show. Row 100 has no free cell here, so the conductivities, which this test does
  // not set, are never divided by.
  Free(*tank, r.X, r.Y, 999);
  Fix(*tank, r.X + 1, r.Y, r.right);
  Fix(*tank, r.X - 1, r.Y, r.left);
  Fix(*tank, r.X, r.Y + 1, r.below);
  Fix(*tank, r.X, r.Y - 1, r.above);
  SweepPlain(*tank);
  EXPECT_EQ(tank->Vana[r.X][r.Y].Value, r.expected);
  EXPECT_TRUE(tank->Vana[r.X][r.Y].Free);
}

// Truncation and flooring differ only below zero: -5 / 4 must give -1, where a floor or an
// arithmetic shift would give -2. The large rows sum to 2147483644 and -2147483644, just inside 32
// bits. Rows 99 and 101 take 400 from one vertical neighbour and give 100, so the layer rule holds
// right up to the interface.
INSTANTIATE_TEST_SUITE_P(
    Sums, LayerAverageTest,
    ::testing::Values(AverageRow{50, 50, -5, 0, 0, 0, -1, "a sum of minus 5 gives minus 1"},
                      AverageRow{50, 50, 5, 0, 0, 0, 1, "a sum of 5 gives 1"},
                      AverageRow{50, 50, 3, 4, 0, 0, 1, "a sum of 7 gives 1"},
                      AverageRow{50, 50, -3, 0, 0, 0, 0, "a sum of minus 3 gives 0"},
                      AverageRow{50, 50, -2, -2, -2, -2, -2, "a sum of minus 8 gives minus 2"},
                      AverageRow{50, 50, 1, 2, 3, 4, 2, "each of the four neighbours counts"},
                      AverageRow{150, 150, -5, 0, 0, 0, -1, "the lower layer truncates alike"},
                      AverageRow{1, 1, 0, 0, 0, 400, 100, "a cell beside two walls"},
                      AverageRow{199, 199, 0, 0, 0, 400, 100, "the last interior cell"},
                      AverageRow{50, 99, 0, 0, 400, 0, 100,
                                 "row 99 averages its neighbours including row 100"},
                      AverageRow{50, 101, 0, 0, 0, 400, 100, "row 101 likewise"},
                      AverageRow{50, 50, 536870911, 536870911, 536870911, 536870911, 536870911,
                                 "the largest potential whose sum fits 32 bits"},
                      AverageRow{50, 50, -536870911, -536870911, -536870911, -536870911, -536870911,
                                 "the smallest such potential"}),
    RowName{});

// --- the interface row ---------------------------------------------------------------------------

struct InterfaceRow {
  Extended sigma1, sigma2;
  std::int32_t above;  // V(X, 99), in the layer of Sigma[1]
  std::int32_t below;  // V(X, 101), in the layer of Sigma[2]
  // (sigma1 * above + sigma2 * below) / (sigma1 + sigma2), rounded to the nearest integer, with a
  // tie going to the even one.
  std::int32_t expected;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class InterfaceRuleTest : public ::testing::TestWithParam<InterfaceRow> {};

TEST_P(InterfaceRuleTest, WeighsTheVerticalNeighboursAndRoundsToEven) {
  const InterfaceRow& r = GetParam();
  auto tank = MakeTank();
  tank->Sigma[1] = r.sigma1;
  tank->Sigma[2] = r.sigma2;
  // Only this cell is free, so the one interface division of the sweep is the one under test.
  Free(*tank, 50, 100, 999);
  Fix(*tank, 50, 99, r.above);
  Fix(*tank, 50, 101, r.below);
  Fix(*tank, 49, 100, 1000000);  // the horizontal neighbours play no part
  Fix(*tank, 51, 100, -1000000 + 7);
  SweepPlain(*tank);
  EXPECT_EQ(tank->Vana[50][100].Value, r.expected);
}

// The ties tell rounding modes apart: 1.5 and 2.5 both give 2, where rounding half up would give 3
// for the second and truncation 1 for the first. In the default row, 253 * 8000000 + 1540 *
// 1000000 = 3564000000, and dividing by 1793 gives about 1987730.06. With a zero lower
// conductivity the divisor is sigma1 alone, so the cell above is copied.
INSTANTIATE_TEST_SUITE_P(
    Examples, InterfaceRuleTest,
    ::testing::Values(
        InterfaceRow{253, 253, 3, 0, 2, "equal conductivities 1.5 rounds to even 2"},
        InterfaceRow{253, 253, 5, 0, 2, "equal conductivities 2.5 rounds to even 2"},
        InterfaceRow{1, 3, 2, 0, 0, "sigma 1 and 3 above 2 gives 0.5 which rounds to 0"},
        InterfaceRow{1, 3, 6, 0, 2, "sigma 1 and 3 above 6 gives 1.5 which rounds to 2"},
        InterfaceRow{1, 3, 0, 4, 3, "sigma 1 and 3 below 4 gives 3"},
        InterfaceRow{253, 253, -3, 0, -2, "minus 1.5 rounds to even minus 2"},
        InterfaceRow{253, 253, -5, 0, -2, "minus 2.5 rounds to even minus 2"},
        InterfaceRow{253, 1540, 8000000, 1000000, 1987730,
                     "the default conductivities weigh the lower layer"},
        InterfaceRow{1, 0, 7, 1000, 7, "a zero lower conductivity copies the cell above"}),
    RowName{});

TEST(SweepPlain, FixedInterfaceCellKeepsItsValueAndItsNeighboursUseTheRule) {
  auto tank = MakeTank();
  tank->Sigma[1] = 1;
  tank->Sigma[2] = 3;
  Fix(*tank, 50, 100, 777);
  // Both neighbours work out to (1 * 300 + 3 * 100) / 4 = 150. The 777 between them must not leak
  // in, since the rule reads only the cells above and below.
  for (const int X : {49, 51}) {
    Free(*tank, X, 100, 0);
    Fix(*tank, X, 99, 300);
    Fix(*tank, X, 101, 100);
  }
  SweepPlain(*tank);
  EXPECT_EQ(tank->Vana[50][100].Value, 777);
  EXPECT_FALSE(tank->Vana[50][100].Free);
  EXPECT_EQ(tank->Vana[49][100].Value, 150);
  EXPECT_EQ(tank->Vana[51][100].Value, 150);
}

// --- the in-place order --------------------------------------------------------------------------

TEST(SweepPlain, SeesTheUpdatedLeftNeighbourAndTheOldRightOne) {
  auto tank = MakeTank();
  Fix(*tank, 9, 10, 400);
  Free(*tank, 10, 10, 0);
  Free(*tank, 11, 10, 40);
  // With left to right order, cell 10 reads the old 40 on its right and cell 11 reads the new 110
  // on its left; 110 / 4 is 27.5, cut to 27. A sweep from right to left would leave 100 and 0, and
  // so would one that read only old values.
  SweepPlain(*tank);
  EXPECT_EQ(tank->Vana[10][10].Value, 110) << "(40 old + 400) / 4";
  EXPECT_EQ(tank->Vana[11][10].Value, 27) << "110 new / 4";
}

TEST(SweepPlain, SeesTheUpdatedRowAboveAndTheOldRowBelow) {
  auto tank = MakeTank();
  Fix(*tank, 10, 9, 400);
  Free(*tank, 10, 10, 0);
  Free(*tank, 10, 11, 80);
  // The same in-place rule down a column. Going upward would give row 11 the old 0 above it and so
  // 0, and row 10 would then get 400 / 4 = 100.
  SweepPlain(*tank);
  EXPECT_EQ(tank->Vana[10][10].Value, 120) << "(80 old + 400) / 4";
  EXPECT_EQ(tank->Vana[10][11].Value, 30) << "120 new / 4";
}

TEST(SweepPlain, InterfaceRowComesBetweenTheLayers) {
  auto tank = MakeTank();
  // Equal conductivities turn the interface rule into the mean of the cells above and below, so
  // the numbers show the order alone. An interface done before the upper layer would be (0 + 40) /
  // 2 = 20, and one done after the lower layer would leave row 101 at 8 / 4 = 2.
  tank->Sigma[1] = 1;
  tank->Sigma[2] = 1;
  Fix(*tank, 10, 98, 400);
  Free(*tank, 10, 99, 0);
  Free(*tank, 10, 100, 8);
  Free(*tank, 10, 101, 40);
  SweepPlain(*tank);
  EXPECT_EQ(tank->Vana[10][99].Value, 102)
      << "row 99 sees the interface of the last sweep: 408 / 4";
  EXPECT_EQ(tank->Vana[10][100].Value, 71) << "the interface sees row 99 of this sweep: 142 / 2";
  EXPECT_EQ(tank->Vana[10][101].Value, 17) << "row 101 sees the interface of this sweep: 71 / 4";
}

TEST(SweepPlain, LeavesAFullyFixedGridAlone) {
  auto tank = MakeTank();
  for (int X = 0; X <= kGridLast; ++X) {
    // Varied values, so that a neighbour average written by mistake would stand out, as it would
    // not in a uniform grid.
    for (int Y = 0; Y <= kGridLast; ++Y) Fix(*tank, X, Y, (X * 31 + Y * 17) % 1000);
  }
  auto before = MakeTank();
  *before = *tank;
  // Conductivities that sum to 2 let a wrongly processed interface cell yield a number and show up
  // as a mismatch, instead of ending the sweep with a fault.
  tank->Sigma[1] = 1;
  tank->Sigma[2] = 1;
  SweepPlain(*tank);
  EXPECT_THAT(GridMismatches(tank->Vana, before->Vana), IsEmpty());
}

// --- the interface fault -------------------------------------------------------------------------

struct SigmaFaultRow {
  // The pair must sum to 0, since that sum is the divisor. Whether the weighted sum above it is
  // also 0 decides the kind of fault.
  Extended sigma1, sigma2;
  TFault::TKind kind;
  const char* text;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class InterfaceFaultTest : public ::testing::TestWithParam<SigmaFaultRow> {};

// Rows 1..99 have had the sweep; the faulting interface cell and everything after it have not.
TEST_P(InterfaceFaultTest, FaultsAtTheFirstFreeInterfaceCell) {
  const SigmaFaultRow& r = GetParam();
  auto tank = MakeTank();
  tank->Sigma[1] = r.sigma1;
  tank->Sigma[2] = r.sigma2;
  // One probe cell per layer: each is free at 0 and has a single neighbour of 400, so a sweep that
  // reaches it leaves 100 and one that does not leaves 0.
  Fix(*tank, 5, 49, 400);
  Free(*tank, 5, 50, 0);
  Fix(*tank, 1, 100, 55);  // a fixed interface cell does not fault
  // Two free interface cells, so the test can tell that the sweep stops at the first one and does
  // not go on to the next.
  Free(*tank, 2, 100, 13);
  Free(*tank, 3, 100, 14);
  Fix(*tank, 5, 151, 400);
  Free(*tank, 5, 150, 0);
  try {
    SweepPlain(*tank);
    FAIL() << "no fault";
  } catch (const TFault& fault) {
    EXPECT_EQ(fault.Kind(), r.kind);
    EXPECT_STREQ(fault.what(), r.text);
  }
  EXPECT_EQ(tank->Vana[5][50].Value, 100) << "the upper layer was swept";
  EXPECT_EQ(tank->Vana[2][100].Value, 13) << "the faulting cell is not written";
  EXPECT_EQ(tank->Vana[3][100].Value, 14);
  EXPECT_EQ(tank->Vana[5][150].Value, 0) << "the lower layer was not swept";
  // The fault must leave no floating-point exception flag set, or a later check of the flags could
  // blame an unrelated calculation.
  EXPECT_FALSE(FloatFlagsRaised());
}

// The cells above and below the faulting one are 0 in this test, so the weighted sum is 0 for 1
// and -1 as well. Zero by zero is an invalid operation, not a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Conductivities, InterfaceFaultTest,
    ::testing::Values(SigmaFaultRow{0, 0, TFault::TKind::Invalid,
                                    "Invalid floating point operation",
                                    "both conductivities 0 is zero by zero"},
                      SigmaFaultRow{1, -1, TFault::TKind::Invalid,
                                    "Invalid floating point operation",
                                    "conductivities summing to 0 with a zero weighted sum"}),
    RowName{});

TEST(InterfaceFault, ConductivitiesSummingToZeroDivideByZero) {
  auto tank = MakeTank();
  tank->Sigma[1] = 1;
  tank->Sigma[2] = -1;
  // This 4 makes the weighted sum 1 * 4 + -1 * 0 = 4. A nonzero number over 0 is a division by
  // zero, which is reported as a different kind from the zero by zero case.
  Fix(*tank, 2, 99, 4);
  Free(*tank, 2, 100, 13);
  try {
    SweepPlain(*tank);
    FAIL() << "no fault";
  } catch (const TFault& fault) {
    EXPECT_EQ(fault.Kind(), TFault::TKind::DivisionByZero);
    EXPECT_STREQ(fault.what(), "Floating point division by zero");
  }
  EXPECT_EQ(tank->Vana[2][100].Value, 13);
}

// --- batches ---------------------------------------------------------------------------------

std::unique_ptr<TTank> DefaultTank() {
  auto tank = MakeTank();
  // SetUpTank needs a surface to work with, but these tests look only at the grid, so it is
  // dropped on return.
  TSurface surface;
  SetUpTank(*tank, surface, DefaultSheet());
  return tank;
}

TEST(Relax, PerformsBatchesTimesSweepsAndReportsEachBatch) {
  auto tank = DefaultTank();
  auto expected = MakeTank();
  *expected = *tank;
  // 3 sweeps per batch times 10 batches. The reference runs them in one stretch on a copy taken
  // beforehand, so splitting the work into batches must not change any cell.
  for (int i = 0; i < 30; ++i) SweepPlain(*expected);
  std::vector<int> done;
  Relax(
      *tank, 3, 10, [&](int batch) { done.push_back(batch); }, TKernel::Plain);
  // Batches are numbered from 1 and reported in order, once each. RunRelaxation's progress
  // positions 1 to 10 follow the same count.
  EXPECT_THAT(done, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
  EXPECT_THAT(GridMismatches(tank->Vana, expected->Vana), IsEmpty());
}

struct NoSweepRow {
  std::int32_t sweepsPerBatch;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class RelaxNoSweepTest : public ::testing::TestWithParam<NoSweepRow> {};

// A caller that shows progress still gets its ten steps when there is nothing to sweep, so the
// callback must not depend on a sweep having run.
TEST_P(RelaxNoSweepTest, LeavesTheGridButStillReportsEveryBatch) {
  auto tank = DefaultTank();
  auto before = MakeTank();
  *before = *tank;
  std::vector<int> done;
  Relax(
      *tank, GetParam().sweepsPerBatch, 10, [&](int batch) { done.push_back(batch); },
      TKernel::Plain);
  EXPECT_THAT(done, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
  EXPECT_THAT(GridMismatches(tank->Vana, before->Vana), IsEmpty());
}

// A count below 1 must end the sweep loop before its first pass. A loop that counted down until it
// met exactly 0 would run on from a negative number, and INT32_MIN has no positive counterpart in
// 32 bits to fall back on.
INSTANTIATE_TEST_SUITE_P(Counts, RelaxNoSweepTest,
                         ::testing::Values(NoSweepRow{0, "zero sweeps per batch"},
                                           NoSweepRow{-30, "a negative number of sweeps"},
                                           NoSweepRow{INT32_MIN, "the smallest number of sweeps"}),
                         RowName{});

}  // namespace
}  // namespace tank
