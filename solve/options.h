// The program's command line, one parser for both modes:
//   quellor [--mailbox ADDR]                 opens the window
//   quellor --solve [OPTIONS] [SHEET]        solves without a window
//   quellor [--solve] -h|--help|--version
// The options of the solver: --runs R, --count TEXT, --user TEXT, --password-file FILE,
// --mailbox ADDR, --picture FILE.png, --grid FILE.csv, --settle, --no-progress, -q/--quiet,
// --simd TARGET (the fast kernel's SIMD target, for benchmarks and for diagnosing a CPU: a target
// this build or machine does not run is a usage error), and the hidden --kernel plain|fast.
//
// Parsing never exits the process: --help and --version give their text for standard output and
// status 0; a usage error gives a one-line reason for standard error and status 2. Without
// --solve only --mailbox is taken (the window's answers open with it); any other argument is a
// usage error. --runs takes the decimal
// digits of a whole number from 0 to kMaxRuns (no sign, no hexadecimal or octal reading of
// leading zeros); --user and --mailbox must not contain a line break, since each of them becomes
// one line of the answer. --picture's name follows policy::PngFileName, the window's rule: a
// name without a suffix gets ".png", another suffix than ".png" is a usage error (an existing
// folder keeps its name, for the write to refuse). The password is never an option: it comes
// from the first line of --password-file, so that it does not show in process listings. The help
// is wrapped to 80 columns and ends with the manual page's examples; --version is
// "quellor VERSION" and the copyright and licence lines.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "relax.h"
#include "window_start_texts.h"

namespace solve {

// More runs than this would take days; such a number is a typing error.
constexpr std::int32_t kMaxRuns = 1'000'000;

struct TOptions {
  std::optional<std::string> sheetPath;            // "-": standard input; none: the default sheet
  std::int32_t runs = 100;                         // runs of the count, 0..kMaxRuns
  std::string count = window_form::kCountStart;    // the count text, as typed into the count field
  std::string userId = window_form::kUserIdStart;  // the first page's user id
  std::optional<std::string> passwordFile;         // none: the first page's "<HESLO>"
  std::optional<std::string> mailbox;              // none: the build's service mailbox
  std::optional<std::string> picturePath;          // PNG of the picture after the last run
  std::optional<std::string> gridPath;             // CSV of the potentials after the last run
  bool settle = false;   // stop after the first run whose largest change is 0
  bool progress = true;  // a progress bar where standard error is a terminal
  bool quiet = false;    // neither the labels nor a progress bar
  tank::TKernel kernel = tank::TKernel::Fast;
  std::int64_t simdTarget = 0;  // the fast kernel's SIMD target (fast_relax.h); 0: its own choice
};

struct TParsed {
  bool window = false;              // the window is to open (no arguments but --mailbox)
  std::optional<TOptions> options;  // set when the solver is to run
  int status = 0;                   // the exit status when neither is to run
  std::string text;  // help or version (status 0), or the usage error's reason (status 2)
  std::string hint;  // with a usage error: "Run 'quellor --help' for the options." or the like
  std::optional<std::string> mailbox;  // with the window: --mailbox; none: the build's
};

// `args` are the program's arguments, args[0] the program's name.
TParsed ParseOptions(std::span<const char* const> args);

// The text of --version: "quellor 0.150", then the copyright and the licence.
std::string VersionText();

}  // namespace solve
