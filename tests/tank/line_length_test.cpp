// The part of a sheet line that counts (line_length.h): the sheet reader reads a line up to its
// first kSheetLineBytes bytes, whether a front end hands it the line whole or cut there, and the
// description of a line agrees with what the set-up stores.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "line_length.h"
#include "native.h"
#include "sheet.h"
#include "sheet_line.h"
#include "tank_state.h"
#include "test_support.h"

namespace tank {
namespace {

using namespace extended::literals;

using testing::MakeTank;
using testing::PrintTo;
using testing::RowName;

// A line laid out around the limit: `head`, then `blanks` blanks, then `tail`.
struct LongLineRow {
  const char* head;
  std::size_t blanks;
  const char* tail;
  bool setsSide;     // whether the line sets TankSide (else it sets nothing)
  Extended side;     // the side it sets, metres
  const char* what;  // cppcheck-suppress unusedStructMember

  std::string Line() const { return head + std::string(blanks, ' ') + tail; }
};

class SheetLineLengthTest : public ::testing::TestWithParam<LongLineRow> {};

TEST_P(SheetLineLengthTest, CountedPartIsTheLinesFirstBytes) {
  const std::string line = GetParam().Line();
  const std::string_view counted = CountedPartOfLine(line);
  EXPECT_EQ(counted.data(), line.data());
  EXPECT_EQ(counted.size(), std::min(line.size(), kSheetLineBytes));
}

TEST_P(SheetLineLengthTest, SetUpReadsOnlyTheCountedPart) {
  const LongLineRow& row = GetParam();
  const std::string line = row.Line();
  const std::string counted(CountedPartOfLine(line));
  auto whole = MakeTank();
  whole->TankSide = 7;
  ApplySheet(*whole, std::vector<std::string>{line});
  EXPECT_EQ(whole->TankSide, row.setsSide ? row.side : Extended(7));
  // A front end that cuts the line at the limit gets the same.
  auto cut = MakeTank();
  cut->TankSide = 7;
  ApplySheet(*cut, std::vector<std::string>{counted});
  EXPECT_EQ(cut->TankSide, whole->TankSide);
}

TEST_P(SheetLineLengthTest, DescriptionReadsOnlyTheCountedPart) {
  const LongLineRow& row = GetParam();
  const std::string line = row.Line();
  const TSheetEffect effect = DescribeSheetLine(line);
  EXPECT_EQ(effect.Sets(), row.setsSide);
  if (row.setsSide) {
    ASSERT_NE(effect.key, nullptr);
    EXPECT_EQ(effect.key->name, "a");
    EXPECT_EQ(effect.stored, row.side);
  }
  const TSheetEffect cut = DescribeSheetLine(CountedPartOfLine(line));
  EXPECT_EQ(effect.idle, cut.idle);
  EXPECT_EQ(effect.line.name, cut.line.name);
  EXPECT_EQ(effect.line.value, cut.line.value);
}

constexpr std::size_t kLimit = kSheetLineBytes;

INSTANTIATE_TEST_SUITE_P(
    AroundTheLimit, SheetLineLengthTest,
    ::testing::Values(
        LongLineRow{"", 0, "A = 3.3", true, 3.3_x, "a short line is read whole"},
        LongLineRow{"", kLimit - 7, "A = 3.3", true, 3.3_x, "a line that ends at the limit"},
        LongLineRow{"", kLimit - 6, "A = 3.3", true, 3.0_x,
                    "the last digit one byte beyond the limit"},
        LongLineRow{"", kLimit - 3, "A = 3.3", true, 0.0_x,
                    "the name within the limit, the number beyond it"},
        LongLineRow{"", kLimit - 1, "A = 3.3", true, 0.0_x,
                    "the name the last byte within the limit"},
        LongLineRow{"", kLimit, "A = 3.3", false, 0.0_x, "blanks up to the limit: a blank line"},
        LongLineRow{"", 70000, "A = 3.3", false, 0.0_x, "70 000 blanks before the line"},
        LongLineRow{"A = 3.3", 70000, "", true, 3.3_x, "70 000 blanks after the line"},
        LongLineRow{"A = 3", kLimit - 6, "3", true, 33.0_x,
                    "a digit after blanks that ends at the limit"},
        LongLineRow{"A = 3", kLimit - 5, "3", true, 3.0_x, "a digit after blanks beyond the limit"},
        LongLineRow{"A = 3.3", 1000000, "x1 = 5", true, 3.3_x, "a second key a million bytes on"}),
    RowName{});

}  // namespace
}  // namespace tank
