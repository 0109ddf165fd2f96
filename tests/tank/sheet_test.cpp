// The parameter sheet: the value-text conversion, the splitting of one line, and the storing of a
// whole sheet into the tank, the default sheet included.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fault.h"
#include "native.h"
#include "sheet.h"
#include "tank_state.h"
#include "test_support.h"

namespace tank {
namespace {

using namespace extended::literals;

using testing::ExpectSameParameters;
using testing::MakeTank;
using testing::PrintTo;
using testing::RowName;

// --- value text → extended -----------------------------------------------------------------------

struct ValueTextRow {
  // Handed to TextToExtended exactly as written. The rows use a lower case exponent letter and
  // hold no blanks, the form in which ParseSheetLine leaves a line's number.
  const char* text;
  Extended value;
  const char* what;  // cppcheck-suppress unusedStructMember
};

// Holds no state of its own. It exists so that the well-formed and the malformed rows run through
// one test body.
class TextToExtendedTest : public ::testing::TestWithParam<ValueTextRow> {};

TEST_P(TextToExtendedTest, GivesTheValue) {
  const ValueTextRow& row = GetParam();
  // The comparison is exact, not within a tolerance, so a result that is off only in its last bit
  // fails. The quotes in the message keep an empty text visible.
  EXPECT_EQ(TextToExtended(row.text), row.value) << '"' << row.text << '"';
}

// Well-formed texts equal the extended number nearest the decimal one: each expected value below
// is a literal that the compiler rounds to nearest.
INSTANTIATE_TEST_SUITE_P(
    WellFormed, TextToExtendedTest,
    ::testing::Values(
        ValueTextRow{"4.60e+0000", 4.6_x, "the default side 4.60e 0000 gives 4.6"},
        ValueTextRow{"2.53e+0004", 25300, "a positive exponent scales up"},
        ValueTextRow{"9.89e-0001", 0.989_x, "a negative exponent divides"},
        ValueTextRow{"2.530e-0001", 0.253_x, "trailing zeros of the fraction change nothing"},
        ValueTextRow{"12e3", 12000, "an exponent without a point"},
        ValueTextRow{"-12e-3", -0.012_x, "the sign is applied last"},
        ValueTextRow{"+7", 7, "a plus sign"},
        ValueTextRow{".5", 0.5_x, "no digits before the point"},
        ValueTextRow{"5.", 5, "no digits after the point"},
        ValueTextRow{".", 0, "a lone point is well formed and gives 0"},
        ValueTextRow{"-.", 0, "a sign and a point give 0"},
        ValueTextRow{"e5", 0, "an exponent without digits before it gives 0"},
        ValueTextRow{"1e0005", 100000, "leading zeros of the exponent"},
        ValueTextRow{"1234567890123456789", 1234567890123456789.0_x, "nineteen digits are exact"},
        ValueTextRow{"1e27", 1e27_x, "the largest exactly scaled power"},
        ValueTextRow{"1e-27", 1e-27_x, "the smallest exactly scaled power"},
        ValueTextRow{"", 0, "an empty text gives 0"}),
    RowName{});

// A malformed text gives the digits read so far as one integer: no point, exponent or sign.
INSTANTIATE_TEST_SUITE_P(
    Malformed, TextToExtendedTest,
    ::testing::Values(ValueTextRow{"2--", 2, "the type line 2 followed by two minus signs"},
                      ValueTextRow{"-2--", 2, "the sign of a malformed text is not applied"},
                      ValueTextRow{"4--", 4, "the type line 4 followed by two minus signs"},
                      ValueTextRow{"4.6e", 46, "no exponent digits and the point is not applied"},
                      ValueTextRow{"-4.6e", 46, "no exponent digits and no sign"},
                      ValueTextRow{"2.0--", 20, "digits after the point join the integer"},
                      ValueTextRow{"1.2.3", 12, "a second point stops the reading"},
                      ValueTextRow{"1e+", 1, "an exponent sign without digits"},
                      ValueTextRow{"2e5-", 2, "a character after the exponent drops it"},
                      ValueTextRow{"1.5e2.0", 15,
                                   "a point after the exponent drops point and exponent"},
                      ValueTextRow{"-", 0, "a lone minus sign gives 0"},
                      ValueTextRow{"+", 0, "a lone plus sign gives 0"},
                      ValueTextRow{"e", 0, "a lone exponent letter gives 0"},
                      ValueTextRow{"--5", 0, "no digit before the fault gives 0"}),
    RowName{});

// --- one sheet line ----------------------------------------------------------------------------

struct SheetLineRow {
  const char* line;
  // The expected name in lower case with its blanks removed, so FI1, fI1 and Fi1 all give "fi". It
  // is empty when the line starts with something that cannot belong to a name.
  const char* name;
  // The expected index: 0 when the line has no index digits, and also 0 when the digits exceed 32
  // bits. Only indexFits tells these two cases apart.
  std::int32_t index;
  // False only for an index beyond 32 bits. A line without index digits still counts as fitting.
  bool indexFits;
  // The number as read from the line, before any scaling for its key. A sigma line with 2.53E+0004
  // gives 25300 here, and the division by 100 shows only once ApplySheet has stored it.
  Extended value;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class ParseSheetLineTest : public ::testing::TestWithParam<SheetLineRow> {};

// Splitting does not judge whether a name is a key or an index is in range. "alfax1 = 1.0" parses
// as name alfax, index 1, value 1, and it is ApplySheet that ignores such a line.
TEST_P(ParseSheetLineTest, SplitsNameIndexAndValue) {
  const SheetLineRow& row = GetParam();
  const TSheetLine parsed = ParseSheetLine(row.line);
  EXPECT_EQ(parsed.name, row.name);
  EXPECT_EQ(parsed.indexFits, row.indexFits);
  // The index is compared even when it does not fit, so an index too long must come back as 0 and
  // not as its low 32 bits.
  EXPECT_EQ(parsed.index, row.index);
  EXPECT_EQ(parsed.value, row.value);
}

// A line is read in phases: name, index, equals signs, number. A character that suits no later
// phase ends the reading and leaves the number empty, which gives 0. In "x1q = 5" the q comes
// after the index, so the 5 is never reached. In "x1e = 5" the e already belongs to the number,
// the blanks and the equals sign are skipped, and the text becomes e5.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseSheetLineTest,
    ::testing::Values(
        SheetLineRow{"A = 4.60E+0000[m]", "a", 0, true, 4.6_x,
                     "A without index digits has index 0"},
        SheetLineRow{"Fi1 = 8.00E+0000[V]", "fi", 1, true, 8, "Fi1 names the key fi"},
        SheetLineRow{"FI1 = 8.00E+0000[V]", "fi", 1, true, 8, "upper case name"},
        SheetLineRow{"fI1 = 8.00e+0000[V]", "fi", 1, true, 8,
                     "mixed case name and a lower case exponent letter"},
        SheetLineRow{"y1 = 8.28E-0001[m]", "y", 1, true, 0.828_x,
                     "an upper case exponent letter with a minus sign"},
        SheetLineRow{"typ1 = 2--", "typ", 1, true, 2, "the malformed type value"},
        SheetLineRow{"y19 = 2.231E+0000[m]", "y", 19, true, 2.231_x, "a probe index"},
        SheetLineRow{"s ig ma 1 = 2.5 3E+00 04[S/m]", "sigma", 1, true, 25300,
                     "blanks inside name and number are skipped"},
        SheetLineRow{"x 1 0 = 2.530E-0001[m]", "x", 10, true, 0.253_x,
                     "blanks inside the index are skipped"},
        SheetLineRow{"x1 = 1 2 . 5", "x", 1, true, 12.5_x, "blanks between the digits"},
        SheetLineRow{"x007 = 1.5", "x", 7, true, 1.5_x, "leading zeros of the index"},
        SheetLineRow{"x1 = 9,89E-0001[m]", "x", 1, true, 9, "a decimal comma ends the number"},
        SheetLineRow{"x1 = 5[m] 7", "x", 1, true, 5,
                     "the unit ends the value and the rest is unread"},
        SheetLineRow{"x1 == 5", "x", 1, true, 5, "every equals sign is skipped"},
        SheetLineRow{"x1q = 5", "x", 1, true, 0, "an index followed by a letter stores 0"},
        SheetLineRow{"x1 q = 5", "x", 1, true, 0,
                     "an index followed by a blank and a letter stores 0"},
        SheetLineRow{"x1e = 5", "x", 1, true, 0,
                     "an e after the index starts the value text e5 which gives 0"},
        SheetLineRow{"x1\t= 5", "x", 1, true, 0, "a tab is not a blank and ends the value"},
        SheetLineRow{"x\t1 = 5", "x", 0, true, 0, "a tab after the name ends every phase"},
        SheetLineRow{"alfax1 = 1.0", "alfax", 1, true, 1,
                     "a name running past a key keeps its letters"},
        SheetLineRow{"= 5", "", 0, true, 5, "a line without a name"},
        SheetLineRow{"\xC1"
                     "1 = 5",
                     "", 0, true, 0, "a letter outside A to Z ends the name"},
        SheetLineRow{"", "", 0, true, 0, "an empty line"},
        SheetLineRow{"    ", "", 0, true, 0, "a line of blanks"},
        SheetLineRow{"x2147483647 = 1", "x", 2147483647, true, 1, "the largest 32 bit index"},
        SheetLineRow{"x2147483648 = 1", "x", 0, false, 1, "an index one beyond 32 bits"},
        SheetLineRow{"x00000000000000000001 = 1", "x", 1, true, 1,
                     "leading zeros do not make an index too long"}),
    RowName{});

// --- the default sheet -------------------------------------------------------------------------

// Every item of the sheet, as one list: TankSide, Sigma, each electrode's typ, x, y, alfa and Fi,
// each probe's x and y.
std::vector<Extended> SheetItems(const TTank& tank) {
  // The order is fixed, so that a position means the same item in two lists. There are 3 + 4 * 5 +
  // 10 * 2 = 43 entries, and electrode 2's x, for instance, is at 3 + 5 + 1 = 9.
  std::vector<Extended> items = {tank.TankSide, tank.Sigma[1], tank.Sigma[2]};
  for (int j = 1; j <= 4; ++j) {
    const TElectrode& e = tank.Electrode[j];
    // typ is a 32-bit integer and the rest are Extended. The cast brings it into the same list
    // without loss.
    items.insert(items.end(), {static_cast<Extended>(e.typ), e.x, e.y, e.alfa, e.Fi});
  }
  // Probes are numbered 10 to 19, not from 0, because x and y lines share one index space with
  // electrodes 1 to 4.
  for (int p = 10; p <= 19; ++p) items.insert(items.end(), {tank.Probe[p].x, tank.Probe[p].y});
  return items;
}

// Read line by line, the default sheet names each of the 43 items exactly once: no line is
// ignored (a blank or a broken one), none repeats an item, none is missing.
TEST(DefaultSheet, EachLineStoresAnItemOfItsOwnAndEveryItemHasALine) {
  // The baseline is a fresh tank with its parameters at 0. A line is noticed only if it stores
  // something other than 0, so a default value of 0 would make this test report its line as
  // ignored.
  const std::vector<Extended> zero = SheetItems(*MakeTank());
  std::vector<int> linesPerItem(zero.size(), 0);
  for (const std::string& line : DefaultSheet()) {
    // A new tank for each line, so that a difference from the baseline comes from that line alone
    // and not from an earlier one.
    auto tank = MakeTank();
    ApplySheet(*tank, std::vector<std::string>{line});
    const std::vector<Extended> items = SheetItems(*tank);
    int changed = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
      if (items[k] != zero[k]) {
        ++changed;
        ++linesPerItem[k];
      }
    }
    // A count of 0 means that the line was ignored or stored 0; more than 1 means that it reached
    // several items.
    EXPECT_EQ(changed, 1) << '"' << line << '"';
  }
  // Here a 0 marks an item that no line sets, and a 2 an item that two lines set, where the later
  // line would silently win.
  EXPECT_THAT(linesPerItem, ::testing::Each(1));
  EXPECT_EQ(DefaultSheet().size(), zero.size());
}

// The parameters that the default sheet gives, written out from its table.
void FillDefaultParameters(TTank& tank) {
  tank.TankSide = 4.6_x;
  // Sigma holds the sheet's figure divided by 100: 25300 is stored as 253 and 154000 as 1540.
  tank.Sigma[1] = 253;
  tank.Sigma[2] = 1540;
  // The braces fill the members by position: typ, x, y, alfa, Fi. Reordering the members of
  // TElectrode would put these numbers into the wrong ones.
  tank.Electrode[1] = {2, 0.989_x, 0.828_x, 4.712_x, 8};
  tank.Electrode[2] = {4, 2.83_x, 1.56_x, 4.712_x, 1};
  tank.Electrode[3] = {2, 1.33_x, 3.7_x, 1.571_x, 10};
  tank.Electrode[4] = {2, 3.22_x, 3.57_x, 3.142_x, 3};
  const Extended probes[10][2] = {{0.253_x, 0.759_x}, {0.736_x, 0.23_x},  {1.127_x, 0.851_x},
                                  {1.449_x, 4.324_x}, {2.162_x, 3.565_x}, {2.507_x, 1.472_x},
                                  {3.036_x, 1.173_x}, {3.335_x, 4.37_x},  {3.91_x, 3.174_x},
                                  {4.485_x, 2.231_x}};
  // Row 0 of the table belongs to probe 10, hence the shift by 10. Grids, iteration total and
  // other array elements are left as the caller has them.
  for (int p = 10; p <= 19; ++p) tank.Probe[p] = {probes[p - 10][0], probes[p - 10][1]};
}

TEST(ApplySheet, DefaultSheetGivesTheTabledValuesTypesTwoFourTwoTwo) {
  auto tank = MakeTank();
  ApplySheet(*tank, DefaultSheet());
  auto expected = MakeTank();
  FillDefaultParameters(*expected);
  ExpectSameParameters(*tank, *expected);
  // The types are also checked against plain numbers, independently of FillDefaultParameters. The
  // default sheet writes them in a malformed way, as in "2--", and they come out right only
  // because the digits read before the fault are kept.
  EXPECT_EQ(tank->Electrode[1].typ, 2);
  EXPECT_EQ(tank->Electrode[2].typ, 4);
  EXPECT_EQ(tank->Electrode[3].typ, 2);
  EXPECT_EQ(tank->Electrode[4].typ, 2);
}

// ApplySheet stores parameters only; clearing the grid and resetting IterTotal belong to other
// steps of SetUpTank. The marks are nonzero, and the cell is free, so that a reset would show.
TEST(ApplySheet, TouchesNeitherGridNorIterationTotal) {
  auto tank = MakeTank();
  tank->Vana[7][9] = {123, true};
  tank->VanaRef[7][9].Value = 456;
  tank->IterTotal = 789;
  ApplySheet(*tank, DefaultSheet());
  EXPECT_EQ(tank->Vana[7][9].Value, 123);
  EXPECT_TRUE(tank->Vana[7][9].Free);
  EXPECT_EQ(tank->VanaRef[7][9].Value, 456);
  EXPECT_EQ(tank->IterTotal, 789);
}

// Sheets accumulate: a parameter that a sheet does not name keeps its value from the sheet before,
// and is not set back to 0 or to the default.
TEST(ApplySheet, SecondSheetNamingOnlyTheSideKeepsEverythingElse) {
  auto tank = MakeTank();
  ApplySheet(*tank, DefaultSheet());
  const std::vector<std::string> second = {"A = 9.2"};
  ApplySheet(*tank, second);
  auto expected = MakeTank();
  FillDefaultParameters(*expected);
  expected->TankSide = 9.2_x;
  ExpectSameParameters(*tank, *expected);
}

TEST(ApplySheet, SheetWithoutALineKeepsThatFieldFromBefore) {
  auto tank = MakeTank();
  ApplySheet(*tank, DefaultSheet());
  std::vector<std::string> lines = DefaultSheet();
  // The position counts from 0 and depends on the order of the default sheet. If lines are added
  // or moved there, another line is erased, the Fi1 line stays in and overwrites the 42 below with
  // 8.
  lines.erase(lines.begin() + 7);  // "Fi1 = 8.00E+0000[V]"
  lines[0] = "A = 5";
  // Set after the first sheet and different from both 0 and the default 8, so that a reset to
  // either would be noticed.
  tank->Electrode[1].Fi = 42;
  ApplySheet(*tank, lines);
  EXPECT_EQ(tank->Electrode[1].Fi, 42.0_x);
  EXPECT_EQ(tank->TankSide, 5.0_x);
}

// Each row: lines applied to a zero tank, then a check of the item they name.
struct LastWinsRow {
  std::vector<std::string> lines;
  // Picks the one item that the row is about. The lambdas in the rows capture nothing, which is
  // what lets them convert to this plain function pointer.
  Extended (*read)(const TTank& tank);
  Extended expected;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class ApplySheetLastWinsTest : public ::testing::TestWithParam<LastWinsRow> {};

TEST_P(ApplySheetLastWinsTest, StoresTheValueOfTheLastLine) {
  const LastWinsRow& row = GetParam();
  auto tank = MakeTank();
  // All lines go in as one sheet, in their listed order, since that order decides which value
  // remains.
  ApplySheet(*tank, row.lines);
  EXPECT_EQ(row.read(*tank), row.expected);
}

// The row with x1q shows that a broken line can still store: its name and index select electrode
// 1's x, its number is empty, so the 7 from the line before becomes 0. An unknown key or an index
// out of range, by contrast, leaves the item alone.
INSTANTIATE_TEST_SUITE_P(
    Keys, ApplySheetLastWinsTest,
    ::testing::Values(LastWinsRow{{"A = 1", "A = 2"},
                                  [](const TTank& t) { return t.TankSide; },
                                  2,
                                  "the later of two side lines wins"},
                      LastWinsRow{{"x10 = 1", "x10 = 3"},
                                  [](const TTank& t) { return t.Probe[10].x; },
                                  3,
                                  "the later of two probe lines wins"},
                      LastWinsRow{{"fi4 = 1", "FI4 = 2", "Fi4 = 3"},
                                  [](const TTank& t) { return t.Electrode[4].Fi; },
                                  3,
                                  "three potential lines of any case the last wins"},
                      LastWinsRow{{"a7 = 3"},
                                  [](const TTank& t) { return t.TankSide; },
                                  3,
                                  "the side takes any index below ten"},
                      LastWinsRow{{"sigma2 = 1.54E+0005[S/m]"},
                                  [](const TTank& t) { return t.Sigma[2]; },
                                  1540,
                                  "a conductivity is divided by 100"},
                      LastWinsRow{{"sigma1 = 25300"},
                                  [](const TTank& t) { return t.Sigma[1]; },
                                  253,
                                  "25300 for the first conductivity gives 253"},
                      LastWinsRow{{"x1 = 7", "x1q = 7"},
                                  [](const TTank& t) { return t.Electrode[1].x; },
                                  0,
                                  "a line whose index runs into a letter stores 0"},
                      LastWinsRow{{"alfa3 = 1.571E+0000[rad]"},
                                  [](const TTank& t) { return t.Electrode[3].alfa; },
                                  1.571_x,
                                  "an angle is stored as read"},
                      LastWinsRow{{"y19 = 2.231E+0000[m]"},
                                  [](const TTank& t) { return t.Probe[19].y; },
                                  2.231_x,
                                  "the last probe"}),
    RowName{});

// --- the electrode type: rounded to even, kept only when it fits 32 bits
// --------------------------

struct TypRow {
  const char* line;
  // The expected type after the line, which is 7, the value set beforehand, where the line must be
  // ignored.
  std::int32_t typ;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class ApplySheetTypTest : public ::testing::TestWithParam<TypRow> {};

TEST_P(ApplySheetTypTest, RoundsOrIgnores) {
  const TypRow& row = GetParam();
  auto tank = MakeTank();
  tank->Electrode[1].typ = 7;  // what an ignored line must leave
  const std::vector<std::string> lines = {row.line};
  ApplySheet(*tank, lines);
  EXPECT_EQ(tank->Electrode[1].typ, row.typ);
}

// The value is rounded first and its size checked afterwards. A whole number that fits 32 bits is
// stored; one that fits only 64 bits is ignored without a fault. 4294967298 is 2^32 + 2, so
// cutting it to 32 bits would store a valid looking type 2 instead of leaving the 7.
INSTANTIATE_TEST_SUITE_P(
    Rounding, ApplySheetTypTest,
    ::testing::Values(TypRow{"typ1 = 2.5", 2, "2.5 rounds to even 2"},
                      TypRow{"typ1 = 3.5", 4, "3.5 rounds to even 4"},
                      TypRow{"typ1 = -2.5", -2, "minus 2.5 rounds to even minus 2"},
                      TypRow{"typ1 = 2.5000001", 3, "just above a half rounds up"},
                      TypRow{"typ1 = 2--", 2, "the malformed default type"},
                      TypRow{"typ1 = 2147483647", 2147483647, "the largest 32 bit type is kept"},
                      TypRow{"typ1 = -2147483648", INT32_MIN, "the smallest 32 bit type is kept"},
                      TypRow{"typ1 = 2147483648", 7, "a type one beyond 32 bits is ignored"},
                      TypRow{"typ1 = -2147483649", 7, "a type one below 32 bits is ignored"},
                      TypRow{"typ1 = 4294967298", 7,
                             "a type whose low 32 bits would be 2 is ignored"},
                      TypRow{"typ1 = 9e18", 7, "a type within 64 bits but beyond 32 is ignored"}),
    RowName{});

struct TypFaultRow {
  const char* line;  // cppcheck-suppress unusedStructMember
  const char* what;  // cppcheck-suppress unusedStructMember
};

class ApplySheetTypFaultTest : public ::testing::TestWithParam<TypFaultRow> {};

TEST_P(ApplySheetTypFaultTest, FaultsAfterTheLinesBeforeIt) {
  auto tank = MakeTank();
  // The side lines on both sides of the faulting one show where the reading stops: 7 is stored,
  // the type line throws, and 9 is never reached.
  const std::vector<std::string> lines = {"A = 7", GetParam().line, "A = 9"};
  try {
    ApplySheet(*tank, lines);
    // FAIL leaves the test function at once, so the checks after the try block run only when a
    // fault was caught.
    FAIL() << "no fault";
  } catch (const TFault& fault) {
    EXPECT_EQ(fault.Kind(), TFault::TKind::Invalid);
    EXPECT_STREQ(fault.what(), "Invalid floating point operation");
  }
  EXPECT_EQ(tank->TankSide, 7.0_x) << "the line before the fault is stored, the one after is not";
  // Still the 0 of the fresh tank: the fault comes before anything is stored for the type.
  EXPECT_EQ(tank->Electrode[1].typ, 0);
  // The throw alone reports the fault. No floating point flag may stay raised behind it, where
  // later arithmetic could be blamed for it.
  EXPECT_FALSE(FloatFlagsRaised());
}

// The limit is 2^63, about 9.223e18. So 9.3e18 faults here, while 9e18 among the rounding rows
// still fits 64 bits and is merely ignored.
INSTANTIATE_TEST_SUITE_P(
    BeyondSixtyFourBits, ApplySheetTypFaultTest,
    ::testing::Values(TypFaultRow{"typ1 = 1e19", "a type above the 64 bit range"},
                      TypFaultRow{"typ1 = -1e19", "a type below the 64 bit range"},
                      TypFaultRow{"typ1 = 9.3e18", "a type just above the 64 bit range"}),
    RowName{});

// --- lines that select nothing -------------------------------------------------------------------

struct IgnoredRow {
  const char* line;  // cppcheck-suppress unusedStructMember
  const char* what;  // cppcheck-suppress unusedStructMember
};

class ApplySheetIgnoresTest : public ::testing::TestWithParam<IgnoredRow> {};

// The line is applied after the default sheet; every parameter, and the grids beside them, must
// stay as they were.
TEST_P(ApplySheetIgnoresTest, ChangesNothing) {
  auto tank = MakeTank();
  ApplySheet(*tank, DefaultSheet());
  // Nonzero marks outside the parameters, in the last cell of one grid and the first of the other,
  // so that both a reset and a stray write there would show.
  tank->IterTotal = 31;
  tank->Vana[kGridLast][kGridLast].Value = 17;
  tank->VanaRef[0][0].Value = 19;
  const std::vector<std::string> lines = {GetParam().line};
  ApplySheet(*tank, lines);
  // The expected values are built from the table and not copied from the tank, so the default
  // sheet's own result is checked again along the way.
  auto expected = MakeTank();
  FillDefaultParameters(*expected);
  ExpectSameParameters(*tank, *expected);
  EXPECT_EQ(tank->IterTotal, 31);
  EXPECT_EQ(tank->Vana[kGridLast][kGridLast].Value, 17);
  EXPECT_EQ(tank->VanaRef[0][0].Value, 19);
}

// The side takes index 0 to 9, sigma 1 and 2, electrode keys 1 to 4, and x and y also 10 to 19 for
// the probes. A missing index counts as 0, which only the side accepts. The long indices guard
// against cutting to 32 bits: 4294967297 would become electrode 1, 4294967306 probe 10, and
// 4294967296 the side's index 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, ApplySheetIgnoresTest,
    ::testing::Values(
        IgnoredRow{"", "an empty line"}, IgnoredRow{"     ", "a line of blanks"},
        IgnoredRow{"= 5", "a line without a name"}, IgnoredRow{"xx1 = 5", "a name that is no key"},
        IgnoredRow{"alfax1 = 5", "a name running past a key"},
        IgnoredRow{"fix1 = 5", "a name running past fi"},
        IgnoredRow{"sigma0 = 5", "conductivity index 0"},
        IgnoredRow{"sigma3 = 5", "conductivity index 3"},
        IgnoredRow{"sigma = 5", "conductivity without index"},
        IgnoredRow{"x0 = 5", "electrode index 0"}, IgnoredRow{"y5 = 5", "electrode index 5"},
        IgnoredRow{"typ9 = 1", "electrode index 9"}, IgnoredRow{"alfa0 = 1", "angle index 0"},
        IgnoredRow{"fi5 = 1", "potential index 5"}, IgnoredRow{"x = 5", "x without index"},
        IgnoredRow{"x20 = 1", "probe index 20"}, IgnoredRow{"y99 = 1", "probe index 99"},
        IgnoredRow{"x2147483647 = 1", "the largest 32 bit probe index"},
        IgnoredRow{"x4294967297 = 1", "an index whose low 32 bits would be 1"},
        IgnoredRow{"x4294967306 = 1", "an index whose low 32 bits would be 10"},
        IgnoredRow{"a4294967296 = 1", "a side index too long for 32 bits"},
        IgnoredRow{"a10 = 1", "a side line with a probe index"},
        IgnoredRow{"sigma10 = 1", "a conductivity with a probe index"},
        IgnoredRow{"typ10 = 1", "a type with a probe index"},
        IgnoredRow{"alfa12 = 1", "an angle with a probe index"},
        IgnoredRow{"fi19 = 1", "a potential with a probe index"},
        IgnoredRow{"-x1 = 5", "a line starting with a minus sign has no name"},
        IgnoredRow{"typ1 = 2147483648", "a type beyond 32 bits"}),
    RowName{});

// --- where a line's number lies, and how much of it is well formed -------------------------------

struct NumberPlaceRow {
  const char* line;
  // The number's characters with blanks dropped and the exponent letter in lower case, so it need
  // not equal the stretch of the line it came from.
  const char* number;
  // Counted from 0 in the line as written, blanks included.
  std::size_t begin;
  // One past the last character of the number. In "x1 = 1 2 . 5" the number runs from 5 to 12,
  // seven places in the line, though only the four characters 12.5 are kept.
  std::size_t end;
  // Counts characters of the number, not places in the line. It does not say which value is
  // stored: "4.6e" is well formed for 3 characters, yet TextToExtended gives 46 for it, because a
  // malformed text loses its point.
  std::size_t wellFormed;  // WellFormedLength of the number's characters
  const char* what;        // cppcheck-suppress unusedStructMember
};

class NumberPlaceTest : public ::testing::TestWithParam<NumberPlaceRow> {};

TEST_P(NumberPlaceTest, FindsTheNumberAndWhereItsReadingStops) {
  const NumberPlaceRow& row = GetParam();
  const TSheetLine parsed = ParseSheetLine(row.line);
  EXPECT_EQ(parsed.number, row.number);
  EXPECT_EQ(parsed.numberBegin, row.begin);
  EXPECT_EQ(parsed.numberEnd, row.end);
  // Measured on the parsed number, so blanks in the line do not count. A result shorter than the
  // number marks the text as malformed: "2--" has 3 characters and only 1 well formed.
  EXPECT_EQ(WellFormedLength(parsed.number), row.wellFormed);
}

// When there is no number, both ends lie where the reading stopped: at 4 in "A = O.5", where the
// letter O stands, and at 3, the line's length, in "A =". A lone sign does take a place, 6 to 7,
// but has no well-formed part.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberPlaceTest,
    ::testing::Values(
        NumberPlaceRow{"A = 4.60E+0000[m]", "4.60e+0000", 4, 14, 10, "the number before its unit"},
        NumberPlaceRow{"A = 4,60E+0000[m]", "4", 4, 5, 1, "a decimal comma stops the reading"},
        NumberPlaceRow{"typ1 = 2--", "2--", 7, 10, 1,
                       "the type's minus signs are read, not formed"},
        NumberPlaceRow{"x1 = 1 2 . 5", "12.5", 5, 12, 4, "blanks inside the number"},
        NumberPlaceRow{"x1 = 1.5.2", "1.5.2", 5, 10, 3, "a second point breaks the form"},
        NumberPlaceRow{"A = 4.6e", "4.6e", 4, 8, 3, "an exponent without digits"},
        NumberPlaceRow{"A = O.5", "", 4, 4, 0, "no number: both ends where the reading stops"},
        NumberPlaceRow{"A =", "", 3, 3, 0, "no number at the line's end"},
        NumberPlaceRow{"Fi1 = -", "-", 6, 7, 0, "a sign alone is no number"}),
    RowName{});

}  // namespace
}  // namespace tank
