// The largest change of the latest run, read back from the tank state alone: |Vana − VanaRef|
// over the free interior cells, in 32 bits (a difference beyond 32 bits wraps), the measure that
// RunRelaxation returns. Right after that run both give the same number; after a set-up VanaRef
// still holds the start of the run before it, so the number means something only after a run.
#pragma once

#include <cstdint>

#include "tank_state.h"

namespace tank {

std::int32_t LargestChangeSinceRef(const TTank& tank);

}  // namespace tank
