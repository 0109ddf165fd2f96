// The picture's file name, as the window's save dialogs and --picture both take it.
#include "picture_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace policy {
namespace {

// Runs a table of file names through PngFileName, one test per row, and compares the result with a
// completed name or with nothing for a refusal. The rows reach the test body through ValuesIn and
// GetParam, and the lambda given to the instantiation turns a row's first field into its test
// name. A separate test checks NameSuffix by itself.
struct TNameRow {
  // Becomes part of the gtest name, so it has to be unique in the table and made of letters,
  // digits or underscores.
  const char* name;
  std::string chosen;
  // An empty string is not a refusal: the empty name is expected back as "", which differs from
  // nullopt.
  std::optional<std::string> written;  // nothing: refused
  const char* shows;
};

const TNameRow kNameRows[] = {
    {"BareNameGetsPng", "/tmp/vana", "/tmp/vana.png", "a bare name gets .png"},
    {"RelativeBareName", "vana", "vana.png", "a bare name without a folder"},
    {"PngStays", "/tmp/vana.png", "/tmp/vana.png", "a PNG name stays"},
    {"AnyCaseOfPng", "vana.PNG", "vana.PNG", "any letter case of png"},
    {"MixedCaseOfPng", "vana.pNg", "vana.pNg", "mixed letter case too"},
    {"FinalFullStopNotDoubled", "/tmp/vana.", "/tmp/vana.png", "a final full stop is not doubled"},
    {"FullStopInAFolderIsNoSuffix", "/tmp/run.2/vana", "/tmp/run.2/vana.png",
     "a full stop in a folder's name is no suffix"},
    {"LastSuffixCounts", "vana.jpg.png", "vana.jpg.png", "only the last suffix counts"},
    {"HiddenPngStays", "/tmp/.png", "/tmp/.png", "a hidden file named .png"},
    {"JpegRefused", "vana.jpg", std::nullopt, "another picture format is refused"},
    {"JpegInCapitalsRefused", "VANA.JPG", std::nullopt, "in capitals too"},
    {"UnknownSuffixRefused", "/tmp/vana.v2", std::nullopt, "an unknown suffix is refused"},
    {"PngThenMoreRefused", "vana.png.bak", std::nullopt, "png before the last suffix is none"},
    {"NearlyPngRefused", "vana.pn", std::nullopt, "a suffix that only begins like png"},
    {"LongerThanPngRefused", "vana.pngx", std::nullopt, "a suffix that only begins with png"},
    {"HiddenNameRefused", ".hidden", std::nullopt, "a hidden file's name is its suffix"},
    {"FolderSlashStays", "/tmp/", "/tmp/", "a name ending in a slash names a folder"},
    {"DotStays", "out/.", "out/.", "the folder itself"},
    {"DotDotStays", "..", "..", "the folder above"},
    {"EmptyStays", "", "", "no name at all"},
    {"Utf8Kept", "v\xc3\xa1na", "v\xc3\xa1na.png", "UTF-8 is carried as it is"},
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of TNameRow;
// without it a failure would print the row's raw bytes.
void PrintTo(const TNameRow& row, std::ostream* os) {
  *os << row.shows;
}

class PngFileNameTest : public testing::TestWithParam<TNameRow> {};

TEST_P(PngFileNameTest, CompletesOrRefuses) {
  const TNameRow& row = GetParam();
  EXPECT_EQ(PngFileName(row.chosen), row.written) << row.shows;
}

INSTANTIATE_TEST_SUITE_P(Names, PngFileNameTest, testing::ValuesIn(kNameRows),
                         [](const testing::TestParamInfo<TNameRow>& info) {
                           return info.param.name;
                         });

// "run.2/vana" and "vana." both give an empty suffix, so the suffix alone does not tell them
// apart, yet PngFileName adds ".png" to the first kind of name and only "png" to the second.
TEST(NameSuffixTest, IsWhatFollowsTheLastFullStopOfTheLastPart) {
  EXPECT_EQ(NameSuffix("a/vana.jpg"), "jpg");
  EXPECT_EQ(NameSuffix("run.2/vana"), "");
  EXPECT_EQ(NameSuffix("vana."), "");
  EXPECT_EQ(NameSuffix("a.b.c"), "c");
}

}  // namespace
}  // namespace policy
