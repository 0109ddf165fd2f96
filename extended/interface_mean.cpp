#include "interface_mean.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

namespace extended {
namespace {

using u128 = TUint128;

using soft::TUnpacked;

// RN(n × f) for a 32-bit integer n ≠ 0. The range needs no check here: CannotFault keeps every
// step finite, and a step below the normal range only feeds a quotient far below 1/2, which
// rounds to 0 as the hardware's does.
inline TUnpacked Product(std::int32_t n, const TUnpacked& f) {
  const std::uint64_t magnitude = n < 0
                                      ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(n))
                                      : static_cast<std::uint64_t>(n);
  return soft::RoundUnpacked((n < 0) != f.negative, f.exponent, static_cast<u128>(magnitude) * f.m,
                             false);
}

// RN(a + b); false for an exact zero.
inline bool Sum(const TUnpacked& a, const TUnpacked& b, TUnpacked& sum) {
  soft::TExactSum exact;
  if (!soft::SumBeforeRounding(a, b, exact)) return false;
  sum = soft::RoundUnpacked(exact.negative, exact.exponent, exact.sig, exact.sticky);
  return true;
}

// (high:low) / divisor for a divisor with its top bit set and high < divisor, by the
// divisor's precomputed reciprocal ⌊(2^128 − 1) / divisor⌋ − 2^64: two multiplications and at
// most two corrections instead of a division (Möller and Granlund, "Improved division by
// invariant integers", IEEE Trans. Computers 60 (2011), algorithm 4). Exact.
inline std::uint64_t Divide128(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                               std::uint64_t reciprocal, std::uint64_t& remainder) {
  const u128 estimate =
      static_cast<u128>(reciprocal) * high + ((static_cast<u128>(high) << 64) | low);
  auto q = static_cast<std::uint64_t>(estimate >> 64) + 1;
  const auto fraction = static_cast<std::uint64_t>(estimate);
  std::uint64_t r = low - q * divisor;
  if (r > fraction) {
    --q;
    r += divisor;
  }
  if (r >= divisor) {
    ++q;
    r -= divisor;
  }
  remainder = r;
  return q;
}

// RoundToInt64(RN(n / d)) where |n / d| < 2^62; `reciprocal` is d.m's (Divide128).
inline std::int64_t RoundedQuotient(const TUnpacked& n, const TUnpacked& d,
                                    std::uint64_t reciprocal) {
  const std::uint64_t dm = d.m;
  // A 64-bit quotient with its top bit set: n.m × 2^63 or × 2^64, over d.m.
  const bool shiftLess = n.m >= dm;
  const std::uint64_t high = shiftLess ? n.m >> 1 : n.m;
  const std::uint64_t low = shiftLess ? n.m << 63 : 0;
  std::uint64_t remainder = 0;
  std::uint64_t q = Divide128(high, low, dm, reciprocal, remainder);
  std::int32_t e = n.exponent - d.exponent - (shiftLess ? 63 : 64);
  if (remainder != 0) {
    const std::uint64_t half = dm - remainder;  // remainder > dm / 2 ⇔ remainder > half
    if (remainder > half || (remainder == half && (q & 1U) != 0)) {
      if (++q == 0) {
        q = kIntegerBit;
        ++e;
      }
    }
  }
  // The quotient q × 2^e, e ≤ −2, rounded to an integer, ties to even.
  const int shift = -e;
  std::uint64_t magnitude = 0;
  if (shift <= 64) {
    const std::uint64_t whole = shift == 64 ? 0 : q >> shift;
    const std::uint64_t fraction = q << (64 - shift);
    const bool up = fraction > kIntegerBit || (fraction == kIntegerBit && (whole & 1U) != 0);
    magnitude = whole + (up ? 1 : 0);
  }
  const bool negative = n.negative != d.negative;
  return static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
}

}  // namespace

TSoftInterfaceMean::TSoftInterfaceMean(Soft sigma1, Soft sigma2, Soft sigmaSum)
    : sigma1_(sigma1), sigma2_(sigma2), sigmaSum_(sigmaSum) {
  // Normal numbers only (no zero, denormal or invalid encoding).
  auto normal = [](Soft s, TUnpacked& f) {
    const TBits bits = s.Bits();
    const unsigned biased = bits.signExponent & kExponentMask;
    if (biased == 0 || biased == kExponentMask || (bits.significand & kIntegerBit) == 0) {
      return false;
    }
    return soft::UnpackFinite(bits, f);
  };
  if (!normal(sigma1, f1_) || !normal(sigma2, f2_) || !normal(sigmaSum, sum_)) return;
  // floor(log2 |σ|) = exponent + 63.
  const std::int32_t largest = std::max(f1_.exponent, f2_.exponent) + 63;
  reciprocal_ = static_cast<std::uint64_t>(~u128{0} / sum_.m);  // − 2^64: the top bit drops
  fast_ = largest <= 16342 && largest - (sum_.exponent + 63) <= 29;
  // The estimate's bound holds for binary64 arithmetic without excess precision only.
#if FLT_EVAL_METHOD == 0
  // The bound also needs |σ1| + |σ2| = |Σ| (within the sum's rounding): Σ is their sum.
  unsigned sumFlags = 0;
  const bool sumOfBoth = soft::Add(sigma1.Bits(), sigma2.Bits(), sumFlags) == sigmaSum.Bits();
  estimate_ = fast_ && sumOfBoth && f1_.negative == f2_.negative;
#endif
  if (!estimate_) return;
  // σ / Σ = (m / m_Σ) × 2^(e − e_Σ), |σ / Σ| ≤ 1: three roundings (the conversions of the
  // significands and the division; the scaling is exact but below the normal range).
  auto ratio = [this](const TUnpacked& f) {
    const double quotient = static_cast<double>(f.m) / static_cast<double>(sum_.m);
    const double magnitude = std::ldexp(quotient, f.exponent - sum_.exponent);
    return f.negative != sum_.negative ? -magnitude : magnitude;
  };
  ratio1_ = ratio(f1_);
  ratio2_ = ratio(f2_);
}

std::int64_t TSoftInterfaceMean::Fast(std::int32_t above, std::int32_t below) const {
  // below × σ2 + above × σ1, each product rounded, then the sum rounded; a zero term adds
  // nothing (x + 0 is x exactly).
  TUnpacked n{};
  if (below != 0 && above != 0) {
    if (!Sum(Product(below, f2_), Product(above, f1_), n)) return 0;
  } else if (below != 0) {
    n = Product(below, f2_);
  } else if (above != 0) {
    n = Product(above, f1_);
  } else {
    return 0;
  }
  return RoundedQuotient(n, sum_, reciprocal_);
}

}  // namespace extended
