#include "soft_arith.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace extended::soft {
namespace {

using u128 = TUint128;

enum class TKind { Zero, Finite, Infinite, Quiet, Signalling, Unsupported };

struct TOperand {
  TKind kind = TKind::Zero;
  bool negative = false;
  std::int32_t exponent = 0;  // value = m × 2^exponent, m normalised (top bit set)
  std::uint64_t m = 0;
};

// Exponent of the least significant significand bit of a normal number with biased exponent 1.
constexpr std::int32_t kMinExponent = 1 - kExponentBias - 63;

TOperand Classify(TBits a) {
  TOperand op;
  op.negative = (a.signExponent & 0x8000U) != 0;
  const unsigned biased = a.signExponent & kExponentMask;
  const std::uint64_t m = a.significand;
  if (biased == kExponentMask) {
    if ((m & kIntegerBit) == 0) {
      op.kind = TKind::Unsupported;  // pseudo-infinity or pseudo-NaN
    } else if ((m << 1) == 0) {
      op.kind = TKind::Infinite;
    } else {
      op.kind = (m & kQuietBit) != 0 ? TKind::Quiet : TKind::Signalling;
    }
    op.m = m;
    return op;
  }
  if (biased == 0) {
    if (m == 0) return op;  // zero
    // Denormal or pseudo-denormal: both read with the exponent of biased 1.
    const int shift = std::countl_zero(m);
    op.kind = TKind::Finite;
    op.m = m << shift;
    op.exponent = kMinExponent - shift;
    return op;
  }
  if ((m & kIntegerBit) == 0) {
    op.kind = TKind::Unsupported;  // unnormal
    return op;
  }
  op.kind = TKind::Finite;
  op.m = m;
  op.exponent = static_cast<std::int32_t>(biased) - kExponentBias - 63;
  return op;
}

bool IsNanKind(TKind kind) {
  return kind == TKind::Quiet || kind == TKind::Signalling || kind == TKind::Unsupported;
}

constexpr TBits Zero(bool negative) {
  return {0, static_cast<std::uint16_t>(negative ? 0x8000U : 0U)};
}
constexpr TBits Infinity(bool negative) {
  return {kIntegerBit, static_cast<std::uint16_t>(negative ? 0xFFFFU : 0x7FFFU)};
}

TBits Invalid(unsigned& flags) {
  flags |= kInvalid;
  return kIndefinite;
}

// The result of an operation with at least one NaN or invalid operand (see the header).
TBits PropagateNan(TBits a, const TOperand& x, TBits b, const TOperand& y, unsigned& flags) {
  if (x.kind == TKind::Unsupported || y.kind == TKind::Unsupported) return Invalid(flags);
  if (x.kind == TKind::Signalling || y.kind == TKind::Signalling) flags |= kInvalid;
  a.significand |= kQuietBit;
  b.significand |= kQuietBit;
  const bool aNan = IsNanKind(x.kind);
  const bool bNan = IsNanKind(y.kind);
  if (aNan && bNan) {
    if (x.kind == TKind::Quiet && y.kind == TKind::Signalling) return a;
    if (y.kind == TKind::Quiet && x.kind == TKind::Signalling) return b;
    if (a.significand != b.significand) return b.significand > a.significand ? b : a;
    return (a.signExponent & 0x8000U) == 0 ? a : b;  // equal significands: the positive one
  }
  return aNan ? a : b;
}

TBits PropagateNan(TBits a, const TOperand& x, unsigned& flags) {
  if (x.kind == TKind::Unsupported) return Invalid(flags);
  if (x.kind == TKind::Signalling) flags |= kInvalid;
  a.significand |= kQuietBit;
  return a;
}

// sig >> n, remembering in `sticky` whether any bit shifted out was set.
u128 ShiftRightSticky(u128 sig, int n, bool& sticky) {
  if (n <= 0) return sig;
  if (n >= 128) {
    sticky = sticky || sig != 0;
    return 0;
  }
  sticky = sticky || (sig << (128 - n)) != 0;
  return sig >> n;
}

int CountLeadingZeros(u128 sig) {
  const auto high = static_cast<std::uint64_t>(sig >> 64);
  if (high != 0) return std::countl_zero(high);
  return 64 + std::countl_zero(static_cast<std::uint64_t>(sig));
}

// The bits of the exact value of a finite operand (re-encoded: denormal where it is tiny).
TBits Encode(const TOperand& x, unsigned& flags) {
  if (x.kind == TKind::Zero) return Zero(x.negative);
  return RoundPack(x.negative, x.exponent, x.m, false, flags);
}

// |x| < |y| for finite nonzero operands.
bool MagnitudeBelow(const TOperand& x, const TOperand& y) {
  if (x.exponent != y.exponent) return x.exponent < y.exponent;
  return x.m < y.m;
}

TBits AddOperands(TBits a, TOperand x, TBits b, TOperand y, unsigned& flags) {
  if (IsNanKind(x.kind) || IsNanKind(y.kind)) return PropagateNan(a, x, b, y, flags);
  if (x.kind == TKind::Infinite || y.kind == TKind::Infinite) {
    if (x.kind == TKind::Infinite && y.kind == TKind::Infinite && x.negative != y.negative) {
      return Invalid(flags);
    }
    return Infinity(x.kind == TKind::Infinite ? x.negative : y.negative);
  }
  if (x.kind == TKind::Zero && y.kind == TKind::Zero) return Zero(x.negative && y.negative);
  if (y.kind == TKind::Zero) return Encode(x, flags);
  if (x.kind == TKind::Zero) return Encode(y, flags);
  if (MagnitudeBelow(x, y)) std::swap(x, y);
  // |x| >= |y|: align y to x with 62 guard bits; a sticky bit stands for what shifts out.
  const std::int32_t exponent = x.exponent - 62;
  const u128 big = static_cast<u128>(x.m) << 62;
  bool sticky = false;
  const int distance = x.exponent - y.exponent;
  const u128 small = distance >= 128
                         ? (sticky = true, u128{0})
                         : ShiftRightSticky(static_cast<u128>(y.m) << 62, distance, sticky);
  if (x.negative == y.negative) return RoundPack(x.negative, exponent, big + small, sticky, flags);
  // The exact difference lies in (big − small − 1, big − small] when bits were shifted out.
  const u128 difference = big - small - (sticky ? 1 : 0);
  if (difference == 0 && !sticky) return Zero(false);
  return RoundPack(x.negative, exponent, difference, sticky, flags);
}

}  // namespace

