// The tank state as the program starts it, and the length-to-cell rule ToCell.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fault.h"
#include "native.h"
#include "tank_state.h"
#include "test_support.h"

namespace tank {
namespace {

using namespace extended::literals;

using testing::MakeTank;
using testing::PrintTo;
using testing::RowName;

// These tests pin down the state MakeTank hands out before anything has changed it, and the
// conversion of a length into a grid index by ToCell. ToCell divides the tank side into 200 cells
// and rounds to the nearest one, with halves going to the even neighbour. Input it cannot convert
// leaves as a TFault carrying a kind and a text, and the floating point flags must be down again
// afterwards so that a later call starts fresh.
TEST(TankState, StartsWithEveryCellFixedAtZeroAndEveryParameterZero) {
  const auto tank = MakeTank();
  // kGridLast is itself a valid index, so both loops include it.
  for (int X = 0; X <= kGridLast; ++X) {
    for (int Y = 0; Y <= kGridLast; ++Y) {
      ASSERT_EQ(tank->Vana[X][Y].Value, 0) << X << ", " << Y;
      ASSERT_FALSE(tank->Vana[X][Y].Free) << X << ", " << Y;
      ASSERT_EQ(tank->VanaRef[X][Y].Value, 0) << X << ", " << Y;
    }
  }
  EXPECT_EQ(tank->IterTotal, 0);
  EXPECT_EQ(tank->TankSide, 0.0_x);
  EXPECT_EQ(tank->Sigma[1], 0.0_x);
  EXPECT_EQ(tank->Sigma[2], 0.0_x);
  // Electrodes are read at 1 to 4 and probes at 10 to 19; neither range starts at 0.
  for (int j = 1; j <= 4; ++j) {
    EXPECT_EQ(tank->Electrode[j].typ, 0);
    EXPECT_EQ(tank->Electrode[j].x, 0.0_x);
    EXPECT_EQ(tank->Electrode[j].y, 0.0_x);
    EXPECT_EQ(tank->Electrode[j].alfa, 0.0_x);
    EXPECT_EQ(tank->Electrode[j].Fi, 0.0_x);
  }
  for (int p = 10; p <= 19; ++p) {
    EXPECT_EQ(tank->Probe[p].x, 0.0_x);
    EXPECT_EQ(tank->Probe[p].y, 0.0_x);
  }
}

struct ToCellRow {
  Extended length;
  Extended tankSide;
  std::int32_t cell;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class ToCellTest : public ::testing::TestWithParam<ToCellRow> {};

TEST_P(ToCellTest, GivesTheRoundedCell) {
  const ToCellRow& row = GetParam();
  EXPECT_EQ(ToCell(row.length, row.tankSide), row.cell);
}

// The unrounded cell is length * 200 / side: 1 * 200 / 80 is 2.5 and gives 2, while 3 * 200 / 80
// is 7.5 and gives 8. The last two rows show that a large index is cut to its low 32 bits instead
// of faulting: 4294967301 is 2 to the 32 plus 5 and leaves 5.
INSTANTIATE_TEST_SUITE_P(
    Examples, ToCellTest,
    ::testing::Values(ToCellRow{1, 80, 2, "side 80 length 1 gives 2 since 2.5 rounds to even"},
                      ToCellRow{3, 80, 8, "side 80 length 3 gives 8 since 7.5 rounds to even"},
                      ToCellRow{40, 80, 100, "side 80 length 40 gives the middle 100"},
                      ToCellRow{80, 80, 200, "side 80 length 80 gives the far wall 200"},
                      ToCellRow{0, 80, 0, "length 0 gives the near wall"},
                      ToCellRow{5, 80, 12, "side 80 length 5 gives 12 since 12.5 rounds to even"},
                      ToCellRow{7, 80, 18, "side 80 length 7 gives 18 since 17.5 rounds to even"},
                      ToCellRow{-1, 80, -2, "negative halves round to even too"},
                      ToCellRow{0.253_x, 4.6_x, 11, "side 4.6 probe x 0.253 gives column 11"},
                      ToCellRow{0.759_x, 4.6_x, 33, "side 4.6 probe y 0.759 gives row 33"},
                      ToCellRow{2147483648.0_x, 200, INT32_MIN,
                                "an index of 2 to the 31 keeps its bit pattern in 32 bits"},
                      ToCellRow{4294967301.0_x, 200, 5,
                                "an index beyond 32 bits keeps its low 32 bits"}),
    RowName{});

struct ToCellFaultRow {
  Extended length;
  Extended tankSide;
  TFault::TKind kind;
  const char* text;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class ToCellFaultTest : public ::testing::TestWithParam<ToCellFaultRow> {};

TEST_P(ToCellFaultTest, FaultsWithThePlatformText) {
  const ToCellFaultRow& row = GetParam();
  try {
    (void)ToCell(row.length, row.tankSide);
    // Reached only when ToCell returns normally, which would otherwise let the test pass without
    // checking anything.
    FAIL() << "no fault";
  } catch (const TFault& fault) {
    EXPECT_EQ(fault.Kind(), row.kind);
    // Wrapped in a string so that the characters are compared and not the two pointers.
    EXPECT_EQ(std::string(fault.what()), row.text);
  }
}

// A nonzero length over side 0 is a division by zero, but 0 over 0 has no value and counts as
// invalid. In the last row the division succeeds and the rounding fails: 1e30 * 200 / 4.6 is about
// 4.3e31, far above the 64 bit limit of about 9.2e18.
INSTANTIATE_TEST_SUITE_P(
    Faults, ToCellFaultTest,
    ::testing::Values(ToCellFaultRow{0.253_x, 0, TFault::TKind::DivisionByZero,
                                     "Floating point division by zero", "side 0 divides by zero"},
                      ToCellFaultRow{0, 0, TFault::TKind::Invalid,
                                     "Invalid floating point operation",
                                     "side 0 and length 0 is zero by zero"},
                      ToCellFaultRow{1e30_x, 4.6_x, TFault::TKind::Invalid,
                                     "Invalid floating point operation",
                                     "a cell beyond the 64 bit range cannot be rounded"}),
    RowName{});

TEST(ToCell, LeavesNoFloatingPointFlagRaisedAfterAFault) {
  EXPECT_THROW((void)ToCell(1, 0), TFault);
  // Floating point flags stay raised until something clears them, so one left by the division by
  // zero could be taken for a fault of the next calculation. The check has to come before the good
  // call below, which then shows that conversion still works.
  EXPECT_FALSE(FloatFlagsRaised());
  EXPECT_EQ(ToCell(40, 80), 100);
}

}  // namespace
}  // namespace tank
