// The solver's command line: what it accepts, what it refuses with status 2, help and version.
#include "options.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "quellor_version.h"
#include "result_mail.h"
#include "solve_error.h"

namespace solve {
namespace {

// Puts the program name and --solve in front, so that the tables below list just what the user
// types after them.
TParsed Parse(std::vector<const char*> args) {
  args.insert(args.begin(), {"quellor", "--solve"});
  return ParseOptions(args);
}

// Applies one change to default options, so that a row states just the fields that differ from the
// defaults. The parameter is a plain function pointer: a lambda passed here cannot capture
// anything.
TOptions With(void (*change)(TOptions&)) {
  TOptions options;
  change(options);
  return options;
}

// Compares field by field, so that a failure names the field as well as the row. A field added to
// TOptions goes unchecked until it gets a line here.
void ExpectSame(const TOptions& actual, const TOptions& expected, const char* shows) {
  EXPECT_EQ(actual.sheetPath, expected.sheetPath) << shows;
  EXPECT_EQ(actual.runs, expected.runs) << shows;
  EXPECT_EQ(actual.count, expected.count) << shows;
  EXPECT_EQ(actual.userId, expected.userId) << shows;
  EXPECT_EQ(actual.passwordFile, expected.passwordFile) << shows;
  EXPECT_EQ(actual.mailbox, expected.mailbox) << shows;
  EXPECT_EQ(actual.picturePath, expected.picturePath) << shows;
  EXPECT_EQ(actual.gridPath, expected.gridPath) << shows;
  EXPECT_EQ(actual.settle, expected.settle) << shows;
  EXPECT_EQ(actual.progress, expected.progress) << shows;
  EXPECT_EQ(actual.quiet, expected.quiet) << shows;
  EXPECT_EQ(actual.kernel, expected.kernel) << shows;
  EXPECT_EQ(actual.simdTarget, expected.simdTarget) << shows;
}

// The expected value is a whole TOptions, not just the field under test, so an option that also
// disturbs another compared field fails its row.
struct TAccepted {
  std::vector<const char*> args;
  TOptions expected;
  const char* shows;
};

// Some rows tell apart readings that are easily confused: "010" must give 10 and not the octal 8,
// and "-5" after --count must be taken as its value and not as an option. The picture rows fix
// when .png is added: "out/tank" gains it, while "TANK.PNG", "." and "/" stay as typed.
const TAccepted kAccepted[] = {
    {{}, TOptions{}, "defaults: default sheet, 100 runs of \"300\", <USERID>, fast kernel"},
    {{"-"}, With([](TOptions& o) { o.sheetPath = "-"; }), "a lone - names standard input"},
    {{"in.txt", "--runs", "0"},
     With([](TOptions& o) {
       o.sheetPath = "in.txt";
       o.runs = 0;
     }),
     "no run at all is allowed"},
    {{"--runs", "1000000"}, With([](TOptions& o) { o.runs = 1000000; }), "the largest run count"},
    {{"--runs", "010"}, With([](TOptions& o) { o.runs = 10; }), "leading zeros are decimal"},
    {{"--count", "-5"},
     With([](TOptions& o) { o.count = "-5"; }),
     "a count text that looks like an option is still the count"},
    {{"--count=  12x"},
     With([](TOptions& o) { o.count = "  12x"; }),
     "the count text is kept as typed, for the count conversion"},
    {{"--user", "jan", "--password-file", "pw", "--mailbox", "m@x"},
     With([](TOptions& o) {
       o.userId = "jan";
       o.passwordFile = "pw";
       o.mailbox = "m@x";
     }),
     "user, password file and mailbox"},
    {{"--picture", "p.png", "--grid", "g.csv", "--settle"},
     With([](TOptions& o) {
       o.picturePath = "p.png";
       o.gridPath = "g.csv";
       o.settle = true;
     }),
     "outputs and settling"},
    {{"--kernel", "plain"},
     With([](TOptions& o) { o.kernel = tank::TKernel::Plain; }),
     "the hidden kernel choice"},
    {{"--picture", "out/tank"},
     With([](TOptions& o) { o.picturePath = "out/tank.png"; }),
     "a picture name without a suffix gets .png"},
    {{"--picture", "TANK.PNG"},
     With([](TOptions& o) { o.picturePath = "TANK.PNG"; }),
     "a picture name in capitals stays"},
    {{"--picture", "."},
     With([](TOptions& o) { o.picturePath = "."; }),
     "a folder keeps its name, for the write to refuse"},
    {{"--picture", "/"}, With([](TOptions& o) { o.picturePath = "/"; }), "the root folder too"},
    {{"--grid", "g"}, With([](TOptions& o) { o.gridPath = "g"; }), "the grid's name is as given"},
};

TEST(OptionsTest, AcceptsTheseCommandLines) {
  for (const TAccepted& row : kAccepted) {
    const TParsed parsed = Parse(row.args);
    // This has to be an ASSERT, because the next line dereferences the options. It ends the test
    // at the first refused row, whereas a differing field lets the later rows run.
    ASSERT_TRUE(parsed.options.has_value()) << row.shows << ": " << parsed.text;
    ExpectSame(*parsed.options, row.expected, row.shows);
  }
}

// The reason is matched as a substring, so a row can pin down the telling part of a message and
// leave the rest of its wording free.
struct TRefused {
  std::vector<const char*> args;
  std::string reason;  // a part of the message
  const char* shows;
};

// The --runs rows close in on the range from outside: 1000000 is accepted above, 1000001 is
// refused here, and the twenty-digit number must not wrap around into the range. --password must
// not pass as a shortened --password-file.
const TRefused kRefused[] = {
    {{"--runs", "-1"}, "--runs: expects a whole number from 0 to 1000000, not '-1'", "negative"},
    {{"--runs", "abc"}, "not 'abc'", "not a number"},
    {{"--runs", "1000001"}, "not '1000001'", "just beyond the largest"},
    {{"--runs", "99999999999999999999"}, "not '99999999999999999999'", "beyond 64 bits"},
    {{"--runs", "+5"}, "not '+5'", "no sign"},
    {{"--runs", "0x10"}, "not '0x10'", "no hexadecimal"},
    {{"--runs", "1e3"}, "not '1e3'", "no exponent"},
    {{"--runs="}, "--runs", "empty"},
    {{"--runs"}, "--runs", "the value missing"},
    {{"--bogus"}, "--bogus", "an unknown option"},
    {{"a.txt", "b.txt"}, "b.txt", "two sheets"},
    {{"--user", "a\nb"}, "line break", "a user id of two lines would split the answer's line"},
    {{"--mailbox", "m\r"}, "line break", "a mailbox with a CR"},
    {{"--kernel", "slow"}, "slow", "an unknown kernel"},
    {{"--simd", "avx9"},
     "--simd avx9: not a SIMD target that this machine runs; it runs ",
     "an unknown target"},
    {{"--simd", "AVX2"}, "--simd AVX2: not a SIMD target", "targets are named in lower case"},
    {{"--simd", ""}, "--simd : not a SIMD target", "an empty target"},
    {{"--password", "secret"}, "--password", "no password on the command line"},
    {{"-", "--password-file", "-"}, "cannot both be standard input", "one standard input"},
    {{"--picture", "tank.jpg"},
     "--picture: the picture is written as PNG: 'tank.jpg' ends in '.jpg'; give a name that ends "
     "in '.png', or no suffix",
     "a picture name that says JPEG"},
    {{"--picture", "run.2/tank.v2"}, "'run.2/tank.v2' ends in '.v2'", "an unknown suffix"},
    {{"--picture", "a\nb.x"}, "'a\\nb.x' ends in '.x'", "the name's control characters escaped"},
};

TEST(OptionsTest, RefusesTheseWithStatus2) {
  for (const TRefused& row : kRefused) {
    const TParsed parsed = Parse(row.args);
    // Refusal shows in three places: no options, the usage status and the text. These are EXPECTs,
    // so one wrong row does not hide the rows after it.
    EXPECT_FALSE(parsed.options.has_value()) << row.shows;
    EXPECT_EQ(parsed.status, kExitUsage) << row.shows;
    EXPECT_NE(parsed.text.find(row.reason), std::string::npos)
        << row.shows << ": '" << parsed.text << "'";
  }
}

TEST(OptionsTest, SimdTakesEveryTargetThisMachineRunsByItsLowerCaseName) {
  // The targets depend on the machine, so they are asked for instead of listed in a table. Each
  // goes to its option name and back through the parser, and must return as the same number.
  for (const std::int64_t target : tank::fast::Targets()) {
    const std::string name = tank::fast::TargetOptionName(target);
    // Parse gets a bare pointer into name, which must therefore outlive the call.
    const TParsed parsed = Parse({"--simd", name.c_str()});
    ASSERT_TRUE(parsed.options.has_value()) << name << ": " << parsed.text;
    EXPECT_EQ(parsed.options->simdTarget, target) << name;
  }
}

TEST(OptionsTest, HelpListsTheOptionsButNotTheHiddenKernel) {
  const TParsed parsed = Parse({"--help"});
  // Help is no failure, yet there is nothing to solve: the options stay empty as in a refusal, and
  // the status alone tells the two apart.
  EXPECT_FALSE(parsed.options.has_value());
  EXPECT_EQ(parsed.status, kExitSuccess);
  EXPECT_NE(parsed.text.find("quellor --solve [OPTIONS] [SHEET]"), std::string::npos)
      << parsed.text;
  EXPECT_NE(parsed.text.find("--password-file FILE"), std::string::npos) << parsed.text;
  EXPECT_NE(parsed.text.find("--no-progress"), std::string::npos) << parsed.text;
  EXPECT_NE(parsed.text.find("--simd TARGET"), std::string::npos) << parsed.text;
  // Hidden means unlisted, not refused: the accepted command lines above include --kernel plain.
  EXPECT_EQ(parsed.text.find("--kernel"), std::string::npos) << parsed.text;
}

TEST(OptionsTest, HelpLinesFitIn80Columns) {
  std::istringstream lines(Parse({"--help"}).text);
  // The size counts bytes, so a character outside ASCII in the help would count as more than one
  // column.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80U) << line;
}

TEST(OptionsTest, VersionIsTheProgramNameAndNumberThenCopyrightAndLicence) {
  const TParsed parsed = Parse({"--version"});
  EXPECT_FALSE(parsed.options.has_value());
  EXPECT_EQ(parsed.status, kExitSuccess);
  EXPECT_EQ(parsed.text, VersionText());
  // The literal and the macro are joined at compile time, so QUELLOR_VERSION has to be a string
  // literal. Comparing the whole first line also catches anything added after the number.
  EXPECT_EQ(parsed.text.substr(0, parsed.text.find('\n')), "quellor " QUELLOR_VERSION);
  EXPECT_NE(parsed.text.find("\nCopyright (C) "), std::string::npos);
  EXPECT_NE(parsed.text.find("\nLicense MIT"), std::string::npos);
}

// Parse without --solve: the command line that opens the window unless it asks for help or version
// or is refused.
TParsed ParseWithoutSolve(std::vector<const char*> args) {
  args.insert(args.begin(), "quellor");
  return ParseOptions(args);
}

// Status and reason count just where window is false; the rows that open the window fill them with
// 0 and an empty text.
struct TWindowLine {
  std::vector<const char*> args;
  bool window;         // the window opens
  int status;          // otherwise: this status
  std::string reason;  // and a part of the text
  const char* shows;
};

// The --runs row has a form that the solver's table accepts, so its refusal comes from the missing
// --solve and not from the value. The last row adds --mailbox, which the window does take, to show
// that it does not let --runs through.
const TWindowLine kWindowLines[] = {
    {{}, true, 0, "", "no arguments open the window"},
    {{"--help"}, false, kExitSuccess, "Usage: quellor", "help at the top level"},
    {{"-h"}, false, kExitSuccess, "Usage: quellor", "the short help"},
    {{"--version"}, false, kExitSuccess, "quellor " QUELLOR_VERSION "\n", "version at the top"},
    {{"--bogus"}, false, kExitUsage, "--bogus", "an unknown option is refused, not ignored"},
    {{"tank.txt"}, false, kExitUsage, "unexpected argument 'tank.txt'", "a stray argument"},
    {{"--runs", "5"}, false, kExitUsage, "--runs is an option of --solve", "a solver option"},
    {{"--quiet"}, false, kExitUsage, "--quiet is an option of --solve", "a solver flag"},
    {{"-platform", "xcb"}, false, kExitUsage, "-platform", "toolkit options are not taken"},
    {{"a\x1b[2Jb"}, false, kExitUsage, "'a\\x1b[2Jb'", "control characters escaped"},
    {{"--mailbox", "m@x.test"}, true, 0, "", "the window takes the mailbox"},
    {{"--mailbox", "m\nx"}, false, kExitUsage, "line break", "the window's mailbox is one line"},
    {{"--mailbox"}, false, kExitUsage, "--mailbox", "the window's mailbox missing"},
    {{"--mailbox", "m@x.test", "--runs", "5"},
     false,
     kExitUsage,
     "--runs is an option of --solve",
     "the mailbox makes no solver option right without --solve"},
};

TEST(OptionsTest, WithoutSolveOnlyTheWindowHelpAndVersion) {
  for (const TWindowLine& row : kWindowLines) {
    const TParsed parsed = ParseWithoutSolve(row.args);
    EXPECT_EQ(parsed.window, row.window) << row.shows;
    EXPECT_FALSE(parsed.options.has_value()) << row.shows;
    // An opened window has no status or message to compare.
    if (row.window) continue;
    EXPECT_EQ(parsed.status, row.status) << row.shows;
    EXPECT_NE(parsed.text.find(row.reason), std::string::npos)
        << row.shows << ": '" << parsed.text << "'";
    // Help and version rows end with success, so the hint is checked for usage errors alone.
    if (row.status == kExitUsage) {
      EXPECT_EQ(parsed.hint, "Run 'quellor --help' for the options.");
    }
  }
}

// The optional keeps two cases apart: nullopt when --mailbox is not given, and an empty string
// when it is given with an empty value.
struct TWindowMailbox {
  std::vector<const char*> args;
  std::optional<std::string> mailbox;
  const char* shows;
};

const TWindowMailbox kWindowMailboxes[] = {
    {{}, std::nullopt, "none given: the build's"},
    {{"--mailbox", "vana1@service.test"}, "vana1@service.test", "the given address"},
    {{"--mailbox=vana1@service.test"}, "vana1@service.test", "the address after ="},
    {{"--mailbox", ""}, "", "an empty address is the user's choice"},
};

TEST(OptionsTest, TheWindowGetsTheGivenMailbox) {
  for (const TWindowMailbox& row : kWindowMailboxes) {
    const TParsed parsed = ParseWithoutSolve(row.args);
    EXPECT_TRUE(parsed.window) << row.shows;
    // Compares the optionals themselves, so an empty address reported as "not given" fails, and so
    // does the reverse.
    EXPECT_EQ(parsed.mailbox, row.mailbox) << row.shows;
  }
}

TEST(OptionsTest, HelpShowsTheBuiltInMailbox) {
  std::string help = ParseWithoutSolve({"--help"}).text;
  // CLI11 wraps the option's text; read it as one line.
  for (std::size_t at; (at = help.find("\n ")) != std::string::npos;) help.erase(at, 1);
  // With the line breaks gone, the indentation is left as runs of blanks. Erasing one blank of a
  // pair until no pair remains turns "a", a line break, three blanks and "b" into "a b".
  for (std::size_t at; (at = help.find("  ")) != std::string::npos;) help.erase(at, 1);
  // The address is taken from the build's own setting, so the test holds whichever mailbox is
  // built in.
  EXPECT_NE(help.find("(default " + std::string(message::ServiceMailbox()) + ")"),
            std::string::npos)
      << help;
}

TEST(OptionsTest, UsageErrorsUnderSolvePointToTheSolversHelp) {
  const TParsed parsed = Parse({"--bogus"});
  // The same wrong option without --solve points to plain --help, which is the window's; the hint
  // follows the mode the user asked for.
  EXPECT_EQ(parsed.hint, "Run 'quellor --solve --help' for the options.");
}

TEST(OptionsTest, NoProgressAndQuiet) {
  EXPECT_TRUE(Parse({}).options->progress);
  EXPECT_FALSE(Parse({"--no-progress"}).options->progress);
  // The two flags are not symmetric: --no-progress drops the bar and leaves quiet off, while
  // --quiet turns the progress off as well.
  EXPECT_FALSE(Parse({"--no-progress"}).options->quiet);
  EXPECT_TRUE(Parse({"-q"}).options->quiet);
  EXPECT_FALSE(Parse({"--quiet"}).options->progress) << "quiet draws no bar either";
}

}  // namespace
}  // namespace solve