TBits RoundPack(bool negative, std::int32_t exponent, u128 sig, bool sticky, unsigned& flags) {
  if (sig == 0) {
    // Only a sticky remainder: far below the smallest denormal's half, rounds to zero.
    return Zero(negative);
  }
  const int shift = CountLeadingZeros(sig);
  sig <<= shift;
  exponent -= shift;
  // value ≈ (sig >> 64) × 2^(exponent + 64); the biased exponent of that normalised significand:
  std::int64_t biased = static_cast<std::int64_t>(exponent) + 64 + 63 + kExponentBias;
  if (biased <= 0) {
    sig = ShiftRightSticky(sig, static_cast<int>(std::min<std::int64_t>(1 - biased, 200)), sticky);
    biased = 0;
  }
  std::uint64_t m = static_cast<std::uint64_t>(sig >> 64);
  if (RoundsUp(m, static_cast<std::uint64_t>(sig), sticky)) {
    ++m;
    if (m == 0) {  // carried out of the significand
      m = kIntegerBit;
      ++biased;
    } else if (biased == 0 && m == kIntegerBit) {
      biased = 1;  // a denormal rounded up to the smallest normal
    }
  }
  if (biased >= kExponentMask) {
    flags |= kOverflow;
    return Infinity(negative);
  }
  const auto field = static_cast<std::uint16_t>((negative ? 0x8000U : 0U) | biased);
  return {m, field};
}

TBits Add(TBits a, TBits b, unsigned& flags) {
  return AddOperands(a, Classify(a), b, Classify(b), flags);
}

TBits Subtract(TBits a, TBits b, unsigned& flags) {
  TOperand y = Classify(b);
  if (!IsNanKind(y.kind)) y.negative = !y.negative;  // a NaN keeps its own sign
  return AddOperands(a, Classify(a), b, y, flags);
}

TBits Multiply(TBits a, TBits b, unsigned& flags) {
  const TOperand x = Classify(a);
  const TOperand y = Classify(b);
  if (IsNanKind(x.kind) || IsNanKind(y.kind)) return PropagateNan(a, x, b, y, flags);
  const bool negative = x.negative != y.negative;
  if (x.kind == TKind::Infinite || y.kind == TKind::Infinite) {
    if (x.kind == TKind::Zero || y.kind == TKind::Zero) return Invalid(flags);
    return Infinity(negative);
  }
  if (x.kind == TKind::Zero || y.kind == TKind::Zero) return Zero(negative);
  const u128 product = static_cast<u128>(x.m) * y.m;
  return RoundPack(negative, x.exponent + y.exponent, product, false, flags);
}

TBits Divide(TBits a, TBits b, unsigned& flags) {
  const TOperand x = Classify(a);
  const TOperand y = Classify(b);
  if (IsNanKind(x.kind) || IsNanKind(y.kind)) return PropagateNan(a, x, b, y, flags);
  const bool negative = x.negative != y.negative;
  if (x.kind == TKind::Infinite) {
    if (y.kind == TKind::Infinite) return Invalid(flags);
    return Infinity(negative);
  }
  if (y.kind == TKind::Infinite) return Zero(negative);
  if (y.kind == TKind::Zero) {
    if (x.kind == TKind::Zero) return Invalid(flags);
    flags |= kDivByZero;
    return Infinity(negative);
  }
  if (x.kind == TKind::Zero) return Zero(negative);
  // A 64-bit quotient with its top bit set; the remainder tells the rounding.
  const int shift = x.m >= y.m ? 63 : 64;
  const u128 dividend = static_cast<u128>(x.m) << shift;
  const auto quotient = static_cast<std::uint64_t>(dividend / y.m);
  const auto remainder = static_cast<std::uint64_t>(dividend % y.m);
  // Below the quotient: half and sticky bits that stand for remainder / y.m.
  std::uint64_t below = 0;
  if (remainder != 0) {
    const std::uint64_t half = y.m - remainder;  // remainder > y.m / 2 ⇔ remainder > half
    below = remainder > half ? kIntegerBit | 1U : remainder == half ? kIntegerBit : 1U;
  }
  const u128 sig = (static_cast<u128>(quotient) << 64) | below;
  return RoundPack(negative, x.exponent - y.exponent - shift - 64, sig, false, flags);
}

