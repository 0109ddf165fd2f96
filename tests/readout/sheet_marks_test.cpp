// The sheet's marks: the partial read of a line's number in words, and the marks of a whole sheet
// that the page shows (the window's tooltips line by line), with their JSON form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet_line.h"
#include "sheet_marks.h"
#include "sheet_tip.h"
#include "test_support.h"

// A mark as the test's messages show it (found by argument-dependent lookup).
void PrintTo(const TSheetMark& mark, std::ostream* os) {
  *os << "{" << mark.line << ", " << SheetMarkKindName(mark.kind) << ", \"" << mark.title << "\"}";
}

namespace {

using tank::testing::PrintTo;
using tank::testing::RowName;

// One sheet line and the words expected for what its number leaves unread. These rows test that
// wording alone; further down, MarksRow runs whole sheets through SheetMarks, where the same
// wording returns as the title of a Partial mark, and JsonRow checks how finished marks are
// written out.
struct PartialRow {
  const char* line;
  const char* partial;  // "" for a number read whole
  const char* what;     // cppcheck-suppress unusedStructMember
};

class SheetLinePartialTipTest : public ::testing::TestWithParam<PartialRow> {};

// The line goes in twice: once parsed by DescribeSheetLine, for the value and unit it sets, and
// once as raw text, from which the unread characters are quoted.
TEST_P(SheetLinePartialTipTest, SaysWhatIsLeftUnread) {
  const PartialRow& row = GetParam();
  EXPECT_EQ(SheetLinePartialTip(tank::DescribeSheetLine(row.line), row.line), row.partial);
}

// Two failures differ here. In "4,60E+0000[m]" the number is sound but stops at the comma, so 4 is
// stored and the rest up to the bracket is quoted. In "1.5.2" the number itself is malformed, and
// only its leading digits count, without the point: 1 and 5 give 15, as "4.6e" gives 46 and "-2--"
// gives 2. "1.5.2,7" has both faults and gets both phrases, joined by a semicolon. The cut at 24
// characters counts the comma: one comma and the 23 letters a to w, then the ellipsis.
INSTANTIATE_TEST_SUITE_P(
    ReadInPart, SheetLinePartialTipTest,
    ::testing::Values(
        PartialRow{"A = 4,60E+0000[m]", "read as 4 m; ',60E+0000' after the number is not read",
                   "a decimal comma ends the number"},
        PartialRow{"x1 = 9,89E-0001[m]", "read as 9 m; ',89E-0001' after the number is not read",
                   "a decimal comma in an electrode's x"},
        PartialRow{"sigma1 = 2,53E+0004[S/m]",
                   "read as 2 S/m; ',53E+0004' after the number is not read",
                   "a conductivity reads as written, not as its hundredth"},
        PartialRow{"x1 = 9.8g9E-0001[m]", "read as 9.8 m; 'g9E-0001' after the number is not read",
                   "a stray letter inside the number"},
        PartialRow{"y2 = 1.5O", "read as 1.5 m; 'O' after the number is not read",
                   "a letter O for a zero at the end"},
        PartialRow{"A = 4.6 m", "read as 4.6 m; 'm' after the number is not read",
                   "a unit without brackets is left unread too"},
        PartialRow{"typ1 = 2,5", "read as 2; ',5' after the number is not read",
                   "a type without unit"},
        PartialRow{"A = O.5", "read as 0 m; 'O.5' is not read as a number",
                   "a letter where the number begins: no number at all"},
        PartialRow{"A =\t4.6", "read as 0 m; '4.6' is not read as a number",
                   "a tab before the number ends the reading"},
        PartialRow{"x1 = 1.5.2[m]",
                   "read as 15 m; '1.5.2' is not a well-formed number, and its first digits are "
                   "read without point, sign or exponent",
                   "a second point: the digits before it read as one whole number"},
        PartialRow{"Fi1 = -2--",
                   "read as 2 V; '-2--' is not a well-formed number, and its first digits are "
                   "read without point, sign or exponent",
                   "a broken form loses the sign"},
        PartialRow{"A = 4.6e[m]",
                   "read as 46 m; '4.6e' is not a well-formed number, and its first digits are "
                   "read without point, sign or exponent",
                   "an exponent without digits"},
        PartialRow{"x1 = 1.5.2,7",
                   "read as 15 m; '1.5.2' is not a well-formed number, and its first digits are "
                   "read without point, sign or exponent; ',7' after the number is not read",
                   "a broken form and an unread rest together"},
        PartialRow{"A = 4,<b>x</b>[m]", "read as 4 m; ',<b>x</b>' after the number is not read",
                   "markup in the rest is quoted as text"},
        PartialRow{"A = 4,abcdefghijklmnopqrstuvwxyz",
                   "read as 4 m; ',abcdefghijklmnopqrstuvw\u2026' after the number is not read",
                   "a long rest is cut to 24 characters"},
        PartialRow{"A = 4,\x01z\xff", "read as 4 m; ',\\x01z\\xFF' after the number is not read",
                   "control characters and broken UTF-8 are shown as bytes"},
        PartialRow{"A = 4,\u010d", "read as 4 m; ',\u010d' after the number is not read",
                   "a Czech letter is shown as it is"}),
    RowName{});

// An empty tip has three causes here: the number was read whole, there was no number to read, or
// the line sets nothing, so that a partial value would mislead. For the last, "typ1 = 3.0E+0009,5"
// has an unread ",5", but 3000000000 exceeds the 32-bit limit of 2147483647, so no value is stored
// and no tip is given. The two minus signs are accepted after a type, whereas the row "Fi1 = -2--"
// above is reported as malformed.
INSTANTIATE_TEST_SUITE_P(
    ReadWhole, SheetLinePartialTipTest,
    ::testing::Values(PartialRow{"A = 4.60E+0000[m]", "", "a unit in brackets after the number"},
                      PartialRow{"A = 4.60E+0000 [m] ", "", "blanks around the unit"},
                      PartialRow{"A = 4.60E+0000\t[m]", "", "a tab before the unit"},
                      PartialRow{"x1 = 1", "", "nothing after the number"},
                      PartialRow{"typ1 = 2--", "",
                                 "the type's two minus signs change nothing it reads"},
                      PartialRow{"x2 = [m]", "", "no number, only a unit: 0 as written"},
                      PartialRow{"A = 4.6[m],5", "", "what follows the unit is the unit's"},
                      PartialRow{"   ", "", "a blank line"},
                      PartialRow{"siqma1 = 2,53", "", "a line that sets nothing reads nothing"},
                      PartialRow{"x20 = 1,5", "", "an index out of range sets nothing"},
                      PartialRow{"typ1 = 3.0E+0009,5", "", "a type beyond 32 bits sets nothing"}),
    RowName{});

// A whole sheet and the marks expected from it. A mark holds a line number counted from 1, a kind
// and a title; a line may have no mark, one, or a Sets mark followed by a Partial one.
struct MarksRow {
  std::vector<std::string> sheet;
  // The order matters: marks follow the sheet from top to bottom, and on one line Sets comes
  // before Partial.
  std::vector<TSheetMark> marks;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class SheetMarksTest : public ::testing::TestWithParam<MarksRow> {};

// Comparing the whole vectors makes a missing, extra or misplaced mark fail as surely as a wrong
// title.
TEST_P(SheetMarksTest, MarksTheSheetLineByLine) {
  const MarksRow& row = GetParam();
  EXPECT_EQ(SheetMarks(row.sheet), row.marks);
}

using Kind = TSheetMarkKind;

INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetMarksTest,
    ::testing::Values(
        MarksRow{{"A = 4.60E+0000[m]"},
                 {{1, Kind::Sets, "A = 4.6 m: tank side"}},
                 "a normal line with a unit"},
        MarksRow{{"A = 4,60E+0000[m]"},
                 {{1, Kind::Sets, "A = 4 m: tank side"},
                  {1, Kind::Partial, "read as 4 m; ',60E+0000' after the number is not read"}},
                 "the decimal comma: its line sets 4 m and has a partial mark"},
        MarksRow{{"x1 = 1", "", "  ", "y1 = 2"},
                 {{1, Kind::Sets, "x1 = 1 m: electrode 1, x"},
                  {4, Kind::Sets, "y1 = 2 m: electrode 1, y"}},
                 "blank lines have no mark but count"},
        MarksRow{{"siqma1 = 2.53E+0004[S/m]", "x20 = 1"},
                 {{1, Kind::Idle, "sets nothing: no key 'siqma'"},
                  {2, Kind::Idle, "sets nothing: no probe 20 (10 to 19)"}},
                 "lines that set nothing"},
        MarksRow{{"A = 4,60E+0000[m]", "x1 = 1", "a = 4.6"},
                 {{1, Kind::Sets, "A = 4 m: tank side; overridden by line 3"},
                  {1, Kind::Partial, "read as 4 m; ',60E+0000' after the number is not read"},
                  {2, Kind::Sets, "x1 = 1 m: electrode 1, x"},
                  {3, Kind::Sets, "A = 4.6 m: tank side"}},
                 "an overridden line that is also partial"},
        MarksRow{{"x1 = 1", "x1 = 2", "x1 = 3"},
                 {{1, Kind::Sets, "x1 = 1 m: electrode 1, x; overridden by line 2"},
                  {2, Kind::Sets, "x1 = 2 m: electrode 1, x; overridden by line 3"},
                  {3, Kind::Sets, "x1 = 3 m: electrode 1, x"}},
                 "each line overridden by the next that sets its item"},
        MarksRow{{"Fi1 = 8", "fi1 = 1e99999999999999999999", "Fi 1 =", "x1 = 1"},
                 {{1, Kind::Sets, "Fi1 = 8 V: electrode 1, potential; overridden by line 2"},
                  {2, Kind::Sets, "Fi1 = inf V: electrode 1, potential; overridden by line 3"},
                  {3, Kind::Sets, "Fi1 = 0 V: electrode 1, potential"},
                  {4, Kind::Sets, "x1 = 1 m: electrode 1, x"}},
                 "a line with no number still sets 0"},
        MarksRow{
            {"a7 = 1", "A12 = 2"},
            {{1, Kind::Sets, "A = 1 m: tank side"},
             {2, Kind::Idle, "sets nothing: index 12 names a probe, which takes only x and y"}},
            "a line that sets nothing overrides nothing"}),
    [](const auto& info) { return tank::testing::CaseName(info.param.what); });

// Takes the real default sheet instead of literals, so an edit to it that misspells a key or
// writes a decimal comma fails here. The plain TEST can share its name with the fixture because
// the parameterized tests are registered under the prefix, as Sheets/SheetMarksTest.
TEST(SheetMarksTest, DefaultSheetHasNoPartialMarkAndNothingDimmed) {
  for (const TSheetMark& mark : SheetMarks(tank::DefaultSheet())) {
    // An overridden line still has the kind Sets, since only its title tells of the override, so
    // this check does not forbid repeated items. EXPECT rather than ASSERT lets the loop report
    // every offending line in one run.
    EXPECT_EQ(mark.kind, TSheetMarkKind::Sets) << "line " << mark.line << ": " << mark.title;
  }
}

// Marks written by hand, so that the JSON form is tested apart from the reading of sheets, and
// with titles that no sheet line need produce.
struct JsonRow {
  std::vector<TSheetMark> marks;
  // Compared character for character: the order of the keys (line, kind, title) and the absence of
  // blanks are part of the expectation.
  const char* json;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class SheetMarksJsonTest : public ::testing::TestWithParam<JsonRow> {};

TEST_P(SheetMarksJsonTest, WritesTheMarksAsJson) {
  const JsonRow& row = GetParam();
  EXPECT_EQ(SheetMarksJson(row.marks), row.json);
}

INSTANTIATE_TEST_SUITE_P(
    Json, SheetMarksJsonTest,
    ::testing::Values(
        JsonRow{{}, "[]", "no marks"},
        JsonRow{
            {{1, Kind::Sets, "A = 4 m: tank side"},
             {1, Kind::Partial, "read as 4 m; ',6' after the number is not read"},
             {2, Kind::Idle, "sets nothing: no key"}},
            R"([{"line":1,"kind":"sets","title":"A = 4 m: tank side"},)"
            R"({"line":1,"kind":"partial","title":"read as 4 m; ',6' after the number is not read"},)"
            R"({"line":2,"kind":"idle","title":"sets nothing: no key"}])",
            "each kind"},
        JsonRow{{{3, Kind::Partial, "'\"\\</script>\x01'"}},
                R"([{"line":3,"kind":"partial","title":"'\"\\</script>\u0001'"}])",
                "quotes, backslashes and control characters escaped"}),
    [](const auto& info) { return tank::testing::CaseName(info.param.what); });

// The second title is optional: when it is empty, no line break may follow the first, or the
// tooltip would show a blank line.
TEST(SheetTooltipTest, JoinsTheTitlesOneToATextLine) {
  EXPECT_EQ(SheetTooltip("A = 4 m: tank side", ""), "A = 4 m: tank side");
  EXPECT_EQ(SheetTooltip("A = 4 m: tank side", "read as 4 m; ',6' after the number is not read"),
            "A = 4 m: tank side\nread as 4 m; ',6' after the number is not read");
}

}  // namespace
