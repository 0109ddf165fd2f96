// Hard: the x87 80-bit extended type of the hardware, a thin wrapper over long double with the
// same interface as Soft, so that code written for one compiles unchanged for the other.
//
// Its operators are long double's (one x87 instruction each); its flags are the floating-point
// environment's (fenv), its comparisons those GCC emits (the ordered ones signal on any NaN, ==
// and != only on a signalling one; under clang the same instructions are forced). Sin and Cos are
// the project's own (trig.h), not the C library's, so that both forms give the same bits. Only
// where long double is the x87 format: see extended.h.
#pragma once

#include <cfenv>
#include <concepts>
#include <cstdint>
#include <cstring>

#include "bits.h"

#if defined(__x86_64__) || defined(__i386__)
#define QUELLOR_HAS_X87_LONG_DOUBLE 1
#else
#define QUELLOR_HAS_X87_LONG_DOUBLE 0
#endif

#if QUELLOR_HAS_X87_LONG_DOUBLE

namespace extended {

class Hard {
 public:
  constexpr Hard() = default;  // +0
  template <std::integral I>
  constexpr Hard(I value)  // NOLINT(google-explicit-constructor): as long double converts
      : value_(static_cast<long double>(value)) {}
  constexpr explicit Hard(long double value) : value_(value) {}

  static Hard FromBits(TBits bits) {
    long double value = 0;
    std::memcpy(&value, &bits.significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &bits.signExponent, 2);
    return Hard(value);
  }
  TBits Bits() const {
    TBits bits;
    std::memcpy(&bits.significand, &value_, 8);
    std::memcpy(&bits.signExponent, reinterpret_cast<const unsigned char*>(&value_) + 8, 2);
    return bits;
  }
  constexpr long double Native() const { return value_; }

  static constexpr Hard Max() { return Hard(__LDBL_MAX__); }
  static constexpr Hard Infinity() { return Hard(__builtin_huge_vall()); }

  static void ClearFlags() { std::feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW); }
  static unsigned TestFlags() {
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    return ((raised & FE_INVALID) != 0 ? kInvalid : 0U) |
           ((raised & FE_DIVBYZERO) != 0 ? kDivByZero : 0U) |
           ((raised & FE_OVERFLOW) != 0 ? kOverflow : 0U);
  }

  // Flags raised while it lives are dropped; those raised before are kept (the whole
  // environment is saved and restored).
  class TFlagScope {
   public:
    TFlagScope() { std::feholdexcept(&saved_); }
    ~TFlagScope() { std::fesetenv(&saved_); }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

   private:
    std::fenv_t saved_;
  };

  friend Hard operator+(Hard a, Hard b) { return Hard(a.value_ + b.value_); }
  friend Hard operator-(Hard a, Hard b) { return Hard(a.value_ - b.value_); }
  friend Hard operator*(Hard a, Hard b) { return Hard(a.value_ * b.value_); }
  friend Hard operator/(Hard a, Hard b) { return Hard(a.value_ / b.value_); }
  friend constexpr Hard operator-(Hard a) { return Hard(-a.value_); }
  Hard& operator+=(Hard b) { return *this = *this + b; }
  Hard& operator-=(Hard b) { return *this = *this - b; }
  Hard& operator*=(Hard b) { return *this = *this * b; }
  Hard& operator/=(Hard b) { return *this = *this / b; }

  friend bool operator==(Hard a, Hard b) { return a.value_ == b.value_; }
  friend bool operator!=(Hard a, Hard b) { return a.value_ != b.value_; }
#if defined(__clang__)
  // clang compares with the quiet instruction; the signalling one, as GCC emits it.
  friend bool operator<(Hard a, Hard b) {
    return SignallingAbove(b, a);
  }
  friend bool operator>(Hard a, Hard b) {
    return SignallingAbove(a, b);
  }
  friend bool operator<=(Hard a, Hard b) {
    return SignallingAboveOrEqual(b, a);
  }
  friend bool operator>=(Hard a, Hard b) {
    return SignallingAboveOrEqual(a, b);
  }
#else
  friend bool operator<(Hard a, Hard b) {
    return a.value_ < b.value_;
  }
  friend bool operator>(Hard a, Hard b) {
    return a.value_ > b.value_;
  }
  friend bool operator<=(Hard a, Hard b) {
    return a.value_ <= b.value_;
  }
  friend bool operator>=(Hard a, Hard b) {
    return a.value_ >= b.value_;
  }
#endif

 private:
#if defined(__clang__)
  // a > b (unordered: false), by fcomip: CF and ZF both clear. The compare pops a.
  static bool SignallingAbove(Hard a, Hard b) {
    bool above;
    asm("fcomip %%st(1), %%st\n\tseta %0"
        : "=q"(above)
        : "t"(a.value_), "u"(b.value_)
        : "st", "cc");
    return above;
  }
  // a >= b (unordered: false, as it sets CF).
  static bool SignallingAboveOrEqual(Hard a, Hard b) {
    bool aboveOrEqual;
    asm("fcomip %%st(1), %%st\n\tsetae %0"
        : "=q"(aboveOrEqual)
        : "t"(a.value_), "u"(b.value_)
        : "st", "cc");
    return aboveOrEqual;
  }
#endif

  long double value_ = 0;
};

inline Hard Fabs(Hard a) {
  return Hard(__builtin_fabsl(a.Native()));
}
inline bool SignBit(Hard a) {
  return (a.Bits().signExponent & 0x8000U) != 0;
}
// By the bits, raising nothing (invalid encodings count as NaN), as Soft does.
bool IsNan(Hard a);
bool IsInf(Hard a);
bool IsFinite(Hard a);
inline Hard Ldexp(Hard a, int n) {
  return Hard(__builtin_ldexpl(a.Native(), n));
}
// llrintl: the x87 64-bit store (fistp), to nearest, ties to even.
inline std::int64_t RoundToInt64(Hard a) {
  std::int64_t rounded;
  asm volatile("fistpll %0" : "=m"(rounded) : "t"(a.Native()) : "st");
  return rounded;
}
// The x87 32-bit store.
inline std::int32_t RoundToInt32(Hard a) {
  std::int32_t rounded;
  asm volatile("fistpl %0" : "=m"(rounded) : "t"(a.Native()) : "st");
  return rounded;
}
Hard Sin(Hard a);
Hard Cos(Hard a);

}  // namespace extended

#endif  // QUELLOR_HAS_X87_LONG_DOUBLE
