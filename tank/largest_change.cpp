/*
 * Scans the interior cell by cell and keeps a running maximum, which stays 0 when no cell is free.
 */
#include "largest_change.h"

#include <algorithm>

namespace tank {

std::int32_t LargestChangeSinceRef(const TTank& tank) {
  std::int32_t largest = 0;
  for (int X = 1; X < kGridLast; ++X) {
    for (int Y = 1; Y < kGridLast; ++Y) {
      if (!tank.Vana[X][Y].Free) continue;
      // Unsigned, so that it wraps where signed overflow would be undefined: 5 − 8 gives 2^32 − 3,
      // negative once cast, and negates to 3.
      const std::uint32_t diff = static_cast<std::uint32_t>(tank.Vana[X][Y].Value) -
                                 static_cast<std::uint32_t>(tank.VanaRef[X][Y].Value);
      const std::uint32_t magnitude = static_cast<std::int32_t>(diff) < 0 ? 0U - diff : diff;
      largest = std::max(largest, static_cast<std::int32_t>(magnitude));
    }
  }
  return largest;
}

}  // namespace tank
