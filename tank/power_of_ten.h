// 10^k in extended precision, by squaring: the scale of the sheet's numbers (text to extended) and
// of the message's (extended to text).
//
// The products are those of the binary expansion of k, lowest bit first (extended::PowerOfTen),
// so the result is exact up to 10^27 and otherwise the same for every caller. Beyond 10^4932 it
// overflows to infinity; the last squaring may overflow for large k even where the result does
// not. Both raise the overflow flag, which the callers drop (TFlagScope) around their conversions.
// PowerOfTen(0) → 1, PowerOfTen(3) → 1000.
#pragma once

#include <cstdint>

#include "extended.h"

namespace tank {

// k >= 0.
inline Extended PowerOfTen(std::int64_t k) {
  return extended::PowerOfTen<Extended>(static_cast<std::uint64_t>(k));
}

}  // namespace tank
