// The bounded line reader: line ends, CR handling, every byte value, cutting long lines.
#include "line_reader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace solve {
namespace {

struct TLine {
  std::string text;
  bool cut = false;
  bool operator==(const TLine&) const = default;
};

std::vector<TLine> ReadAll(const std::string& input, std::size_t maxLineBytes) {
  std::string copy = input;  // fmemopen needs a non-empty writable buffer
  copy.push_back('\0');
  std::FILE* file = ::fmemopen(copy.data(), input.size(), "rb");
  if (file == nullptr) ADD_FAILURE() << "fmemopen";
  TLineReader reader(file, maxLineBytes);
  std::vector<TLine> lines;
  std::string line;
  while (reader.Next(line)) lines.push_back({line, reader.LastLineCut()});
  EXPECT_EQ(reader.Error(), 0);
  std::fclose(file);
  return lines;
}

struct TRow {
  const char* name;
  std::string input;
  std::size_t maxLineBytes;
  std::vector<TLine> expected;
  const char* shows;
};

using namespace std::string_literals;

const TRow kRows[] = {
    {"CrLfAndNoFinalNewline",
     "a\r\nb",
     8,
     {{"a"}, {"b"}},
     "CR LF ends a line; a last line needs no newline"},
    {"EmptyLineCounts",
     "a\n\n",
     8,
     {{"a"}, {""}},
     "an empty line counts; the final newline adds none"},
    {"NoBytesNoLine", "", 8, {}, "no bytes, no line"},
    {"LoneNewline", "\n", 8, {{""}}, "a lone newline is one empty line"},
    {"InnerCrStays", "a\rb\n", 8, {{"a\rb"}}, "a CR inside a line stays"},
    {"OneTrailingCrDropped", "a\r\r\n", 8, {{"a\r"}}, "only one trailing CR is dropped"},
    {"LoneCrDropped", "\r", 8, {{""}}, "a lone CR at the end is dropped"},
    {"NulCarried", "x\0y\n"s, 8, {{"x\0y"s}}, "NUL bytes are carried"},
    {"InvalidUtf8Carried",
     "\xff\xfe\xc3(\n",
     8,
     {{"\xff\xfe\xc3("}},
     "invalid UTF-8 is carried as it is"},
    {"LongLineCut",
     "abcdefg\nhi\n",
     4,
     {{"abcd", true}, {"hi"}},
     "a long line is cut, the next one still read"},
    {"CrJustPastLimitIsNotACut",
     "abcd\r\nhi",
     4,
     {{"abcd"}, {"hi"}},
     "a CR just past the limit is dropped, not a cut"},
    {"CrAfterCutGoesWithIt",
     "abcde\r\n",
     4,
     {{"abcd", true}},
     "a CR after a cut is cut with the rest"},
    {"LineLongerThanBufferCutAt64KiB",
     std::string(200000, 'q') + "\nA = 1\n",
     TLineReader::kMaxLineBytes,
     {{std::string(TLineReader::kMaxLineBytes, 'q'), true}, {"A = 1"}},
     "a line longer than the read buffer is cut at 64 KiB"},
};

void PrintTo(const TRow& row, std::ostream* os) {
  *os << row.shows;
}

class LineReaderTest : public testing::TestWithParam<TRow> {};

TEST_P(LineReaderTest, GivesTheLines) {
  const TRow& row = GetParam();
  EXPECT_EQ(ReadAll(row.input, row.maxLineBytes), row.expected) << row.shows;
}

INSTANTIATE_TEST_SUITE_P(Lines, LineReaderTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<TRow>& info) { return info.param.name; });

