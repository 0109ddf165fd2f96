#include "solve.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "count.h"
#include "fault.h"
#include "grid_csv.h"
#include "line_length.h"
#include "line_reader.h"
#include "number_format.h"
#include "options.h"
#include "picture_png.h"
#include "progress_bar.h"
#include "replacing_file.h"
#include "result_mail.h"
#include "run.h"
#include "setup.h"
#include "sheet.h"
#include "sheet_line.h"
#include "solve_error.h"
#include "surface.h"
#include "tank_state.h"
#include "thread_policy.h"
#include "window_start_texts.h"

namespace solve {
namespace {

// The window's texts at start: the labels before the first run, the password.
using window_form::kIterCountStart;
using window_form::kMaxDeltaStart;
using window_form::kPasswordStart;

// The sheet goes to ApplySheet in chunks of about this many bytes.
constexpr std::size_t kSheetChunkBytes = 1 << 20;

// A file opened for reading, or standard input for "-" (which is not closed).
class TInputFile {
 public:
  TInputFile(const std::string& path, const std::string& what) : path_(path), what_(what) {
    if (path == "-") {
      file_ = stdin;
      return;
    }
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) Fail(errno);
    // fopen opens a folder for reading without complaint; only the first read would fail.
    struct stat status {};
    if (::fstat(::fileno(file_), &status) == 0 && S_ISDIR(status.st_mode)) {
      std::fclose(file_);
      Fail(EISDIR);
    }
    owned_ = true;
  }
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;
  ~TInputFile() {
    if (owned_) std::fclose(file_);
  }

  std::FILE* File() const { return file_; }

  [[noreturn]] void Fail(int error) const {
    throw TSolveError(FileErrorText("read " + what_, path_, error));
  }

