// The picture's tooltip: a cell's potential in volts, exactly, and whether it is held fixed.
#include <gtest/gtest.h>

#include <cstdint>

#include "cell_tip.h"
#include "test_support.h"

namespace {

using tank::testing::MakeTank;
using tank::testing::PrintTo;
using tank::testing::RowName;

// A cell's microvolts become a text in volts with six decimals, and the tooltip joins that text
// with the cell's place and its fixed or free state. The first table tests VoltsText alone, and
// the second tests CellTipText on a tank with two cells set by hand.
struct VoltsRow {
  std::int32_t microvolts;
  const char* separator;
  const char* text;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class VoltsTextTest : public ::testing::TestWithParam<VoltsRow> {};

TEST_P(VoltsTextTest, WritesAllSixDecimals) {
  const VoltsRow& row = GetParam();
  EXPECT_EQ(VoltsText(row.microvolts, row.separator), row.text);
}

// For -5 the whole volts are 0, which carries no sign, so the minus has to come from the value
// itself. The smallest value has a magnitude of 2147483648, which does not fit 32 signed bits. It
// is written as a subtraction for the same reason.
INSTANTIATE_TEST_SUITE_P(
    Values, VoltsTextTest,
    ::testing::Values(VoltsRow{8000000, ".", "8.000000", "an electrode at 8 V"},
                      VoltsRow{0, ".", "0.000000", "zero"},
                      VoltsRow{1, ".", "0.000001", "one microvolt keeps its leading zeros"},
                      VoltsRow{-5, ".", "-0.000005", "a small negative value keeps its sign"},
                      VoltsRow{-1234567, ".", "-1.234567", "all digits of a relaxed value"},
                      VoltsRow{2147483647, ".", "2147.483647", "the largest cell value"},
                      VoltsRow{-2147483647 - 1, ".", "-2147.483648", "the smallest cell value"},
                      VoltsRow{10000000, ",", "10,000000", "a decimal comma"}),
    RowName{});

struct CellTipRow {
  int X;
  int Y;
  const char* text;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class CellTipTextTest : public ::testing::TestWithParam<CellTipRow> {};

TEST_P(CellTipTextTest, SaysPlacePotentialAndKind) {
  const CellTipRow& row = GetParam();
  auto tank = MakeTank();
  // The second member tells whether the cell is free: false reads as fixed in the tip, true as
  // free.
  tank->Vana[40][36] = {8000000, false};
  tank->Vana[100][99] = {-250000, true};
  EXPECT_EQ(CellTipText(*tank, row.X, row.Y, "."), row.text);
}

// The wall cell is not set by the test, so the last row shows the state MakeTank gives it: zero
// volts and fixed. Its X of 200 is the last index of the grid.
INSTANTIATE_TEST_SUITE_P(
    Cells, CellTipTextTest,
    ::testing::Values(CellTipRow{40, 36, "Cell (40, 36): 8.000000 V, fixed", "an electrode cell"},
                      CellTipRow{100, 99, "Cell (100, 99): -0.250000 V, free", "a relaxed cell"},
                      CellTipRow{200, 0, "Cell (200, 0): 0.000000 V, fixed", "a wall"}),
    RowName{});

}  // namespace