// A terminal, as the user at its keyboard types: the bytes go in through the pseudo-terminal's
// master side and the reader reads its other side, in the line discipline's canonical mode, where
// Control-D ends the input (one empty read) and the terminal can still be read after it.
class TTerminal {
 public:
  TTerminal() {
    termios settings{};
    settings.c_iflag = ICRNL;
    settings.c_lflag = ICANON;  // no echo: nobody reads the master side
    settings.c_cflag = CS8 | CREAD;
    settings.c_cc[VEOF] = 4;  // Control-D
    if (::openpty(&master_, &slave_, nullptr, &settings, nullptr) != 0) return;
    file_ = ::fdopen(slave_, "rb");
  }
  TTerminal(const TTerminal&) = delete;
  TTerminal& operator=(const TTerminal&) = delete;
  ~TTerminal() {
    if (file_ != nullptr) {
      std::fclose(file_);
    } else if (slave_ >= 0) {
      ::close(slave_);
    }
    if (master_ >= 0) ::close(master_);
  }

  std::FILE* File() const { return file_; }

  bool Type(const std::string& keys) const {
    return ::write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }

  // What the terminal still holds for its reader up to the next end, without waiting for more.
  std::string Unread() const {
    const int flags = ::fcntl(slave_, F_GETFL);
    ::fcntl(slave_, F_SETFL, flags | O_NONBLOCK);
    std::string rest;
    char buffer[256];
    for (ssize_t got; (got = ::read(slave_, buffer, sizeof buffer)) > 0;) rest.append(buffer, got);
    ::fcntl(slave_, F_SETFL, flags);
    return rest;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::FILE* file_ = nullptr;
};

struct TTypedRow {
  const char* name;
  // "\x04" is Control-D. Each row ends in two, so that a reader that asks again after the end
  // gets the rest and stops rather than waiting for ever.
  std::string keys;
  std::vector<std::string> expected;
  std::string unread;  // what the terminal must still hold afterwards
  const char* shows;
};

const TTypedRow kTypedRows[] = {
    {"OneEndEndsTheInput",
     "a\n\x04"
     "b\n\x04\x04",
     {"a"},
     "b\n",
     "one Control-D ends the lines; the terminal is not read again"},
    {"SeveralLinesThenTheEnd",
     "x1 = 1\nA = 4\n\x04"
     "late\n\x04\x04",
     {"x1 = 1", "A = 4"},
     "late\n",
     "the lines before the end, each read of its own"},
    {"EndAtOnceGivesNoLine",
     "\x04"
     "b\n\x04\x04",
     {},
     "b\n",
     "an input ended at once has no line"},
    {"EndWithinALine",
     "a\nb\x04\x04"
     "c\n\x04\x04",
     {"a", "b"},
     "c\n",
     "a Control-D within a line passes it on; the next one ends the input"},
};

void PrintTo(const TTypedRow& row, std::ostream* os) {
  *os << row.shows;
}

class LineReaderTerminalTest : public testing::TestWithParam<TTypedRow> {};

TEST_P(LineReaderTerminalTest, StopsAtTheFirstEnd) {
  const TTypedRow& row = GetParam();
  const TTerminal terminal;
  if (terminal.File() == nullptr) GTEST_SKIP() << "no pseudo-terminal on this machine";
  ASSERT_TRUE(terminal.Type(row.keys));
  TLineReader reader(terminal.File());
  std::vector<std::string> lines;
  std::string line;
  while (reader.Next(line)) lines.push_back(line);
  EXPECT_FALSE(reader.Next(line)) << "a line after the end";
  EXPECT_EQ(reader.Error(), 0);
  EXPECT_EQ(lines, row.expected) << row.shows;
  EXPECT_EQ(terminal.Unread(), row.unread) << row.shows;
}

INSTANTIATE_TEST_SUITE_P(Typed, LineReaderTerminalTest, testing::ValuesIn(kTypedRows),
                         [](const testing::TestParamInfo<TTypedRow>& info) {
                           return info.param.name;
                         });

TEST(LineReaderErrorTest, AFolderGivesNoLineAndItsError) {
  std::FILE* folder = std::fopen(".", "rb");
  ASSERT_NE(folder, nullptr);
  TLineReader reader(folder);
  std::string line;
  EXPECT_FALSE(reader.Next(line));
  EXPECT_EQ(reader.Error(), EISDIR);
  std::fclose(folder);
}

}  // namespace
}  // namespace solve
