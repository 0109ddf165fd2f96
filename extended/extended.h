// Extended: the one floating-point type of the core and the message, the x87 80-bit extended
// format (64-bit significand, 15-bit exponent, round to nearest with ties to even) on every
// machine.
//
// On x86 it is the hardware's long double (Hard); built with -DQUELLOR_SOFT_EXTENDED=ON, or on a
// machine whose long double is another format, it is the software form (Soft), which gives the
// same bits and raises the same invalid, division-by-zero and overflow flags at the same
// operations. Both forms offer the same operators and functions, so code written for one builds
// unchanged with the other:
//
//   Extended n = 0;  n = n * 10 + 3;                     // exact, as long double
//   extended::ClearFlags();  Extended q = n / 0;         // TestFlags() == kDivByZero
//   std::int64_t cell = RoundToInt64(q);                 // llrintl: kInvalid, INT64_MIN
//
// Functions (found by argument-dependent lookup, for both forms): Fabs, SignBit, IsNan, IsInf,
// IsFinite, Ldexp, RoundToInt64, RoundToInt32, Sin, Cos; here: PowerOfTen, DecimalExponent,
// Settle. A build whose long double is not the x87 format and that did not choose the software
// form stops here rather than give other answers.
#pragma once

#include <cstdint>

#include "bits.h"
#include "hard.h"
#include "soft.h"

#ifndef QUELLOR_SOFT_EXTENDED
#define QUELLOR_SOFT_EXTENDED 0
#endif

#if !QUELLOR_SOFT_EXTENDED && !QUELLOR_HAS_X87_LONG_DOUBLE
#error "long double is not the x87 80-bit format here: build with -DQUELLOR_SOFT_EXTENDED=ON"
#endif

namespace extended {

#if QUELLOR_SOFT_EXTENDED
using Extended = Soft;
#else
using Extended = Hard;
#endif

// The invalid, division-by-zero and overflow flags of the chosen form (TFlag bits).
inline void ClearFlags() {
  Extended::ClearFlags();
}
inline unsigned TestFlags() {
  return Extended::TestFlags();
}
// Drops the flags raised while it lives (the sheet and the number form read quietly).
using TFlagScope = Extended::TFlagScope;

// Forces `value` to be computed before the next flag test: the compiler may otherwise move a
// hardware operation across the (to it) unrelated test.
template <class T>
inline void Settle(T& value) {
  asm volatile("" : "+m"(value));
}

// 10^k for k ≥ 0 by squaring, the multiplications in the core's order: result × factor for each
// set bit of k from the lowest, factor × factor after each bit (so the last squaring may
// overflow and raise the flag although the result does not). Exact up to 10^27.
template <class T>
T PowerOfTen(std::uint64_t k) {
  T result = 1;
  T factor = 10;
  for (; k != 0; k >>= 1U) {
    if ((k & 1U) != 0) result *= factor;
    factor *= factor;
  }
  return result;
}

// floor(log10 |x|) within one, for finite nonzero x, from the binary exponent alone (no flags):
// a first guess at a decimal exponent, for a caller that corrects it by scaling.
template <class T>
int DecimalExponent(T x) {
  soft::TUnpacked value;
  soft::UnpackFinite(x.Bits(), value);
  // floor(log2 |x|) × log10 2 (1292913986 / 2^32, low by less than 2^-31).
  const std::int64_t binary = static_cast<std::int64_t>(value.exponent) + 63;
  return static_cast<int>((binary * 1292913986LL) >> 32);
}

}  // namespace extended

using extended::Extended;
