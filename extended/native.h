// Conversions between Extended and the platform's long double, for what is not the answer: the
// read-outs' numbers (readout/decimal_text.h), and tests that state values as long double
// literals. The answer itself never passes through them.
//
// ToLongDouble is exact wherever long double holds a 64-bit significand and the extended
// exponent range (x87, and the 128-bit quad of other machines); elsewhere it rounds once.
// FromLongDouble exists only where long double is the x87 format, and is exact there.
//   ToLongDouble(Extended(3) / 4) → 0.75L;   FromLongDouble(0.1L) == Extended(1) / 10 → true
#pragma once

#include <cmath>
#include <cstring>
#include <ostream>

#include "extended.h"

namespace extended {

inline long double ToLongDouble(Extended value) {
#if !QUELLOR_SOFT_EXTENDED
  return value.Native();
#else
  const TBits bits = value.Bits();
  const bool negative = (bits.signExponent & 0x8000U) != 0;
  long double magnitude = 0;
  if (IsNan(value)) {
    magnitude = __builtin_nanl("");
  } else if (IsInf(value)) {
    magnitude = __builtin_huge_vall();
  } else {
    soft::TUnpacked unpacked;
    soft::UnpackFinite(bits, unpacked);
    // m × 2^exponent, m < 2^64: the 64-bit significand converts exactly where long double holds
    // 64 bits, and the scaling by a power of two is exact unless the result is denormal there.
    magnitude = std::ldexp(static_cast<long double>(unpacked.m), unpacked.exponent);
  }
  return negative ? -magnitude : magnitude;
#endif
}

#if QUELLOR_HAS_X87_LONG_DOUBLE
inline Extended FromLongDouble(long double value) {
  TBits bits;
  std::memcpy(&bits.significand, &value, 8);
  std::memcpy(&bits.signExponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
  return Extended::FromBits(bits);
}

// GoogleTest's printer: the value (as long double) and its 80 bits.
inline void PrintTo(const Extended& value, std::ostream* out) {
  const TBits bits = value.Bits();
  const auto flags = out->flags();
  *out << ToLongDouble(value) << " (" << std::hex << bits.signExponent << ':' << bits.significand
       << ')';
  out->flags(flags);
}

namespace literals {
// 0.1_x: the literal as the compiler rounds it to the x87 format, as an Extended.
inline Extended operator""_x(long double value) {
  return FromLongDouble(value);
}
}  // namespace literals
#endif

}  // namespace extended
