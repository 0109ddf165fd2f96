// The answer text: the 18 lines of the "VANA 1" answer, the placeholder line of the kinds not
// built yet, and the lines written before each fault.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fault.h"
#include "locale_pin.h"
#include "native.h"
#include "result_mail.h"
#include "run.h"
#include "setup.h"
#include "sheet.h"
#include "surface.h"
#include "tank_state.h"
#include "test_support.h"

namespace message {
namespace {

using namespace extended::literals;

using tank::TFault;
using tank::TTank;
using tank::testing::MakeTank;
using tank::testing::PrintTo;
using tank::testing::RowName;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::PinnedLocale;

// The answer text is composed from a tank and the mail input and handed line by line to a
// callback, which the fixture collects in lines. Seven head lines come first, then one line for
// each of the probes 10 to 19, then the field line. Most tests write potentials into cells or move
// a probe, compose, and look at the lines by index. The fault tests rely on the lines written
// before the throw being kept. The last test relaxes the default tank first and compares the whole
// answer with a file.
const std::string kArrows = "*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>";

// The cells of the default sheet's probes 10..19 (side 4.6 m).
const int kProbeCell[10][2] = {{11, 33},  {32, 10},  {49, 37},   {63, 188},  {94, 155},
                               {109, 64}, {132, 51}, {145, 190}, {170, 138}, {195, 97}};

// MakeTank alone leaves the side at 0, which makes the composer fault; SetUpTank with the default
// sheet gives the tank its 4.6 m side, probes and electrodes. The surface ends with this function,
// so a test that goes on to relax the tank makes its own, as the last test does.
std::unique_ptr<TTank> DefaultTank() {
  auto tank = MakeTank();
  tank::TSurface surface;
  tank::SetUpTank(*tank, surface, tank::DefaultSheet());
  return tank;
}

// The parameterised fixtures below derive from this class to share Compose, Head, Vana and the
// collected lines.
class ComposeVanaMailTest : public PinnedLocale {
 protected:
  // Composes into `lines`; a fault propagates, leaving the lines written before it.
  void Compose(const TTank& tank, const TMailInput& input) {
    // The old lines go first, so a second call in one test does not append to the first answer.
    lines.clear();
    ComposeVanaMail(tank, input, [this](const std::string& line) { lines.push_back(line); });
  }

  // The first seven lines with the window's initial user id and password.
  static std::vector<std::string> Head(std::string_view mailbox = ServiceMailbox(),
                                       const std::string& user = "<USERID>",
                                       const std::string& password = "<HESLO>") {
    // The defaults are the same user id and password as those of Vana(), so Head() matches an
    // answer composed from Vana() with nothing changed.
    return {std::string(mailbox), "ULOHA", kArrows, user, password, "KONTROLA", "VANA1"};
  }

  static TMailInput Vana(std::string_view user = "<USERID>",
                         std::string_view password = "<HESLO>") {
    // The mailbox and the separator stay at TMailInput's own defaults. The tests expect these to
    // give ServiceMailbox() as the first line and a full stop in the numbers.
    TMailInput input;
    input.userId = user;
    input.password = password;
    return input;
  }

