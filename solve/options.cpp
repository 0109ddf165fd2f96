#include "options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>

#include "line_reader.h"
#include "solve_error.h"

namespace solve {
namespace {

constexpr const char* kVersionText = "Quellor 2000 ver 0.150";

constexpr const char* kDescription =
    "Solves a VANA 1 tank without a window: one set-up from the sheet, R runs of the count, then "
    "the answer as \"Make e-mail\" on the \"VANA 1\" page composes it.";

std::string Footer() {
  return "SHEET is a file of sheet lines (\"-\" for standard input; a trailing CR on a line is "
         "dropped, and a line is read up to its first " +
         std::to_string(TLineReader::kMaxLineBytes) +
         " bytes); without it the default sheet.\n"
         "Standard output: the answer lines. Standard error: the last run's two labels, a "
         "progress bar when it is a terminal, and any error.\n"
         "--picture and --grid are written only when the whole job succeeds; an existing file "
         "is replaced at once or not at all.\n"
         "Exit status: 0 success, 2 usage error or unreadable/unwritable file, 3 a floating point "
         "fault or a probe outside the tank (the answer lines before it are kept).";
}

// Decimal digits of 0..kMaxRuns. CLI11's own integer reading would take "010" as octal 8.
std::string CheckRuns(const std::string& text) {
  const bool digits =
      !text.empty() && text.size() <= 7 &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  std::int32_t runs = 0;
  if (digits) std::from_chars(text.data(), text.data() + text.size(), runs);
  if (digits && runs <= kMaxRuns) return {};
  return "expects a whole number from 0 to " + std::to_string(kMaxRuns) + ", not '" + text + "'";
}

// Each of these texts becomes one line of the answer.
std::string CheckOneLine(const std::string& text) {
  return text.find_first_of("\r\n") == std::string::npos ? std::string()
                                                         : "the text must not contain a line break";
}

}  // namespace

TParsed ParseOptions(std::span<const char* const> args) {
  TOptions options;
  std::string runsText = std::to_string(options.runs);
  std::string kernelName = "fast";
  bool solveFlag = false;

  CLI::App app(kDescription, "quellor --solve");
  app.footer(Footer());
  app.set_version_flag("--version", kVersionText, "Show the version and exit");
  app.set_help_flag("--help", "Show this help and exit");

  app.add_flag("--solve", solveFlag, "Run the headless solver")->group("");
  app.add_option("SHEET", options.sheetPath, "File of sheet lines, \"-\" for standard input")
      ->type_name("");
  app.add_option("--runs", runsText, "Number of runs (default 100)")
      ->type_name("R")
      ->check(CLI::Validator(CheckRuns, "0.." + std::to_string(kMaxRuns), "RUNS"));
  app.add_option("--count", options.count, "Count text of each run (default \"300\")")
      ->type_name("TEXT");
  app.add_option("--user", options.userId, "User id (default \"<USERID>\")")
      ->type_name("TEXT")
      ->check(CLI::Validator(CheckOneLine, "", "ONE LINE"));
  app.add_option("--password-file", options.passwordFile,
                 "File whose first line is the password, \"-\" for standard input (default "
                 "\"<HESLO>\")")
      ->type_name("FILE");
  app.add_option("--mailbox", options.mailbox, "Mailbox of the answer's first line")
      ->type_name("ADDR")
      ->check(CLI::Validator(CheckOneLine, "", "ONE LINE"));
  app.add_option("--picture", options.picturePath, "Write the picture after the last run (PNG)")
      ->type_name("FILE.png");
  app.add_option("--grid", options.gridPath, "Write the potentials after the last run (CSV)")
      ->type_name("FILE.csv");
  app.add_flag("--settle", options.settle,
               "Stop after the first run whose largest change is 0 (at most R runs)");
  app.add_option("--kernel", kernelName, "Relaxation kernel")
      ->check(CLI::IsMember({"plain", "fast"}))
      ->group("");

  try {
    app.parse(static_cast<int>(args.size()), args.data());
  } catch (const CLI::CallForHelp&) {
    return {std::nullopt, kExitSuccess, app.help()};
  } catch (const CLI::CallForVersion& version) {
    return {std::nullopt, kExitSuccess, std::string(version.what()) + "\n"};
  } catch (const CLI::ParseError& error) {
    return {std::nullopt, kExitUsage, error.what()};
  }

  if (options.sheetPath == "-" && options.passwordFile == "-") {
    return {std::nullopt, kExitUsage,
            "the sheet and the password file cannot both be standard input"};
  }
  std::from_chars(runsText.data(), runsText.data() + runsText.size(), options.runs);
  options.kernel = kernelName == "plain" ? tank::TKernel::Plain : tank::TKernel::Fast;
  return {options, kExitSuccess, {}};
}

}  // namespace solve
