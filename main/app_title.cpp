/*
 * Takes the folder off before it looks for the full stop, so that a dot in a folder name
 * ("C:/v1.2/tank.exe") cannot cut the title.
 */
#include "app_title.h"

#include "ascii_case.h"

using tank::LowerAscii;
using tank::UpperAscii;

std::string ApplicationTitle(std::string_view programPath) {
  std::string_view name = programPath;
  if (const auto slash = name.find_last_of("/\\"); slash != std::string_view::npos) {
    name.remove_prefix(slash + 1);
  }
  name = name.substr(0, name.find('.'));
  std::string title(name);
  for (std::size_t i = 0; i < title.size(); ++i) {
    title[i] = i == 0 ? UpperAscii(title[i]) : LowerAscii(title[i]);
  }
  return title;
}
