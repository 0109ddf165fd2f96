// The CSV of the potentials: 201 lines of 201 decimal microvolt values, line Y = row Y.
#include "grid_csv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace solve {
namespace {

// Writes the grid to a temporary file, rewinds it and splits what it reads back at each newline.
// The list starts with one empty line, so n newlines give n + 1 entries; the last must be empty,
// which shows that the text ends in a newline, and is dropped before the return.
std::vector<std::string> CsvLines(const tank::TTank& tank) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  WriteGridCsv(file, tank);
  std::rewind(file);
  std::vector<std::string> lines(1);
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(static_cast<char>(c));
    }
  }
  std::fclose(file);
  EXPECT_EQ(lines.back(), "") << "the last line ends in a newline";
  lines.pop_back();
  return lines;
}

// "0,0,…,0" with `value` at column X.
std::string RowWith(int X, const std::string& value) {
  std::string row;
  for (int k = 0; k < tank::kGridSize; ++k) {
    if (k > 0) row += ',';
    // An X outside the grid, such as -1, matches no column and leaves a row of zeros.
    row += k == X ? value : "0";
  }
  return row;
}

TEST(GridCsvTest, LineYHoldsRowYFromColumn0To200) {
  auto tank = std::make_unique<tank::TTank>();
  tank->Vana[7][5].Value = std::numeric_limits<std::int32_t>::min();
  tank->Vana[200][0].Value = std::numeric_limits<std::int32_t>::max();
  tank->Vana[0][200].Value = -1;
  tank->Vana[123][68] = tank::TCell{1000000, false};  // fixed or free, only Value is written

  const std::vector<std::string> lines = CsvLines(*tank);
  ASSERT_EQ(lines.size(), 201U);
  EXPECT_EQ(lines[5], RowWith(7, "-2147483648"));
  EXPECT_EQ(lines[0], RowWith(200, "2147483647"));
  EXPECT_EQ(lines[200], RowWith(0, "-1"));
  EXPECT_EQ(lines[68], RowWith(123, "1000000"));
  EXPECT_EQ(lines[1], RowWith(-1, "")) << "an untouched row: 201 zeros";
}

}  // namespace
}  // namespace solve
