#include "trig.h"

#include <array>
#include <bit>
#include <cstdint>

#include "soft_arith.h"

namespace extended::trig {
namespace {

using u128 = TUint128;

constexpr std::uint64_t kTwoOverPi[] = {
#include "two_over_pi.inc"
};
constexpr int kTwoOverPiBits = static_cast<int>(sizeof(kTwoOverPi) * 8);

// π/2 × 2^127, rounded (its binary digits: 1.921fb54442d18469898cc51701b839a2... hex).
constexpr u128 kHalfPi = (static_cast<u128>(0xC90FDAA22168C234ULL) << 64) | 0xC4C6628B80DC1CD1ULL;

// 64 bits of 2/π from the bit of weight 2^-first on (first may be below 1: zeros there).
std::uint64_t TwoOverPiBits(int first) {
  std::uint64_t word = 0;
  for (int k = 0; k < 64; ++k) {
    const int index = first + k;  // weight 2^-index
    if (index < 1 || index > kTwoOverPiBits) continue;
    const int bit = index - 1;
    const std::uint64_t value = (kTwoOverPi[bit / 64] >> (63 - bit % 64)) & 1U;
    word |= value << (63 - k);
  }
  return word;
}

// The same, a word at a time where the window is aligned, else from two words.
std::uint64_t TwoOverPiWord(int first) {
  if (first < 1 || first + 63 > kTwoOverPiBits) return TwoOverPiBits(first);
  const int bit = first - 1;
  const int word = bit / 64;
  const int offset = bit % 64;
  if (offset == 0) return kTwoOverPi[word];
  const std::uint64_t next =
      word + 1 < static_cast<int>(std::size(kTwoOverPi)) ? kTwoOverPi[word + 1] : 0;
  return (kTwoOverPi[word] << offset) | (next >> (64 - offset));
}

// High 128 bits of a × b.
u128 MulHigh(u128 a, u128 b) {
  const u128 aLow = static_cast<std::uint64_t>(a);
  const u128 aHigh = a >> 64;
  const u128 bLow = static_cast<std::uint64_t>(b);
  const u128 bHigh = b >> 64;
  const u128 low = aLow * bLow;
  const u128 middle1 = aHigh * bLow;
  const u128 middle2 = aLow * bHigh;
  const u128 carry =
      ((low >> 64) + static_cast<std::uint64_t>(middle1) + static_cast<std::uint64_t>(middle2)) >>
      64;
  return aHigh * bHigh + (middle1 >> 64) + (middle2 >> 64) + carry;
}

// The full 256-bit product a × b as {high, low}.
struct TWide {
  u128 high;
  u128 low;
};
TWide MulWide(u128 a, u128 b) {
  const u128 high = MulHigh(a, b);
  return {high, a * b};
}

// A reduced argument: |x| = (q + r / (π/2)) × π/2 mod 2π, r = R × 2^exponent ≥ 0 with R's top
// bit set, `negative` when the residue was taken from above (the true reduced value is −r).
struct TReduced {
  unsigned quadrant = 0;
  bool negative = false;
  u128 r = 0;
  std::int32_t exponent = 0;
};

// |x| mod π/2 by the 384 bits of 2/π that matter for x = m × 2^s: those of weight 2^-(s−1) and
// below (the ones above give whole multiples of 4 quadrants).
TReduced Reduce(std::uint64_t m, std::int32_t s) {
  constexpr int kWords = 6;
  std::array<std::uint64_t, kWords> window{};  // most significant first
  for (int k = 0; k < kWords; ++k) window[k] = TwoOverPiWord(s - 1 + 64 * k);
  // product = m × window, 7 words, least significant first; its value is product × 2^-382
  // quadrants.
  std::array<std::uint64_t, kWords + 1> product{};
  u128 carry = 0;
  for (int k = kWords - 1; k >= 0; --k) {
    const u128 part = static_cast<u128>(m) * window[k] + carry;
    product[kWords - 1 - k] = static_cast<std::uint64_t>(part);
    carry = part >> 64;
  }
  product[kWords] = static_cast<std::uint64_t>(carry);
  // Bits 382 and 383 are the quadrant, bits 0..381 the fraction of one.
  TReduced reduced;
  reduced.quadrant = static_cast<unsigned>(product[5] >> 62) & 3U;
  product[5] &= (1ULL << 62) - 1;
  product[6] = 0;
  if ((product[5] >> 61) != 0) {  // fraction ≥ 1/2: take 1 − fraction, one quadrant on
    reduced.quadrant = (reduced.quadrant + 1) & 3U;
    reduced.negative = true;
    std::uint64_t borrow = 0;
    for (int k = 0; k < 6; ++k) {
      const std::uint64_t value = product[k];
      product[k] = 0 - value - borrow;
      borrow = (value != 0 || borrow != 0) ? 1 : 0;
    }
    product[5] &= (1ULL << 62) - 1;
  }
  // The leading 128 bits of the fraction (value fraction × 2^-382).
  int top = 5;
  while (top > 0 && product[top] == 0) --top;
  if (product[top] == 0) return reduced;  // x a multiple of π/2 to 382 bits: cannot happen
  const int lead = std::countl_zero(product[top]);
  auto wordAt = [&](int k) { return k >= 0 ? product[k] : 0ULL; };
  auto shifted = [&](int k) {  // word k of the fraction shifted left by lead
    return lead == 0 ? wordAt(k) : (wordAt(k) << lead) | (wordAt(k - 1) >> (64 - lead));
  };
  const u128 fraction = (static_cast<u128>(shifted(top)) << 64) | shifted(top - 1);
  // fraction's value × 2^(64 (top − 1) − lead − 382) quadrants; times π/2 (kHalfPi × 2^-127).
  const TWide wide = MulWide(fraction, kHalfPi);
  std::int32_t exponent = 64 * (top - 1) - lead - 382 - 127 + 128;
  u128 r = wide.high;
  if ((r >> 127) == 0) {
    r = (r << 1) | (wide.low >> 127);
    --exponent;
  }
  reduced.r = r;
  reduced.exponent = exponent;
  return reduced;
}

// 1/k! × 2^127, truncated, for k = 0..34.
constexpr std::array<u128, 35> InverseFactorials() {
  std::array<u128, 35> table{};
  u128 factorial = 1;
  for (unsigned k = 0; k < table.size(); ++k) {
    if (k > 0) factorial *= k;
    table[k] = k <= 33 ? (static_cast<u128>(1) << 127) / factorial : 0;  // 34! > 2^127
  }
  return table;
}
constexpr std::array<u128, 35> kInverseFactorial = InverseFactorials();

// Σ (−z)^n / (2n + first)! for n = 0..16, Horner's scheme in 1.127 fixed point; z in 0.128.
// Every partial sum lies in (0, 1] for z ≤ (π/4)^2, so no step wraps.
u128 Series(u128 z, unsigned first) {
  constexpr int kTerms = 17;  // the next term is below 2^-139 for z ≤ (π/4)^2
  u128 sum = kInverseFactorial[2 * (kTerms - 1) + first];
  for (int n = kTerms - 2; n >= 0; --n) {
    sum = kInverseFactorial[2 * n + first] - MulHigh(z, sum);
  }
  return sum;
}

struct TSinCos {
  TBits sin;
  TBits cos;
};

// sin r and cos r for 0 ≤ r = R × 2^exponent < π/4 + a little, R's top bit set.
TSinCos SinCosReduced(u128 R, std::int32_t exponent) {
  unsigned ignored = 0;
  // r = (R / 2^128) × 2^-t
  const std::int32_t t = -(exponent + 128);
  u128 z = MulHigh(R, R);  // (R / 2^128)^2 in 0.128
  z = 2 * t >= 128 ? 0 : z >> (2 * t);
  const u128 sinOverR = Series(z, 1);
  const u128 cosine = Series(z, 0);
  const TWide product = MulWide(R, sinOverR);  // value product × 2^(exponent − 127)
  const TBits sin =
      soft::RoundPack(false, exponent - 127 + 128, product.high, product.low != 0, ignored);
  const TBits cos = soft::RoundPack(false, -127, cosine, false, ignored);
  return {sin, cos};
}

TBits Negated(TBits bits) {
  bits.signExponent ^= 0x8000U;
  return bits;
}

enum class TWhich { Sin, Cos };

TBits Evaluate(TBits x, TWhich which, unsigned& flags) {
  const unsigned biased = x.signExponent & kExponentMask;
  const bool negative = (x.signExponent & 0x8000U) != 0;
  soft::TUnpacked value;
  if (!soft::UnpackFinite(x, value)) {
    if (biased == kExponentMask && (x.significand & kIntegerBit) != 0 &&
        (x.significand << 1) != 0) {  // a NaN
      if ((x.significand & kQuietBit) == 0) flags |= kInvalid;
      x.significand |= kQuietBit;
      return x;
    }
    flags |= kInvalid;  // infinity or an invalid encoding
    return kIndefinite;
  }
  const TBits one{kIntegerBit, kExponentBias};
  if (value.m == 0 || value.exponent + 63 < -32) {  // |x| < 2^-32: the first term rounds alone
    if (which == TWhich::Cos) return one;
    unsigned ignored = 0;
    return value.m == 0 ? x : soft::RoundPack(negative, value.exponent, value.m, false, ignored);
  }
  TReduced reduced;
  if (value.exponent + 63 < -1) {  // |x| < 1/2 < π/4: no reduction
    reduced.r = static_cast<u128>(value.m) << 64;
    reduced.exponent = value.exponent - 64;
  } else {
    reduced = Reduce(value.m, value.exponent);
  }
  const TSinCos sc = SinCosReduced(reduced.r, reduced.exponent);
  // sin and cos of the signed reduced argument.
  const TBits s = reduced.negative ? Negated(sc.sin) : sc.sin;
  const TBits c = sc.cos;
  // |x| = q × π/2 + r: sin |x| = (s, c, −s, −c)[q], cos |x| = (c, −s, −c, s)[q].
  TBits result;
  if (which == TWhich::Sin) {
    const TBits table[4] = {s, c, Negated(s), Negated(c)};
    result = table[reduced.quadrant];
    if (negative) result = Negated(result);
  } else {
    const TBits table[4] = {c, Negated(s), Negated(c), s};
    result = table[reduced.quadrant];
  }
  return result;
}

}  // namespace

TBits Sin(TBits x, unsigned& flags) {
  return Evaluate(x, TWhich::Sin, flags);
}

TBits Cos(TBits x, unsigned& flags) {
  return Evaluate(x, TWhich::Cos, flags);
}

}  // namespace extended::trig
