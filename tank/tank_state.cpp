/*
 * Scales lengths to grid cells, checking product, quotient and rounding in turn.
 */
#include "tank_state.h"

#include "fault.h"

namespace tank {

std::int64_t ToCellWide(Extended length, Extended tankSide) {
  const Extended scaled = Checked(length * 200);
  return CheckedRoundToInt64(Checked(scaled / tankSide));
}

std::int32_t ToCell(Extended length, Extended tankSide) {
  // Unsigned conversion makes the cut modular: 2^32 + 5 gives 5.
  const auto wide = static_cast<std::uint64_t>(ToCellWide(length, tankSide));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
}

}  // namespace tank
