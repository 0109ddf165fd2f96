#include "tank_state.h"

#include "fault.h"

namespace tank {

std::int32_t ToCell(long double length, long double tankSide) {
  long double scaled = length * 200;
  Settle(scaled);
  CheckFloatFlags();
  long double cells = scaled / tankSide;
  Settle(cells);
  CheckFloatFlags();
  return RoundToInt32(cells);
}

}  // namespace tank
