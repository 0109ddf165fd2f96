/*
 * Passes Hard values as raw bits to the shared integer-coded classification and trigonometry, then
 * turns a reported invalid flag into one in the floating-point environment.
 */
#include "hard.h"

#if QUELLOR_HAS_X87_LONG_DOUBLE

#include <cfenv>

#include "soft_arith.h"
#include "trig.h"

namespace extended {
namespace {

Hard WithFlags(TBits bits, unsigned flags) {
  // Raising adds to the environment's sticky flags, where Hard::TestFlags finds it; kDivByZero or
  // kOverflow in `flags` would be dropped here.
  if ((flags & kInvalid) != 0) std::feraiseexcept(FE_INVALID);
  return Hard::FromBits(bits);
}

}  // namespace

bool IsNan(Hard a) {
  return soft::IsNan(a.Bits());
}

bool IsInf(Hard a) {
  return soft::IsInf(a.Bits());
}

bool IsFinite(Hard a) {
  return soft::IsFinite(a.Bits());
}

Hard Sin(Hard a) {
  unsigned flags = 0;
  const TBits bits = trig::Sin(a.Bits(), flags);
  return WithFlags(bits, flags);
}

Hard Cos(Hard a) {
  unsigned flags = 0;
  const TBits bits = trig::Cos(a.Bits(), flags);
  return WithFlags(bits, flags);
}

}  // namespace extended

#endif  // QUELLOR_HAS_X87_LONG_DOUBLE
