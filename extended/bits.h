// The x87 80-bit extended format as raw bits, and the fault flags that its operations raise.
//
// An extended number is a 16-bit sign-and-exponent field (sign in bit 15, exponent biased by
// 16383) and a 64-bit significand whose top bit is the explicit integer bit. Both forms of
// Extended (the hardware one and the software one) read and write exactly these bits, so tests
// can compare them bit for bit.
#pragma once

#include <cstdint>

namespace extended {

struct TBits {
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;

  friend constexpr bool operator==(TBits, TBits) = default;
};

// The flags that the core turns into faults; underflow, inexact and denormal operands pass
// silently in both forms and are not reported.
enum TFlag : unsigned {
  kInvalid = 1U,
  kDivByZero = 2U,
  kOverflow = 4U,
};
constexpr unsigned kAllFlags = kInvalid | kDivByZero | kOverflow;

// 128-bit unsigned arithmetic (GCC and clang on 64-bit targets, WebAssembly included).
__extension__ typedef unsigned __int128 TUint128;

constexpr std::uint16_t kExponentBias = 16383;
constexpr std::uint16_t kExponentMask = 0x7FFF;
constexpr std::uint64_t kIntegerBit = 0x8000000000000000ULL;
constexpr std::uint64_t kQuietBit = 0x4000000000000000ULL;

// The x87 "real indefinite": the NaN that an invalid operation on non-NaN operands gives.
constexpr TBits kIndefinite{0xC000000000000000ULL, 0xFFFF};

// The integer indefinite that a conversion out of range (or of a NaN) stores.
constexpr std::int64_t kInt64Indefinite = INT64_MIN;
constexpr std::int32_t kInt32Indefinite = INT32_MIN;

}  // namespace extended
