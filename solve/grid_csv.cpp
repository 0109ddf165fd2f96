/*
 * Writes the grid to the stream one line at a time, building each line in a string that is reused.
 */
#include "grid_csv.h"

#include <charconv>
#include <string>

namespace solve {

void WriteGridCsv(std::FILE* file, const tank::TTank& tank) {
  std::string line;
  for (int Y = 0; Y < tank::kGridSize; ++Y) {
    line.clear();
    for (int X = 0; X < tank::kGridSize; ++X) {
      if (X > 0) line.push_back(',');
      char digits[16];
      // to_chars ignores the locale, so no grouping marks get in among the commas.
      const auto end = std::to_chars(digits, digits + sizeof digits, tank.Vana[X][Y].Value).ptr;
      line.append(digits, end);
    }
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), file);
  }
}

}  // namespace solve
