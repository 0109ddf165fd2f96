// The potentials as CSV: 201 lines, line Y holding Vana[0..200][Y].Value in microvolts, decimal,
// separated by commas, each line ending in "\n". No header, no blanks, whatever the locale.
// A grid cleared by the set-up gives 201 lines of "0,0,…,0" (201 zeros each).
#pragma once

#include <cstdio>

#include "tank_state.h"

namespace solve {

void WriteGridCsv(std::FILE* file, const tank::TTank& tank);

}  // namespace solve
