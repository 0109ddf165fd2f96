// Sine and cosine of an extended argument, in integer arithmetic only, so that the hardware and
// the software form of Extended give the same bits on every machine.
//
// Guarantee: the result is within 1 ulp of the true value (the error bound is 0.5 ulp plus less
// than 2^-56 ulp: the result is the correctly rounded one except where the true value lies that
// close to a rounding boundary). The whole range is reduced exactly against 2/π (16 896 bits of
// it, two_over_pi.inc), so a huge argument is as accurate as a small one.
// - |x| < 2^-32: sin x = x (denormals included), cos x = 1;
// - an infinity: invalid and the real indefinite (as x − x gives it);
// - a NaN: itself, quiet (invalid where it signals); an invalid encoding: invalid, indefinite.
// Only the invalid flag is ever ORed into `flags`.
#pragma once

#include "bits.h"

namespace extended::trig {

TBits Sin(TBits x, unsigned& flags);
TBits Cos(TBits x, unsigned& flags);

}  // namespace extended::trig