TBits Ldexp(TBits a, int n, unsigned& flags) {
  const TOperand x = Classify(a);
  if (IsNanKind(x.kind)) return PropagateNan(a, x, flags);
  if (x.kind == TKind::Infinite) return Infinity(x.negative);
  if (x.kind == TKind::Zero) return Zero(x.negative);
  const std::int32_t limit = 1 << 17;  // beyond any overflow or underflow
  const std::int32_t step = n > limit ? limit : n < -limit ? -limit : n;
  return RoundPack(x.negative, x.exponent + step, x.m, false, flags);
}

TOrder Compare(TBits a, TBits b, bool signalling, unsigned& flags) {
  const TOperand x = Classify(a);
  const TOperand y = Classify(b);
  if (IsNanKind(x.kind) || IsNanKind(y.kind)) {
    const bool raises = signalling || x.kind == TKind::Signalling || y.kind == TKind::Signalling ||
                        x.kind == TKind::Unsupported || y.kind == TKind::Unsupported;
    if (raises) flags |= kInvalid;
    return TOrder::Unordered;
  }
  // Order by a key: zeros meet in the middle, infinities at the ends.
  auto rank = [](const TOperand& v) -> int {
    if (v.kind == TKind::Zero) return 0;
    if (v.kind == TKind::Infinite) return v.negative ? -2 : 2;
    return v.negative ? -1 : 1;
  };
  const int rx = rank(x);
  const int ry = rank(y);
  if (rx != ry) return rx < ry ? TOrder::Less : TOrder::Greater;
  if (rx == 0 || rx == 2 || rx == -2) return TOrder::Equal;
  if (x.exponent == y.exponent && x.m == y.m) return TOrder::Equal;
  const bool xSmaller = MagnitudeBelow(x, y);
  return xSmaller != x.negative ? TOrder::Less : TOrder::Greater;
}

namespace {

// |a| rounded to an integer, ties to even; false when it is 2^64 or more (or not finite).
bool RoundMagnitude(const TOperand& x, std::uint64_t& magnitude) {
  if (x.kind == TKind::Zero) {
    magnitude = 0;
    return true;
  }
  if (x.kind != TKind::Finite) return false;
  if (x.exponent >= 0) {
    if (x.exponent > 0) return false;
    magnitude = x.m;
    return true;
  }
  if (x.exponent < -64) {
    magnitude = 0;  // below 1/2
    return true;
  }
  const int shift = -x.exponent;  // 1..64
  const std::uint64_t whole = shift == 64 ? 0 : x.m >> shift;
  const std::uint64_t fraction = x.m << (64 - shift);  // the bits shifted out, on top
  const bool up = fraction > kIntegerBit || (fraction == kIntegerBit && (whole & 1U) != 0);
  magnitude = whole + (up ? 1 : 0);  // whole < 2^63: no carry out
  return true;
}

}  // namespace

std::int64_t RoundToInt64(TBits a, unsigned& flags) {
  const TOperand x = Classify(a);
  std::uint64_t magnitude = 0;
  const std::uint64_t limit = x.negative ? kIntegerBit : kIntegerBit - 1;
  if (!RoundMagnitude(x, magnitude) || magnitude > limit) {
    flags |= kInvalid;
    return kInt64Indefinite;
  }
  const std::uint64_t value = x.negative ? 0 - magnitude : magnitude;
  return static_cast<std::int64_t>(value);
}

std::int32_t RoundToInt32(TBits a, unsigned& flags) {
  const TOperand x = Classify(a);
  std::uint64_t magnitude = 0;
  const std::uint64_t limit = x.negative ? 0x80000000ULL : 0x7FFFFFFFULL;
  if (!RoundMagnitude(x, magnitude) || magnitude > limit) {
    flags |= kInvalid;
    return kInt32Indefinite;
  }
  const auto low = static_cast<std::uint32_t>(x.negative ? 0 - magnitude : magnitude);
  return static_cast<std::int32_t>(low);
}

bool UnpackFinite(TBits a, TUnpacked& out) {
  const TOperand x = Classify(a);
  if (x.kind != TKind::Zero && x.kind != TKind::Finite) return false;
  out = {x.negative, x.exponent, x.m};
  return true;
}

bool IsNan(TBits a) {
  return IsNanKind(Classify(a).kind);
}

bool IsInf(TBits a) {
  return Classify(a).kind == TKind::Infinite;
}

bool IsFinite(TBits a) {
  const TKind kind = Classify(a).kind;
  return kind == TKind::Zero || kind == TKind::Finite;
}

}  // namespace extended::soft
