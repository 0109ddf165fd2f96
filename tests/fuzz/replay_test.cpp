// Every file of the committed corpora, fed once more to its fuzz target: the inputs that the
// fuzzers found (and the seeds they started from) stay checked in every build, deterministically.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

using TTarget = void (*)(const std::uint8_t*, std::size_t);

std::vector<fs::path> CorpusFiles(const char* folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(QUELLOR_FUZZ_CORPUS) / folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Feeds every file of tests/fuzz/corpus/<folder> to `target`. A failed check names its file; a
// crash shows the file last named on standard error.
void ReplayCorpus(const char* folder, TTarget target) {
  fuzz::ThrowOnFailedCheck();
  const std::vector<fs::path> files = CorpusFiles(folder);
  ASSERT_FALSE(files.empty()) << "no corpus in " << folder;
  for (const fs::path& file : files) {
    std::fprintf(stderr, "replaying %s/%s\n", folder, file.filename().c_str());
    const std::string bytes = ReadBytes(file);
    try {
      target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    } catch (const fuzz::TCheckFailed& failed) {
      ADD_FAILURE() << folder << "/" << file.filename().string() << ": " << failed.what();
    }
  }
}

TEST(CorpusReplay, SheetReaderPassesEveryCorpusFile) {
  ReplayCorpus("sheet", fuzz::SheetTarget);
}

TEST(CorpusReplay, CountConversionPassesEveryCorpusFile) {
  ReplayCorpus("count", fuzz::CountTarget);
}

TEST(CorpusReplay, WholeJobPassesEveryCorpusFile) {
  ReplayCorpus("job", fuzz::JobTarget);
}

TEST(CorpusReplay, KernelsAgreeOnEveryCorpusFile) {
  ReplayCorpus("kernel", fuzz::KernelTarget);
}

TEST(CorpusReplay, ExtendedFormsAgreeOnEveryCorpusFile) {
  ReplayCorpus("extended", fuzz::ExtendedTarget);
}

}  // namespace
