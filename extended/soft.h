// Soft: the x87 80-bit extended type in software, bit for bit what the hardware computes.
//
// It behaves as long double does on x86 with GCC: the same operators (+ − × ÷, unary −, the six
// comparisons), the same implicit conversions from integers, the same results bit for bit and the
// same invalid, division-by-zero and overflow flags, raised at the same operations (see
// soft_arith.h for the rules). The flags are this thread's own and sticky: ClearFlags() clears
// them, TestFlags() reads them. A TFlagScope drops what is raised inside it.
//
//   Soft n = 0;  n = n * 10 + 7;                       // 7, exact
//   Soft::ClearFlags();  Soft(1) / Soft(0);            // TestFlags() == kDivByZero
#pragma once

#include <concepts>
#include <cstdint>

#include "bits.h"
#include "soft_arith.h"

namespace extended {

namespace soft {
// This thread's sticky flags (TFlag bits).
extern thread_local unsigned threadFlags;
}  // namespace soft

class Soft {
 public:
  constexpr Soft() = default;  // +0
  template <std::integral I>
  constexpr Soft(I value)  // NOLINT(google-explicit-constructor): as long double converts
      : bits_(std::is_signed_v<I> ? soft::FromInt64(static_cast<std::int64_t>(value))
                                  : soft::FromUint64(static_cast<std::uint64_t>(value))) {}

  static constexpr Soft FromBits(TBits bits) {
    Soft s;
    s.bits_ = bits;
    return s;
  }
  constexpr TBits Bits() const { return bits_; }

  // The largest finite value (LDBL_MAX).
  static constexpr Soft Max() { return FromBits({~0ULL, 0x7FFE}); }
  static constexpr Soft Infinity() { return FromBits({kIntegerBit, 0x7FFF}); }

  static void ClearFlags() { soft::threadFlags = 0; }
  static unsigned TestFlags() { return soft::threadFlags; }

  // Flags raised while it lives are dropped; those raised before are kept.
  class TFlagScope {
   public:
    TFlagScope() : saved_(soft::threadFlags) { soft::threadFlags = 0; }
    ~TFlagScope() { soft::threadFlags = saved_; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

   private:
    unsigned saved_;
  };

  friend Soft operator+(Soft a, Soft b) {
    return FromBits(soft::Add(a.bits_, b.bits_, soft::threadFlags));
  }
  friend Soft operator-(Soft a, Soft b) {
    return FromBits(soft::Subtract(a.bits_, b.bits_, soft::threadFlags));
  }
  friend Soft operator*(Soft a, Soft b) {
    return FromBits(soft::Multiply(a.bits_, b.bits_, soft::threadFlags));
  }
  friend Soft operator/(Soft a, Soft b) {
    return FromBits(soft::Divide(a.bits_, b.bits_, soft::threadFlags));
  }
  // Negation flips the sign bit only, of any encoding, and raises nothing (fchs).
  friend constexpr Soft operator-(Soft a) {
    a.bits_.signExponent ^= 0x8000U;
    return a;
  }
  Soft& operator+=(Soft b) { return *this = *this + b; }
  Soft& operator-=(Soft b) { return *this = *this - b; }
  Soft& operator*=(Soft b) { return *this = *this * b; }
  Soft& operator/=(Soft b) { return *this = *this / b; }

  friend bool operator==(Soft a, Soft b) { return Order(a, b, false) == soft::TOrder::Equal; }
  friend bool operator!=(Soft a, Soft b) { return !(a == b); }
  friend bool operator<(Soft a, Soft b) { return Order(a, b, true) == soft::TOrder::Less; }
  friend bool operator>(Soft a, Soft b) { return Order(a, b, true) == soft::TOrder::Greater; }
  friend bool operator<=(Soft a, Soft b) {
    const soft::TOrder order = Order(a, b, true);
    return order == soft::TOrder::Less || order == soft::TOrder::Equal;
  }
  friend bool operator>=(Soft a, Soft b) {
    const soft::TOrder order = Order(a, b, true);
    return order == soft::TOrder::Greater || order == soft::TOrder::Equal;
  }

 private:
  static soft::TOrder Order(Soft a, Soft b, bool signalling) {
    return soft::Compare(a.bits_, b.bits_, signalling, soft::threadFlags);
  }

  TBits bits_{};
};

// The functions of <cmath> that the core uses, by the same rules.
inline Soft Fabs(Soft a) {
  TBits bits = a.Bits();
  bits.signExponent &= 0x7FFFU;
  return Soft::FromBits(bits);
}
inline bool SignBit(Soft a) {
  return (a.Bits().signExponent & 0x8000U) != 0;
}
inline bool IsNan(Soft a) {
  return soft::IsNan(a.Bits());
}
inline bool IsInf(Soft a) {
  return soft::IsInf(a.Bits());
}
inline bool IsFinite(Soft a) {
  return soft::IsFinite(a.Bits());
}
inline Soft Ldexp(Soft a, int n) {
  return Soft::FromBits(soft::Ldexp(a.Bits(), n, soft::threadFlags));
}
// llrintl: to nearest, ties to even; invalid and INT64_MIN out of range or for a NaN.
inline std::int64_t RoundToInt64(Soft a) {
  return soft::RoundToInt64(a.Bits(), soft::threadFlags);
}
// The 32-bit store: invalid and INT32_MIN out of range or for a NaN.
inline std::int32_t RoundToInt32(Soft a) {
  return soft::RoundToInt32(a.Bits(), soft::threadFlags);
}
Soft Sin(Soft a);
Soft Cos(Soft a);

}  // namespace extended