 private:
  std::string path_;
  std::string what_;
  std::FILE* file_ = nullptr;
  bool owned_ = false;
};

// The password is the file's first line. An empty file or first line is refused as a mistake:
// the answer would go out without a password.
std::string ReadPassword(const std::string& path) {
  TInputFile input(path, "the password file");
  TLineReader reader(input.File());
  std::string password;
  const bool got = reader.Next(password);
  if (reader.Error() != 0) input.Fail(reader.Error());
  if (!got || password.empty()) {
    throw TSolveError("the password file " + QuotedName(path) +
                      " is empty: its first line is the password");
  }
  if (reader.LastLineCut()) {
    throw TSolveError("the first line of the password file " + QuotedName(path) +
                      " is longer than " + std::to_string(TLineReader::kMaxLineBytes) + " bytes");
  }
  return password;
}

// Stores the sheet's lines into the tank's parameters, chunk by chunk, so that memory stays
// bounded whatever the sheet's size. This is the same as one ApplySheet over all the lines: it
// goes through them in order and keeps nothing between them. A fault of the sheet (a "typ" beyond
// the 64-bit range) is held back until the whole file has been read, so that a read error is
// still reported as one. `setNothing` tells, once the whole file has been read, whether none of
// its lines set a value (by DescribeSheetLine, which agrees with ApplySheet line for line).
void ApplySheetFile(tank::TTank& tank, const std::string& path, bool& setNothing) {
  TInputFile input(path, "the sheet");
  // No more of a line than the sheet reader reads: the rest would only cost memory.
  TLineReader reader(input.File(), tank::kSheetLineBytes);
  std::vector<std::string> chunk;
  std::size_t chunkBytes = 0;
  std::optional<tank::TFault> fault;
  bool setAny = false;
  auto apply = [&] {
    if (!setAny) {
      setAny = std::any_of(chunk.begin(), chunk.end(), [](const std::string& text) {
        return tank::DescribeSheetLine(text).Sets();
      });
    }
    if (!fault) {
      try {
        tank::ApplySheet(tank, chunk);
      } catch (const tank::TFault& sheetFault) {
        fault = sheetFault;
      }
    }
    chunk.clear();
    chunkBytes = 0;
  };
  std::string line;
  while (reader.Next(line)) {
    chunkBytes += line.size() + sizeof(std::string);
    chunk.push_back(std::move(line));
    if (chunkBytes >= kSheetChunkBytes) apply();
  }
  if (reader.Error() != 0) input.Fail(reader.Error());
  apply();
  setNothing = !setAny;
  if (fault) throw *fault;
}

// The set-up in the steps that "ReSet" takes, the sheet file's lines applied part by part.
void SetUp(tank::TTank& tank, tank::TSurface& surface, const std::optional<std::string>& sheet,
           bool& setNothing) {
  tank::ClearGrid(tank, surface);
  if (sheet) {
    ApplySheetFile(tank, *sheet, setNothing);
  } else {
    tank::ApplySheet(tank, tank::DefaultSheet());
  }
  tank::SetUpFromParameters(tank, surface);
}

// True where standard input can carry a sheet (a pipe, a socket or a file) but is not a terminal:
// where neither the sheet nor the password file is "-" it goes unread, and the user most likely
// meant "-". A terminal, /dev/null and a closed standard input carry none.
bool StandardInputCarriesData() {
  if (::isatty(STDIN_FILENO) == 1) return false;
  struct stat status {};
  if (::fstat(STDIN_FILENO, &status) != 0) return false;
  return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || S_ISREG(status.st_mode);
}

// The bar only on a terminal, and without cursor control where the terminal may not know it.
TProgressBar::TStyle ProgressStyle(const TOptions& options) {
  if (!options.progress || ::isatty(STDERR_FILENO) != 1) return TProgressBar::TStyle::Off;
  return TerminalKnowsEscapes(std::getenv("TERM")) ? TProgressBar::TStyle::Escapes
                                                   : TProgressBar::TStyle::Plain;
}

// The runs as repeated presses of "Iterating"; standard error gets the labels as they stand when
// the runs stop, whether they end, settle or fault.
void DoRuns(tank::TTank& tank, tank::TSurface& surface, const TOptions& options) {
  std::string iterCountLabel = kIterCountStart;
  std::string maxDeltaLabel = kMaxDeltaStart;
  TProgressBar bar(stderr, options.runs, ProgressStyle(options));
  auto showLabels = [&] {
    bar.Erase();
    if (!options.quiet) {
      std::fprintf(stderr, "%s\n%s\n", iterCountLabel.c_str(), maxDeltaLabel.c_str());
    }
  };
  const std::int32_t N = tank::TextToCount(options.count);
  const tank::TRelaxSettings relax(
      options.kernel, {.threadBudget = policy::IdleCpus(), .target = options.simdTarget});
  try {
    for (std::int32_t run = 1; run <= options.runs; ++run) {
      const std::int32_t maxDelta = tank::RunRelaxation(
          tank, surface, N, [&](int position) { bar.Show(run, position); }, relax);
      iterCountLabel = tank::IterCountText(tank.IterTotal);
      maxDeltaLabel = tank::MaxDeltaText(maxDelta);
      if (options.settle && maxDelta == 0) break;
      // Between the first run and the last nobody sees a run's own labels or picture: their
      // sweeps go in long batches, with the same grid and total as run by run.
      if (run == 1 && !options.settle && options.runs > 2 &&
          tank::RunUnobserved(
              tank, N, options.runs - 2, [&](std::int32_t done) { bar.Show(1 + done, 10); },
              relax)) {
        run = options.runs - 1;
      }
    }
  } catch (const tank::TFault&) {
    showLabels();
    throw;
  }
  showLabels();
}

// False when standard output refused them (a full disk, a closed pipe ignoring SIGPIPE).
bool PrintLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

[[noreturn]] void FailStandardOutput() {
  throw TSolveError(std::string("cannot write standard output: ") +
                    std::strerror(errno != 0 ? errno : EIO));
}

void WriteOutputs(const TOptions& options, const tank::TTank& tank, const tank::TSurface& surface) {
  if (options.picturePath) {
    WriteReplacing(*options.picturePath, "the picture",
                   [&](std::FILE* file) { WritePicturePng(file, surface); });
  }
  if (options.gridPath) {
    WriteReplacing(*options.gridPath, "the grid",
                   [&](std::FILE* file) { WriteGridCsv(file, tank); });
  }
}

// The whole job. Everything that can make it a usage error is checked before any work, so that
// a mistyped path costs no time; the files are written only once the answer is complete.
int Solve(const TOptions& options) {
  const std::string password =
      options.passwordFile ? ReadPassword(*options.passwordFile) : kPasswordStart;
  if (options.picturePath) CheckReplaceable(*options.picturePath, "the picture");
  if (options.gridPath) CheckReplaceable(*options.gridPath, "the grid");

  // Said even under --quiet: it is the one hint that the input was not what got solved.
  if (!options.sheetPath && options.passwordFile != "-" && StandardInputCarriesData()) {
    std::fprintf(stderr, "%sno SHEET given: solving the default sheet; '-' reads standard input\n",
                 kMessagePrefix);
  }

  auto tank = std::make_unique<tank::TTank>();
  auto surface = std::make_unique<tank::TSurface>();
  std::vector<std::string> answer;
  // A sheet that set nothing leaves every parameter 0, and the job ends in a fault whose text
  // alone does not say why: the last line on standard error does.
  bool sheetSetNothing = false;
  auto explainSheet = [&] {
    if (!sheetSetNothing) return;
    const std::string sheet =
        *options.sheetPath == "-" ? "on standard input" : QuotedName(*options.sheetPath);
    std::fprintf(stderr, "%sthe sheet %s set no value\n", kMessagePrefix, sheet.c_str());
  };
  try {
    SetUp(*tank, *surface, options.sheetPath, sheetSetNothing);
    DoRuns(*tank, *surface, options);
    message::TMailInput input;
    input.userId = options.userId;
    input.password = password;
    input.separator = message::DecimalSeparator();
    if (options.mailbox) input.mailbox = *options.mailbox;
    message::ComposeVanaMail(*tank, input,
                             [&](const std::string& line) { answer.push_back(line); });
  } catch (const tank::TFault& fault) {
    const bool printed = PrintLines(answer);
    std::fprintf(stderr, "%s%s\n", kMessagePrefix, fault.what());
    if (!printed) std::fprintf(stderr, "%scannot write standard output\n", kMessagePrefix);
    explainSheet();
    return kExitFault;
  }
  explainSheet();
  WriteOutputs(options, *tank, *surface);
  if (!PrintLines(answer)) FailStandardOutput();
  return kExitSuccess;
}

}  // namespace

int Main(const TParsed& parsed) {
  if (!parsed.options) {
    if (parsed.status != kExitSuccess) {
      std::fprintf(stderr, "%s%s\n%s\n", kMessagePrefix, parsed.text.c_str(), parsed.hint.c_str());
      return parsed.status;
    }
    // Help and version, like the answer, fail on a standard output that refuses them.
    std::fputs(parsed.text.c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
      std::fprintf(stderr, "%scannot write standard output: %s\n", kMessagePrefix,
                   std::strerror(errno != 0 ? errno : EIO));
      return kExitUsage;
    }
    return kExitSuccess;
  }
  try {
    return Solve(*parsed.options);
  } catch (const TSolveError& error) {
    std::fprintf(stderr, "%s%s\n", kMessagePrefix, error.what());
    return kExitUsage;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%sinternal error: %s\n", kMessagePrefix, error.what());
    return kExitInternal;
  }
}

}  // namespace solve
