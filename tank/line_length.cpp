/*
 * Cuts a line as a view without copying, so the caller's bytes must outlive the result.
 */
#include "line_length.h"

namespace tank {

std::string_view CountedPartOfLine(std::string_view line) {
  return line.substr(0, kSheetLineBytes);
}

}  // namespace tank
