#include "tank_state.h"

#include "fault.h"

namespace tank {

std::int64_t ToCellWide(long double length, long double tankSide) {
  long double scaled = length * 200;
  Settle(scaled);
  CheckFloatFlags();
  long double cells = scaled / tankSide;
  Settle(cells);
  CheckFloatFlags();
  return RoundToInt64(cells);
}

std::int32_t ToCell(long double length, long double tankSide) {
  const auto wide = static_cast<std::uint64_t>(ToCellWide(length, tankSide));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
}

}  // namespace tank
