#include "tank_state.h"

#include "fault.h"

namespace tank {

std::int64_t ToCellWide(long double length, long double tankSide) {
  const long double scaled = Checked(length * 200);
  return RoundToInt64(Checked(scaled / tankSide));
}

std::int32_t ToCell(long double length, long double tankSide) {
  const auto wide = static_cast<std::uint64_t>(ToCellWide(length, tankSide));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
}

}  // namespace tank
