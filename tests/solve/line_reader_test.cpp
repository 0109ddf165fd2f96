// The bounded line reader: line ends, CR handling, every byte value, cutting long lines.
#include "line_reader.h"

#include <gtest/gtest.h>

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
