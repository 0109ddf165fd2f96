// The flags of quad_flags.h: the C library's fenv functions and the compiler's quad arithmetic
// routines are wrapped (wasm-ld --wrap), so that each result is checked as the x87 would flag it.
#include "quad_flags.h"

#include <cstdint>
#include <cstring>

namespace {

unsigned raised = 0;  // FE_* bits raised since they were last cleared

constexpr unsigned kKnownFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

struct TQuadBits {
  std::uint64_t low;
  std::uint64_t high;  // sign, 15 exponent bits, top 48 fraction bits
};

TQuadBits BitsOf(long double value) {
  static_assert(sizeof(long double) == sizeof(TQuadBits), "a 128-bit long double");
  TQuadBits bits{};
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

constexpr std::uint64_t kExponentMask = 0x7FFF000000000000ULL;
constexpr std::uint64_t kFractionMask = 0x0000FFFFFFFFFFFFULL;

bool IsNan(long double value) {
  const TQuadBits b = BitsOf(value);
  return (b.high & kExponentMask) == kExponentMask && ((b.high & kFractionMask) | b.low) != 0;
}

bool IsInfinite(long double value) {
  const TQuadBits b = BitsOf(value);
  return (b.high & kExponentMask) == kExponentMask && ((b.high & kFractionMask) | b.low) == 0;
}

bool IsFinite(long double value) {
  return (BitsOf(value).high & kExponentMask) != kExponentMask;
}

bool IsZero(long double value) {
  const TQuadBits b = BitsOf(value);
  return ((b.high & ~(1ULL << 63U)) | b.low) == 0;
}

// A NaN out of numbers is invalid; an infinity out of finite numbers is an overflow.
long double Checked(long double result, long double a, long double b) {
  if (IsNan(result) && !IsNan(a) && !IsNan(b)) raised |= FE_INVALID;
  if (IsInfinite(result) && IsFinite(a) && IsFinite(b)) raised |= FE_OVERFLOW;
  return result;
}

// True when the value truncates into [low, high] (both integral, as quads).
bool FitsInteger(long double value, long double low, long double high) {
  return !IsNan(value) && value > low - 1 && value < high + 1;
}

}  // namespace

extern "C" {

long double __real___addtf3(long double a, long double b);
long double __real___subtf3(long double a, long double b);
long double __real___multf3(long double a, long double b);
long double __real___divtf3(long double a, long double b);
long long __real___fixtfdi(long double a);
int __real___fixtfsi(long double a);
double __real___trunctfdf2(long double a);

long double __wrap___addtf3(long double a, long double b) {
  return Checked(__real___addtf3(a, b), a, b);
}

long double __wrap___subtf3(long double a, long double b) {
  return Checked(__real___subtf3(a, b), a, b);
}

long double __wrap___multf3(long double a, long double b) {
  return Checked(__real___multf3(a, b), a, b);
}

long double __wrap___divtf3(long double a, long double b) {
  if (IsZero(b) && !IsNan(a)) {
    raised |= IsZero(a) ? FE_INVALID : (IsFinite(a) ? FE_DIVBYZERO : 0U);
    return __real___divtf3(a, b);
  }
  return Checked(__real___divtf3(a, b), a, b);
}

// Beyond the target's range, or a NaN, the x87 store raises invalid (and stores the
// "integer indefinite", the most negative value).
long long __wrap___fixtfdi(long double a) {
  if (!FitsInteger(a, -9223372036854775808.0L, 9223372036854775807.0L)) {
    raised |= FE_INVALID;
    return INT64_MIN;
  }
  return __real___fixtfdi(a);
}

int __wrap___fixtfsi(long double a) {
  if (!FitsInteger(a, -2147483648.0L, 2147483647.0L)) {
    raised |= FE_INVALID;
    return INT32_MIN;
  }
  return __real___fixtfsi(a);
}

double __wrap___trunctfdf2(long double a) {
  const double result = __real___trunctfdf2(a);
  if (IsFinite(a) && __builtin_isinf(result)) raised |= FE_OVERFLOW;
  return result;
}

int __wrap_feclearexcept(int flags) {
  raised &= ~static_cast<unsigned>(flags);
  return 0;
}

int __wrap_feraiseexcept(int flags) {
  raised |= static_cast<unsigned>(flags) & kKnownFlags;
  return 0;
}

int __wrap_fetestexcept(int flags) {
  return static_cast<int>(raised & static_cast<unsigned>(flags));
}

int __wrap_fegetenv(fenv_t* environment) {
  std::memset(environment, 0, sizeof *environment);
  environment->__status_word = static_cast<unsigned short>(raised);
  return 0;
}

int __wrap_fesetenv(const fenv_t* environment) {
  raised = environment == FE_DFL_ENV ? 0U : environment->__status_word & kKnownFlags;
  return 0;
}

int __wrap_feholdexcept(fenv_t* environment) {
  __wrap_fegetenv(environment);
  raised = 0;
  return 0;
}

int __wrap_feupdateenv(const fenv_t* environment) {
  const unsigned now = raised;
  __wrap_fesetenv(environment);
  raised |= now;
  return 0;
}

}  // extern "C"
