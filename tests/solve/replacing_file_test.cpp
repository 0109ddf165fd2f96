// Files replaced whole or not at all: the old content survives every failure, no temporary file
// is left behind, the mode of the replaced file is kept.
#include "replacing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "solve_error.h"

namespace solve {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh folder under /tmp and removes it with its content afterwards, so that
// counting the folder's entries reveals a leftover temporary file. The tests put an old file in
// place or leave the path free, call WriteReplacing with a callback that writes to the FILE it is
// handed, and then look at content, mode and entry count. Failures are compared as message texts,
// which ErrorOf takes from the thrown TSolveError.
class ReplacingFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so this has to be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/quellor-replace-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  // A file that cannot be opened reads as an empty string, the same as an empty file.
  static std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static void Put(const std::string& path, const std::string& content) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the test goes on.
    std::ofstream(path, std::ios::binary) << content;
  }

  // Counts direct entries only, subfolders included, without descending into them.
  int FilesInFolder() const {
    return static_cast<int>(
        std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }

  // Other exception types pass through and fail the test, so a match also proves the type of the
  // error.
  static std::string ErrorOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const TSolveError& error) {
      return error.what();
    }
    return "(no error)";
  }

  fs::path folder_;
};

TEST_F(ReplacingFileTest, ReplacesTheContentAndKeepsTheMode) {
  const std::string path = PathOf("grid.csv");
  Put(path, "old content, longer than the new one\n");
  // 0640 is not what a new file gets under the common mask 022, which would be 0644, so a mode
  // that was not carried over shows.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  WriteReplacing(path, "the grid", [](std::FILE* file) { std::fputs("new\n", file); });
  EXPECT_EQ(Content(path), "new\n");
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640U);
  EXPECT_EQ(FilesInFolder(), 1) << "no temporary file left";
}

// A new file is made as open(…, 0666) would make it: 0666 less the process's file mode mask, which
// is left as it was.
TEST_F(ReplacingFileTest, ANewFileTakes0666LessTheMask) {
  struct TRow {
    mode_t mask;
    mode_t mode;
  };
  // Each mode is 0666 with the mask's bits cleared: 077 leaves 0600, and 0777 leaves a file
  // without any permission.
  const TRow rows[] = {{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}, {0777, 0}};
  // umask can be read only by setting it, so this call fetches the process's mask, which is put
  // back after the loop.
  const mode_t before = ::umask(0);
  for (const TRow& row : rows) {
    // Each row needs a path of its own, since an existing file would pass on its mode instead. The
    // mask is printed in decimal, so 022 gives "new-18.csv".
    const std::string path = PathOf("new-" + std::to_string(row.mask) + ".csv");
    ::umask(row.mask);
    WriteReplacing(path, "the grid", [](std::FILE* file) { std::fputs("new\n", file); });
    // Sets the row's mask once more just to get back the one that WriteReplacing left in force.
    const mode_t after = ::umask(row.mask);
    struct stat status {};
    // stat needs no permission on the file itself, so the row with mode 0 can be checked as well.
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, row.mode) << "mask " << std::oct << row.mask;
    EXPECT_EQ(after, row.mask) << "the mask is left as it was";
  }
  ::umask(before);
}

TEST_F(ReplacingFileTest, AFailingWriterLeavesTheOldFileWhole) {
  const std::string path = PathOf("picture.png");
  Put(path, "old picture");
  const std::string error = ErrorOf([&] {
    WriteReplacing(path, "the picture", [](std::FILE* file) {
      // Some output goes out before the throw, so a writer working directly on the target would
      // have damaged the old picture.
      std::fputs("half a pict", file);
      throw TSolveError("cannot encode the picture: test");
    });
  });
  EXPECT_EQ(error, "cannot encode the picture: test");
  EXPECT_EQ(Content(path), "old picture");
  EXPECT_EQ(FilesInFolder(), 1) << "the temporary file is removed";
}

struct TRefusedPath {
  std::string name;      // below the test's folder
  std::string expected;  // after the folder's path
  const char* shows;
};

TEST_F(ReplacingFileTest, RefusesPathsThatCannotBeReplaced) {
  fs::create_directory(folder_ / "sub");
  const TRefusedPath rows[] = {
      {"missing/grid.csv", "/missing/grid.csv': No such file or directory", "a missing folder"},
      {"sub", "/sub': Is a directory", "a folder as the target"},
      {"sub/", "/sub/': Is a directory", "a path ending in a slash"},
  };
  for (const TRefusedPath& row : rows) {
    const std::string path = PathOf(row.name);
    EXPECT_EQ(ErrorOf([&] { CheckReplaceable(path, "the grid"); }),
              "cannot write the grid '" + folder_.string() + row.expected)
        << row.shows;
    // The same text is expected from the early check and from the write, so a caller that skips
    // the check still gets the same message. The writer does nothing, which leaves the path as the
    // only cause of an error.
    EXPECT_EQ(ErrorOf([&] { WriteReplacing(path, "the grid", [](std::FILE*) {}); }),
              "cannot write the grid '" + folder_.string() + row.expected)
        << row.shows;
  }
  EXPECT_EQ(FilesInFolder(), 1) << "only the folder 'sub'";
}

// Neither the target itself nor a trial file may remain, even though the path is one that could be
// written.
TEST_F(ReplacingFileTest, TheEarlyCheckLeavesNothingBehind) {
  CheckReplaceable(PathOf("new.csv"), "the grid");
  EXPECT_EQ(FilesInFolder(), 0);
}

}  // namespace
}  // namespace solve