  std::vector<std::string> lines;
};

// The third line, counted out of the answer itself rather than compared with kArrows.
TEST_F(ComposeVanaMailTest, ThirdLineIsTwentyOneArrowsOfThreeCharacters) {
  auto tank = DefaultTank();
  Compose(*tank, Vana());
  // A fatal check, because indexing the vector past its end would be undefined. The same guard
  // stands before the other indexed reads.
  ASSERT_EQ(lines.size(), 18U);
  const std::string& arrows = lines[2];
  // Twenty-one arrows of three characters make 63. With the length settled, the loop can cut the
  // line in threes without a short piece at the end.
  ASSERT_EQ(arrows.size(), 63U);
  for (std::size_t k = 0; k < arrows.size(); k += 3) {
    EXPECT_EQ(arrows.substr(k, 3), "*=>") << "arrow " << k / 3 + 1;
  }
}

TEST_F(ComposeVanaMailTest, VanaPageGivesTheEighteenLinesWithTheInitialCredentials) {
  auto tank = DefaultTank();
  const std::int32_t microvolts[10] = {8000000, 10000000,   -1234567,  250,    1,
                                       0,       2147483647, INT32_MIN, 999999, 123456789};
  for (int i = 0; i < 10; ++i) tank->Vana[kProbeCell[i][0]][kProbeCell[i][1]].Value = microvolts[i];
  // Both neighbours are non-zero, so a field taken from one of them alone would show. The
  // difference is 1500000 - 500000 = 1000000 microvolts, which is 1 V over 0.046 m.
  tank->Vana[98][99].Value = 1500000;
  tank->Vana[100][99].Value = 500000;

  Compose(*tank, Vana());

  std::vector<std::string> expected = Head();
  expected.insert(expected.end(),
                  {"8.00000000000000E+000", "1.00000000000000E+001", "-1.23456700000000E+000",
                   "2.50000000000000E-004", "1.00000000000000E-006", "0.00000000000000E+000",
                   "2.14748364700000E+003", "-2.14748364800000E+003", "9.99999000000000E-001",
                   "1.23456789000000E+002", "2.17391304347826E+001"});
  EXPECT_THAT(lines, ElementsAreArray(expected));
  // Head() takes its mailbox from the same function as the answer, so the comparison above would
  // also pass with an empty one.
  EXPECT_FALSE(ServiceMailbox().empty());
}

TEST_F(ComposeVanaMailTest, GivenMailboxAndEmptyFieldsGiveTheirLinesAsTheyAre) {
  auto tank = DefaultTank();
  // An empty user id or password still takes up its line. Leaving it out would move all the later
  // lines up by one.
  TMailInput input = Vana("", "");
  input.mailbox = "vana1@service.example";
  Compose(*tank, input);
  ASSERT_EQ(lines.size(), 18U);
  const std::vector<std::string> head(lines.begin(), lines.begin() + 7);
  EXPECT_THAT(head, ElementsAreArray(Head("vana1@service.example", "", "")));
}

TEST_F(ComposeVanaMailTest, FieldsAreCopiedExactlyAsTyped) {
  auto tank = DefaultTank();
  // Outer blanks, a backslash and a percent sign would reveal trimming, escaping or use as a
  // format string.
  Compose(*tank, Vana("  jan.novak ", "p@ss word\\%d"));
  ASSERT_EQ(lines.size(), 18U);
  EXPECT_EQ(lines[3], "  jan.novak ");
  EXPECT_EQ(lines[4], "p@ss word\\%d");
}

TEST_F(ComposeVanaMailTest, RightAfterASetUpAProbeOnAnElectrodeGivesItsPotential) {
  auto tank = DefaultTank();
  tank->Probe[11] = {2.829_x, 1.564_x};  // the centre of electrode 2
  // The conversion is checked first, so a failure here points at ToCell and not at the mail: 2.829
  // × 200 / 4.6 = 123 and 1.564 × 200 / 4.6 = 68.
  ASSERT_EQ(tank::ToCell(2.829_x, 4.6_x), 123);
  ASSERT_EQ(tank::ToCell(1.564_x, 4.6_x), 68);
  Compose(*tank, Vana());
  ASSERT_EQ(lines.size(), 18U);
  // Probe p is found at lines[p - 3], so probe 11 is at index 8 and reads its electrode's 1 V. The
  // other probes and the field line are still zero because no relaxation has run.
  for (int line = 7; line < 18; ++line) {
    EXPECT_EQ(lines[line], line == 8 ? "1.00000000000000E+000" : "0.00000000000000E+000")
        << "line " << line + 1;
  }
}

TEST_F(ComposeVanaMailTest, CommaSeparatorGoesIntoEveryNumber) {
  auto tank = DefaultTank();
  tank->Vana[11][33].Value = 8000000;
  tank->Vana[98][99].Value = -1000000;
  TMailInput input = Vana();
  // The separator travels in the input and has to reach the probe lines and the field line alike,
  // so both kinds are checked below.
  input.separator = std::string(1, ',');
  Compose(*tank, input);
  ASSERT_EQ(lines.size(), 18U);
  EXPECT_EQ(lines[7], "8,00000000000000E+000");
  EXPECT_EQ(lines[8], "0,00000000000000E+000");
  EXPECT_EQ(lines[17], "-2,17391304347826E+001");
}

TEST_F(ComposeVanaMailTest, ProbeHalfwayBetweenTwoCellsUsesTheEvenOne) {
  auto tank = DefaultTank();
  tank->TankSide = 200;  // a metre is a cell
  // 12.5 is exactly halfway and rounds to the even cell 12, which holds 5 V. Rounding halves
  // upward would read cell 13 and give 7 V.
  tank->Probe[10] = {12.5_x, 33};
  tank->Vana[12][33].Value = 5000000;
  tank->Vana[13][33].Value = 7000000;
  Compose(*tank, Vana());
  ASSERT_EQ(lines.size(), 18U);
  EXPECT_EQ(lines[7], "5.00000000000000E+000");
}

TEST_F(ComposeVanaMailTest, ProbeOnTheFarWallIsInside) {
  auto tank = DefaultTank();
  // 4.6 m on a 4.6 m side is cell 200. The grid runs from 0 to 200 inclusive, so the last index is
  // still a valid cell.
  tank->Probe[19] = {4.6_x, 4.6_x};
  Compose(*tank, Vana());
  ASSERT_EQ(lines.size(), 18U);
  EXPECT_EQ(lines[16], "0.00000000000000E+000");
}

// --- the field line -----------------------------------------------------------------------------

struct FieldRow {
  std::int32_t left;   // Vana[98][99]
  std::int32_t right;  // Vana[100][99]
  const char* line;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class FieldLineTest : public ComposeVanaMailTest, public ::testing::WithParamInterface<FieldRow> {};

TEST_P(FieldLineTest, IsTheCentralDifferenceAlongX) {
  const FieldRow& row = GetParam();
  auto tank = DefaultTank();
  // The line is the left cell minus the right one, divided by their distance. It is therefore
  // positive where the potential falls toward larger X.
  tank->Vana[98][99].Value = row.left;
  tank->Vana[100][99].Value = row.right;
  tank->Vana[99][99].Value = 123456;  // the cell itself plays no part
  Compose(*tank, Vana());
  ASSERT_EQ(lines.size(), 18U);
  EXPECT_EQ(lines[17], row.line);
}

// In the last row INT32_MIN - 1 wraps to 2147483647 before the conversion to volts. Its text is
// therefore that of the largest difference, 2147.483647 / 0.046; a wider subtraction would give a
// negative field.
INSTANTIATE_TEST_SUITE_P(
    Differences, FieldLineTest,
    ::testing::Values(
        FieldRow{1000000, 0, "2.17391304347826E+001", "potential falling toward larger X"},
        FieldRow{0, 1000000, "-2.17391304347826E+001", "potential rising toward larger X"},
        FieldRow{5000000, 5000000, "0.00000000000000E+000", "no difference"},
        FieldRow{INT32_MIN, 1, "4.66844271086957E+004",
                 "the difference wraps in 32 bits to the largest value"}),
    RowName{});

// --- the kinds not built yet ---------------------------------------------------------------------

// One line of thirty characters, five dashes each side (the pages' own labels have six at the
// end). Which page gets it is the window's choice, tested with the window.
TEST(ComposeUnderConstructionMail, WritesTheOnePlaceholderLine) {
  std::vector<std::string> lines;
  ComposeUnderConstructionMail([&](const std::string& line) { lines.push_back(line); });
  EXPECT_THAT(lines, ElementsAreArray({"----- Under construction -----"}));
  // EXPECT_THAT does not stop the test on a mismatch, so this fatal check guards the read of
  // lines[0].
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_EQ(lines[0].size(), 30U);
}

// A line sink may do arithmetic of its own: what it raises does not stay behind.
TEST(ComposeUnderConstructionMail, LeavesNoFlagOfTheLineSinkBehind) {
  ComposeUnderConstructionMail([](const std::string&) {
    // One divided by zero raises a floating-point flag inside the callback. The composer has to
    // return with the flags down, or a later look at them would blame other arithmetic.
    Extended quotient = 1 / tank::Opaque(Extended(0));
    tank::Settle(quotient);
  });
  EXPECT_FALSE(tank::FloatFlagsRaised());
}

// --- faults ------------------------------------------------------------------------------------

struct SideZeroRow {
  Extended probe10x;
  TFault::TKind kind;
  const char* text;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class SideZeroMailTest : public ComposeVanaMailTest,
                         public ::testing::WithParamInterface<SideZeroRow> {};

TEST_P(SideZeroMailTest, WritesSevenLinesThenFaults) {
  const SideZeroRow& row = GetParam();
  // No set-up follows, so the side is still 0 and the first conversion of a probe to a cell
  // divides by it.
  auto tank = MakeTank();
  // The first probe's x decides the kind of fault: 0 / 0 is an invalid operation, while a non-zero
  // value over 0 is a division by zero.
  tank->Probe[10].x = row.probe10x;
  try {
    Compose(*tank, Vana());
    // Without this a composer that returned normally would go unnoticed.
    FAIL() << "no fault";
  } catch (const TFault& fault) {
    EXPECT_EQ(fault.Kind(), row.kind);
    EXPECT_STREQ(fault.what(), row.text);
  }
  // The head needs no tank values, so it is complete before the first probe faults. The flags must
  // also be down again once the fault has been thrown.
  EXPECT_THAT(lines, ElementsAreArray(Head()));
  EXPECT_FALSE(tank::FloatFlagsRaised());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SideZeroMailTest,
    ::testing::Values(SideZeroRow{0, TFault::TKind::Invalid, "Invalid floating point operation",
                                  "side 0 before any set-up is zero by zero"},
                      SideZeroRow{0.253_x, TFault::TKind::DivisionByZero,
                                  "Floating point division by zero",
                                  "side 0 with a probe off the origin divides by zero"}),
    RowName{});

struct OutsideRow {
  // The number from 10 to 19 picks the probe to move and also tells how many probe lines come
  // before the fault.
  int probe;
  Extended x;
  Extended y;
  const char* text;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class ProbeOutsideMailTest : public ComposeVanaMailTest,
                             public ::testing::WithParamInterface<OutsideRow> {};

// The lines of the probes before it are written; the outside probe's line and everything after
// it are not, and no cell outside the grid is read.
TEST_P(ProbeOutsideMailTest, StopsAtItsLine) {
  const OutsideRow& row = GetParam();
  auto tank = DefaultTank();
  tank->Probe[row.probe] = {row.x, row.y};
  try {
    Compose(*tank, Vana());
    FAIL() << "no fault";
  } catch (const TFault& fault) {
    EXPECT_EQ(fault.Kind(), TFault::TKind::ProbeOutside);
    EXPECT_STREQ(fault.what(), row.text);
  }
  std::vector<std::string> expected = Head();
  // The tank has not been relaxed, so the earlier probes read zero. For probe 13 the answer stops
  // after 7 + 3 = 10 lines, and for probe 10 after the head.
  for (int p = 10; p < row.probe; ++p) expected.emplace_back("0.00000000000000E+000");
  EXPECT_THAT(lines, ElementsAreArray(expected));
}

// The cell index is the coordinate × 200 / 4.6, rounded. 4.62 m gives 200.87 and so cell 201, one
// past the last; -0.02 m gives -0.87 and so cell -1.
INSTANTIATE_TEST_SUITE_P(
    Probes, ProbeOutsideMailTest,
    ::testing::Values(OutsideRow{13, 5.0_x, 4.324_x, "Probe point 13 lies outside the tank",
                                 "a probe right of the tank"},
                      OutsideRow{10, 0.253_x, -0.1_x, "Probe point 10 lies outside the tank",
                                 "a probe above the tank"},
                      OutsideRow{19, 4.62_x, 2.231_x, "Probe point 19 lies outside the tank",
                                 "a probe whose cell rounds to 201"},
                      OutsideRow{15, -0.02_x, 1.472_x, "Probe point 15 lies outside the tank",
                                 "a probe whose cell rounds to minus 1"},
                      OutsideRow{12, 98784247923.0_x, 0.851_x,
                                 "Probe point 12 lies outside the tank",
                                 "a probe so far away that its cell's low 32 bits are 5"}),
    RowName{});

TEST_F(ComposeVanaMailTest, ProbeJustBeforeTheNearWallRoundsIntoCellZero) {
  auto tank = DefaultTank();
  tank->Probe[10] = {-0.01_x, 0.759_x};  // -0.43 cells
  // The range is tested on the rounded cell and not on the coordinate. This probe lies slightly
  // outside the wall, yet it rounds to cell 0 and gets a full answer.
  Compose(*tank, Vana());
  EXPECT_EQ(lines.size(), 18U);
}

// --- the default sheet's probe cells ------------------------------------------------------------

struct ProbeCellRow {
  int probe;
  int X;
  int Y;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class DefaultProbeCellTest : public ::testing::TestWithParam<ProbeCellRow> {};

TEST_P(DefaultProbeCellTest, LiesOnTheListedCell) {
  const ProbeCellRow& row = GetParam();
  auto tank = MakeTank();
  // Applying the sheet is enough here: only the side and the probe coordinates are read, not the
  // potentials.
  tank::ApplySheet(*tank, tank::DefaultSheet());
  EXPECT_EQ(tank::ToCell(tank->Probe[row.probe].x, tank->TankSide), row.X);
  EXPECT_EQ(tank::ToCell(tank->Probe[row.probe].y, tank->TankSide), row.Y);
}

// These pairs are the same as in kProbeCell, which other tests use to place their values. If the
// default sheet's probes move, both lists have to follow.
INSTANTIATE_TEST_SUITE_P(
    DefaultSheet, DefaultProbeCellTest,
    ::testing::Values(ProbeCellRow{10, 11, 33, "probe 10"}, ProbeCellRow{11, 32, 10, "probe 11"},
                      ProbeCellRow{12, 49, 37, "probe 12"}, ProbeCellRow{13, 63, 188, "probe 13"},
                      ProbeCellRow{14, 94, 155, "probe 14"}, ProbeCellRow{15, 109, 64, "probe 15"},
                      ProbeCellRow{16, 132, 51, "probe 16"}, ProbeCellRow{17, 145, 190, "probe 17"},
                      ProbeCellRow{18, 170, 138, "probe 18"},
                      ProbeCellRow{19, 195, 97, "probe 19"}),
    RowName{});

// Each probe's line reads its own cell: a distinct value in every probe cell shows the order.
TEST_F(ComposeVanaMailTest, ProbeLinesFollowTheProbeNumbers) {
  auto tank = DefaultTank();
  for (int i = 0; i < 10; ++i)
    tank->Vana[kProbeCell[i][0]][kProbeCell[i][1]].Value = (i + 1) * 100000;
  Compose(*tank, Vana());
  ASSERT_EQ(lines.size(), 18U);
  for (int i = 0; i < 10; ++i) {
    // The values go from 0.1 V in steps of 0.1 V. The first nine need exponent -001, and the tenth
    // is exactly 1 V and moves to +000.
    const std::string expected =
        i < 9 ? std::to_string(i + 1) + ".00000000000000E-001" : "1.00000000000000E+000";
    EXPECT_EQ(lines[7 + i], expected) << "probe " << 10 + i;
  }
}

// The default job the window's way: "ReSet", 100 presses of "Iterating" with the count 300, then
// "Make e-mail". The headless solver's end-to-end case holds its batched road to the same file.
TEST_F(ComposeVanaMailTest, DefaultJobRunByRunGivesTheKnownAnswer) {
  std::ifstream file(QUELLOR_DEFAULT_JOB_ANSWER);
  ASSERT_TRUE(file) << QUELLOR_DEFAULT_JOB_ANSWER;
  std::vector<std::string> expected;
  for (std::string line; std::getline(file, line);) expected.push_back(line);
  ASSERT_EQ(expected.size(), 18U);

  auto tank = MakeTank();
  tank::TSurface surface;
  tank::SetUpTank(*tank, surface, tank::DefaultSheet());
  // Starting at -1 keeps the check for 0 below from passing unless a run has returned it.
  std::int32_t maxDelta = -1;
  // Each run continues on the same tank and surface, so the iterations add up to 100 × 300 =
  // 30000. Only the last run's largest change is kept.
  for (int run = 0; run < 100; ++run) maxDelta = tank::RunRelaxation(*tank, surface, 300, nullptr);
  EXPECT_EQ(tank->IterTotal, 30000);
  EXPECT_EQ(maxDelta, 0) << "the field has settled";
  TMailInput input = Vana();
  // The mailbox is taken from the file, so this test does not depend on the built-in address. The
  // user id and password lines of the file must still match the defaults of Vana().
  input.mailbox = expected[0];
  Compose(*tank, input);
  EXPECT_THAT(lines, ElementsAreArray(expected));
}

}  // namespace
}  // namespace message
