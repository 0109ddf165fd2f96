/*
 * Turns the argument list into one of three outcomes: open the window, run the solver with a
 * filled TOptions, or print a text and exit with a status. ParseOptions describes the options to
 * CLI11, which writes the values straight into TOptions and a few local variables and reports
 * help, version and errors by exceptions. Rules that join several options, or that depend on the
 * machine or the file system, are checked after the parse. The other functions lay out the help
 * text, check single values and build the error result.
 */
#include "options.h"

#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "fast/fast_relax.h"
#include "line_length.h"
#include "picture_name.h"
#include "quellor_version.h"
#include "result_mail.h"
#include "solve_error.h"

namespace solve {
namespace {

constexpr std::size_t kHelpWidth = 80;
constexpr std::size_t kNameColumn = 30;  // CLI11's column of the option descriptions

// Printed as it stands: Wrapped would shrink the runs of blanks that align the two descriptions.
constexpr const char* kUsage =
    "Usage: quellor                            open the window\n"
    "       quellor --solve [OPTIONS] [SHEET]  solve without a window\n";

constexpr const char* kDescription =
    "Quellor 2000 solves the VANA 1 electrolytic-tank assignment. With --solve it does so without "
    "a window: one set-up from the sheet, R runs of the count, then the answer as \"Make e-mail\" "
    "on the \"VANA 1\" page composes it.";

// Each "\n" here ends a paragraph, which Wrapped keeps; the breaks within a paragraph are made by
// make_help.
std::string Footer() {
  return "SHEET is a file of sheet lines (\"-\" for standard input; a trailing CR on a line is "
         "dropped, and a line is read up to its first " +
         std::to_string(tank::kSheetLineBytes) +
         " bytes); without it the default sheet, and where standard input is then a pipe or a "
         "file, a line on standard error says that it goes unread.\n"
         "Standard output: the answer lines. Standard error: the last run's two labels, a "
         "progress bar when it is a terminal, and any error.\n"
         "--picture and --grid are written only when the whole job succeeds; an existing file "
         "is replaced at once or not at all.\n"
         "Exit status: 0 success, 2 usage error or unreadable/unwritable file, 3 a floating point "
         "fault or a probe outside the tank (the answer lines before it are kept).";
}

// The examples of the manual page, word for word (the manual page's source says so too).
struct TExample {
  const char* what;
  // Never wrapped, since a break in the wrong place would change the command when it is pasted
  // into a shell; a command of several lines carries the shell's own backslash at the end of each
  // line but the last.
  std::vector<const char*> command;  // the lines of the command, as typed
};

const TExample kExamples[] = {
    {"Solve a sheet pasted into the terminal (end it with Control-D):", {"$ quellor --solve -"}},
    {"Solve the example sheet with 100 runs of 300, and write the picture and the grid:",
     {"$ quellor --solve /usr/share/doc/quellor/examples/default.sheet \\",
      "    --picture tank.png --grid tank.csv"}},
    {"Fill in the user id and the password, and keep only the answer:",
     {"$ quellor --solve /usr/share/doc/quellor/examples/default.sheet \\",
      "    --user novak --password-file pw.txt -q >answer.txt"}},
};

// Each line of `text` broken at blanks into lines of at most `width` characters (a longer word
// stays whole).
std::string Wrapped(std::string_view text, std::size_t width) {
  std::string out;
  std::size_t start = 0;
  // The pass at start == size() handles an empty text and the empty line after a closing "\n";
  // substr allows that position.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    // Reading by words drops leading blanks and makes one blank of several.
    std::istringstream words{std::string(text.substr(start, end - start))};
    std::string word;
    std::size_t column = 0;
    while (words >> word) {
      // The 1 is the blank before the word: at width 50, a word of 3 after column 46 just fits,
      // and after column 47 it moves to the next line. Testing column > 0 keeps an overlong word
      // from leaving an empty line before it.
      if (column > 0 && column + 1 + word.size() > width) {
        out += '\n';
        column = 0;
      }
      if (column > 0) {
        out += ' ';
        ++column;
      }
      out += word;
      column += word.size();
    }
    // Only a break that the text itself has is written, so the result gains none at its end and
    // the callers add their own.
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

std::string OptionText(std::string_view text) {
  // Leaves 80 - 30 = 50 characters, the room to the right of the option names.
  return Wrapped(text, kHelpWidth - kNameColumn);
}

// Each line of `text` with `indent` before it.
std::string Indented(std::string_view text, std::string_view indent) {
  std::string out;
  std::size_t start = 0;
  // Unlike in Wrapped, the loop stops at the end of the text, so a closing "\n" gives no further
  // line of bare indent. Every line put out ends in "\n", even where the text's last one does not.
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    out.append(indent).append(text.substr(start, end - start)) += '\n';
    start = end + 1;
  }
  return out;
}

// "Examples:", then each description wrapped and indented, its command indented further.
std::string ExamplesText() {
  constexpr std::string_view kWhatIndent = "  ";
  constexpr std::string_view kCommandIndent = "    ";
  std::string text = "Examples:\n";
  for (const TExample& example : kExamples) {
    // Wrapped to 78, so that the indent of 2 brings the longest line to 80 and not beyond.
    text += Indented(Wrapped(example.what, kHelpWidth - kWhatIndent.size()), kWhatIndent);
    for (const char* line : example.command) text.append(kCommandIndent).append(line) += '\n';
  }
  return text;
}

// The usage of both modes, the wrapped description, the options, the wrapped footer and the
// examples.
class THelpFormatter : public CLI::Formatter {
 public:
  std::string make_help(const CLI::App* app, std::string /*name*/,
                        CLI::AppFormatMode mode) const override {
    // Only the lists of arguments and options come from CLI11's own formatter; the text round them
    // is put together here, so the name passed in is not needed.
    std::string help = std::string(kUsage) + "\n" + Wrapped(app->get_description(), kHelpWidth) +
                       "\n" + make_positionals(app) + make_groups(app, mode) + "\n" +
                       Wrapped(app->get_footer(), kHelpWidth) + "\n\n" + ExamplesText() +
                       "\nSee quellor(1) for more.\n";
    // CLI11 ends each group with a blank line and begins the next with one: keep one.
    for (std::size_t at; (at = help.find("\n\n\n")) != std::string::npos;) help.erase(at, 1);
    // Each step removed one "\n" and searched again from the start, so longer runs have shrunk to
    // a single blank line as well.
    return help;
  }
};

// Decimal digits of 0..kMaxRuns. CLI11's own integer reading would take "010" as octal 8.
std::string CheckRuns(const std::string& text) {
  // Seven characters are enough for kMaxRuns, and the largest such number, 9999999, fits in 32
  // bits, so from_chars cannot overflow. "010" passes and is read as ten.
  const bool digits =
      !text.empty() && text.size() <= 7 &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  std::int32_t runs = 0;
  if (digits) std::from_chars(text.data(), text.data() + text.size(), runs);
  // To CLI11 an empty string from a check means that the value is accepted; any other text is the
  // reason for refusing it.
  if (digits && runs <= kMaxRuns) return {};
  return "expects a whole number from 0 to " + std::to_string(kMaxRuns) + ", not '" + text + "'";
}

// Each of these texts becomes one line of the answer.
std::string CheckOneLine(const std::string& text) {
  return text.find_first_of("\r\n") == std::string::npos ? std::string()
                                                         : "the text must not contain a line break";
}

bool Among(std::span<const char* const> args, std::string_view wanted) {
  // A null pointer is skipped first, since comparing a string_view with it would be undefined.
  return std::any_of(args.begin(), args.end(),
                     [&](const char* arg) { return arg != nullptr && wanted == arg; });
}

bool IsFolder(const std::string& path) {
  struct stat status {};
  // stat follows symbolic links, so a link to a folder counts as one; a path that does not exist
  // or cannot be examined does not.
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The SIMD targets this machine runs, best first, as --simd names them: "avx2, sse4, ssse3,
// emu128".
std::string TargetNames() {
  // Called on every parse, not just for the help, because the list is part of the description of
  // --simd.
  std::string names;
  for (const std::int64_t target : tank::fast::Targets()) {
    if (!names.empty()) names += ", ";
    names += tank::fast::TargetOptionName(target);
  }
  return names.empty() ? "none" : names;
}

// The reason may quote what the user typed, so it goes through PrintableText. `window` and
// `options` keep their empty defaults, which tells the caller that neither mode is to run.
TParsed UsageError(std::span<const char* const> args, const std::string& reason) {
  TParsed parsed;
  parsed.status = kExitUsage;
  parsed.text = PrintableText(reason);
  // Looks at the raw arguments, because the parse may have failed before it set the flag for
  // --solve.
  parsed.hint = Among(args, "--solve") ? "Run 'quellor --solve --help' for the options."
                                       : "Run 'quellor --help' for the options.";
  return parsed;
}

}  // namespace

std::string VersionText() {
  // QUELLOR_VERSION must be a string literal, as it is joined to its neighbours at compile time.
  return "quellor " QUELLOR_VERSION
         "\n"
         "Copyright (C) 2026 The Quellor 2000 developers\n"
         "License MIT: <https://opensource.org/licenses/MIT>\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

TParsed ParseOptions(std::span<const char* const> args) {
  TOptions options;
  // Kept as text so that CheckRuns sees the digits as typed. It starts from the default, so the
  // conversion at the end works the same without --runs.
  std::string runsText = std::to_string(options.runs);
  std::string kernelName = "fast";
  std::optional<std::string> simdName;
  bool solveFlag = false;
  bool noProgress = false;

  // CLI11 keeps references to the variables bound below, so they are declared before the parser
  // and outlive it.
  CLI::App app(kDescription, "quellor");
  app.formatter(std::make_shared<THelpFormatter>());
  app.footer(Footer());
  app.set_help_flag("-h,--help", OptionText("Show this help and exit"));
  app.set_version_flag("--version", VersionText(),
                       OptionText("Show the version, the copyright and the licence, and exit"));
  // This flag and --mailbox are left out of solveOptions, since neither is an error without the
  // solver.
  app.add_flag("--solve", solveFlag, OptionText("Solve without a window"));
  // The window's "Make e-mail" and the solver alike.
  app.add_option("--mailbox", options.mailbox,
                 OptionText("Mailbox of the answer's first line, in both modes (default " +
                            std::string(message::ServiceMailbox()) + ")"))
      ->type_name("ADDR")
      ->check(CLI::Validator(CheckOneLine, "", "ONE LINE"));

  // The solver's options; without --solve each of them is a usage error.
  const std::string group = "Options of --solve";
  // The pointers belong to `app`. After the parse the list shows which options were given: one
  // registered without being added here would be accepted in window mode and silently do nothing.
  std::vector<CLI::Option*> solveOptions;
  // A name without dashes makes this a positional argument, which the check for window mode below
  // tells apart from the named options.
  solveOptions.push_back(app.add_option("SHEET", options.sheetPath,
                                        OptionText("File of sheet lines, \"-\" for standard input"))
                             ->type_name(""));
  solveOptions.push_back(
      app.add_option("--runs", runsText, OptionText("Number of runs (default 100)"))
          ->type_name("R")
          ->check(CLI::Validator(CheckRuns, "", "RUNS"))
          ->group(group));
  solveOptions.push_back(
      app.add_option("--count", options.count, OptionText("Count text of each run (default 300)"))
          ->type_name("TEXT")
          ->group(group));
  solveOptions.push_back(
      app.add_flag("--settle", options.settle,
                   OptionText("Stop after the first run whose largest change is 0 (at most R "
                              "runs)"))
          ->group(group));
  solveOptions.push_back(
      app.add_option("--user", options.userId, OptionText("User id (default <USERID>)"))
          ->type_name("TEXT")
          ->check(CLI::Validator(CheckOneLine, "", "ONE LINE"))
          ->group(group));
  solveOptions.push_back(
      app.add_option("--password-file", options.passwordFile,
                     OptionText("File whose first line is the password, \"-\" for standard "
                                "input (default <HESLO>)"))
          ->type_name("FILE")
          ->group(group));
  // The suffix is not checked here, because the parse stores the name as typed and the rule may
  // have to change it.
  solveOptions.push_back(app.add_option("--picture", options.picturePath,
                                        OptionText("Write the picture after the last run (PNG; "
                                                   "a name without a suffix gets .png, another "
                                                   "suffix than .png is refused)"))
                             ->type_name("FILE.png")
                             ->group(group));
  solveOptions.push_back(app.add_option("--grid", options.gridPath,
                                        OptionText("Write the potentials after the last run (CSV)"))
                             ->type_name("FILE.csv")
                             ->group(group));
  // Goes to a local variable, as it has the opposite sense to TOptions::progress and is combined
  // with --quiet later.
  solveOptions.push_back(
      app.add_flag("--no-progress", noProgress, OptionText("No progress bar, even on a terminal"))
          ->group(group));
  solveOptions.push_back(
      app.add_flag("-q,--quiet", options.quiet,
                   OptionText("Neither the two labels nor a progress bar (the answer and the "
                              "exit status stay)"))
          ->group(group));
  solveOptions.push_back(
      app.add_option("--simd", simdName,
                     OptionText("SIMD target of the fast kernel, for benchmarks: one of " +
                                TargetNames() + " (default: the best this machine runs)"))
          ->type_name("TARGET")
          ->group(group));
  // CLI11 leaves an option in the empty group out of the help; it can still be used.
  solveOptions.push_back(app.add_option("--kernel", kernelName, "Relaxation kernel")
                             ->check(CLI::IsMember({"plain", "fast"}))
                             ->group(""));

  // CLI11 derives its help and version exceptions from ParseError, so they must be caught before
  // it, or both requests would end as usage errors.
  try {
    app.parse(static_cast<int>(args.size()), args.data());
  } catch (const CLI::CallForHelp&) {
    // The values fill TParsed by position: window, options, status, text, hint, mailbox. A field
    // added in between would shift them in each of these returns.
    return {false, std::nullopt, kExitSuccess, app.help(), {}, {}};
  } catch (const CLI::CallForVersion& version) {
    // what() carries the text that was given to set_version_flag.
    return {false, std::nullopt, kExitSuccess, version.what(), {}, {}};
  } catch (const CLI::ParseError& error) {
    return UsageError(args, error.what());
  }

  if (!solveFlag) {
    // Reports the first option in the order of registration, not of typing: "--grid a.csv --runs
    // 5" names --runs.
    for (const CLI::Option* option : solveOptions) {
      if (option->count() == 0) continue;
      if (option->get_positional()) {
        // The count above is not 0, so sheetPath holds a value here and may be dereferenced.
        return UsageError(args, "unexpected argument '" + *options.sheetPath +
                                    "': the window takes no arguments (--solve solves a sheet)");
      }
      return UsageError(args, option->get_name() + " is an option of --solve");
    }
    TParsed window;
    window.window = true;
    window.mailbox = options.mailbox;
    return window;
  }
  // An option that was not given compares unequal to "-", so this holds only when both ask for the
  // one stream.
  if (options.sheetPath == "-" && options.passwordFile == "-") {
    return UsageError(args, "the sheet and the password file cannot both be standard input");
  }
  if (options.picturePath) {
    // "tank" becomes "tank.png", while "tank.jpg" gives nothing and is refused before any solving
    // starts.
    const std::optional<std::string> png = policy::PngFileName(*options.picturePath);
    if (!png) {
      return UsageError(args, "--picture: the picture is written as PNG: '" + *options.picturePath +
                                  "' ends in '." +
                                  std::string(policy::NameSuffix(*options.picturePath)) +
                                  "'; give a name that ends in '.png', or no suffix");
    }
    // An existing folder keeps its name, so that writing says what is wrong with it.
    if (!IsFolder(*options.picturePath)) options.picturePath = *png;
  }
  if (simdName) {
    options.simdTarget = tank::fast::TargetOfOptionName(*simdName);
    // 0 stands for the kernel's own choice in TOptions, so an unknown name must stop here; passed
    // on, it would quietly run another target than the one asked for.
    if (options.simdTarget == 0) {
      return UsageError(args, "--simd " + *simdName +
                                  ": not a SIMD target that this machine runs; it runs " +
                                  TargetNames());
    }
  }
  // The result needs no check: the text is either the default or one that CheckRuns has accepted.
  std::from_chars(runsText.data(), runsText.data() + runsText.size(), options.runs);
  // IsMember has let through only the two names, so whatever is not "plain" is "fast".
  options.kernel = kernelName == "plain" ? tank::TKernel::Plain : tank::TKernel::Fast;
  // Says only that a bar is wanted; whether standard error is a terminal is not tested here.
  options.progress = !noProgress && !options.quiet;
  // The mailbox travels inside `options` here; the field of TParsed with the same name is for the
  // window and stays empty.
  return {false, options, kExitSuccess, {}, {}, {}};
}

}  // namespace solve
