// The x87 extended arithmetic in integer operations, on raw bits: what the software form of
// Extended is made of, and what the sine and cosine round their results with.
//
// Every function gives exactly the bits that the x87 unit gives in its default mode (64-bit
// precision, round to nearest with ties to even, all exceptions masked) for the C++ operation
// named, and ORs into `flags` the invalid, division-by-zero and overflow flags that the hardware
// raises there (underflow and inexact are not reported). That covers every encoding:
// - denormals are produced by gradual underflow, rounded once;
// - pseudo-denormals (exponent field 0, integer bit set) are read as the value they denote;
// - unnormals, pseudo-infinities and pseudo-NaNs (exponent field not 0, integer bit clear) are
//   invalid operands: the invalid flag and the real indefinite, as the hardware does;
// - a signalling NaN operand raises invalid and comes out quiet; of two NaNs the result is the
//   quiet one, or the one of larger significand (the positive one where they are equal).
// Comparisons follow what GCC emits for long double: the ordered ones (<, <=, >, >=) as the
// signalling compare (invalid for any NaN), == and != as the quiet one (invalid only for a
// signalling NaN).
#pragma once

#include <bit>
#include <cstdint>
#include <utility>

#include "bits.h"

namespace extended::soft {

TBits Add(TBits a, TBits b, unsigned& flags);
TBits Subtract(TBits a, TBits b, unsigned& flags);
TBits Multiply(TBits a, TBits b, unsigned& flags);
TBits Divide(TBits a, TBits b, unsigned& flags);

// a × 2^n, rounded once (ldexpl).
TBits Ldexp(TBits a, int n, unsigned& flags);

enum class TOrder { Less, Equal, Greater, Unordered };
// The order of a and b; `signalling` raises invalid for quiet NaNs too (the ordered compares).
TOrder Compare(TBits a, TBits b, bool signalling, unsigned& flags);

// Exact conversions from integers.
constexpr TBits FromUint64(std::uint64_t value) {
  if (value == 0) return {};
  const int shift = std::countl_zero(value);
  return {value << shift, static_cast<std::uint16_t>(kExponentBias + 63 - shift)};
}
constexpr TBits FromInt64(std::int64_t value) {
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  TBits bits = FromUint64(magnitude);
  if (negative) bits.signExponent |= 0x8000U;
  return bits;
}

// Round to nearest, ties to even, into 64 (llrintl) or 32 bits (the x87 32-bit store): out of
// range, infinite or NaN give invalid and the integer indefinite.
std::int64_t RoundToInt64(TBits a, unsigned& flags);
std::int32_t RoundToInt32(TBits a, unsigned& flags);

// The value of a finite number as sign × m × 2^exponent with m's top bit set (m = 0 for zero);
// false for infinities, NaNs and invalid encodings.
struct TUnpacked {
  bool negative = false;
  std::int32_t exponent = 0;
  std::uint64_t m = 0;
};
bool UnpackFinite(TBits a, TUnpacked& out);

// Whether a significand m with `rest` below it (the bits that shift out, on top; `sticky`: a
// nonzero part below those) rounds up to nearest, ties to even.
constexpr bool RoundsUp(std::uint64_t m, std::uint64_t rest, bool sticky) {
  return rest > kIntegerBit || (rest == kIntegerBit && (sticky || (m & 1U) != 0));
}

// sign × sig × 2^exponent (sig ≠ 0; `sticky` as for RoundPack) rounded once to 64 bits, ties to
// even, with no check of the range: for callers that know the result is normal (RoundPack is
// this with the range's ends). Inline, for the interface row's fast path.
inline TUnpacked RoundUnpacked(bool negative, std::int32_t exponent, TUint128 sig, bool sticky) {
  const auto high = static_cast<std::uint64_t>(sig >> 64);
  const int shift =
      high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(sig));
  sig <<= shift;
  std::uint64_t m = static_cast<std::uint64_t>(sig >> 64);
  std::int32_t e = exponent - shift + 64;
  if (RoundsUp(m, static_cast<std::uint64_t>(sig), sticky)) {
    if (++m == 0) {
      m = kIntegerBit;
      ++e;
    }
  }
  return {negative, e, m};
}

// The exact sum x + y of two nonzero numbers before its rounding: sig × 2^exponent, plus a
// nonzero part below sig's last bit where `sticky` (the smaller operand aligned to the larger
// with 62 guard bits), as Add forms it, for the interface row's RoundUnpacked. (Add keeps its own
// copy on its classified operands: calling this from it cost a quarter of its speed.)
struct TExactSum {
  bool negative = false;
  std::int32_t exponent = 0;
  TUint128 sig = 0;
  bool sticky = false;
};
// False for an exact zero (x = −y).
inline bool SumBeforeRounding(TUnpacked x, TUnpacked y, TExactSum& sum) {
  if (x.exponent < y.exponent || (x.exponent == y.exponent && x.m < y.m)) std::swap(x, y);
  // |x| >= |y|: a sticky bit stands for what shifts out of y.
  const TUint128 big = static_cast<TUint128>(x.m) << 62;
  const int distance = x.exponent - y.exponent;
  TUint128 small = 0;
  bool sticky = false;
  if (distance < 128) {
    const TUint128 aligned = static_cast<TUint128>(y.m) << 62;
    small = distance == 0 ? aligned : aligned >> distance;
    sticky = distance != 0 && (aligned << (128 - distance)) != 0;
  } else {
    sticky = true;
  }
  sum.negative = x.negative;
  sum.exponent = x.exponent - 62;
  sum.sticky = sticky;
  if (x.negative == y.negative) {
    sum.sig = big + small;
    return true;
  }
  // The exact difference lies in (big − small − 1, big − small] when bits were shifted out.
  sum.sig = big - small - (sticky ? 1 : 0);
  return sum.sig != 0 || sticky;
}

// sign × sig × 2^exponent (+ a little more when `sticky`: a nonzero part below sig's last bit),
// rounded once to the extended format, ties to even; overflow gives an infinity and the flag.
TBits RoundPack(bool negative, std::int32_t exponent, TUint128 sig, bool sticky, unsigned& flags);

// Classification by the bits alone (no flags): invalid encodings count as NaN.
bool IsNan(TBits a);
bool IsInf(TBits a);
bool IsFinite(TBits a);

}  // namespace extended::soft
