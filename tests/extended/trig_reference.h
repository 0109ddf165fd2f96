// The sine and cosine against quad precision (libquadmath's sinq/cosq, 113-bit significand with
// its own exact reduction): the error of an extended result in units of its last place.
#pragma once

#include <quadmath.h>

#include <cstdint>
#include <cstring>

#include "bits.h"

namespace extended::test {

inline __float128 ToQuad(TBits bits) {
  long double value = 0;
  std::memcpy(&value, &bits.significand, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &bits.signExponent, 2);
  return static_cast<__float128>(value);  // exact: 64 significant bits fit 113
}

// |result − reference| in ulps of the extended format at the reference's magnitude.
inline double UlpError(TBits result, __float128 reference) {
  const __float128 r = ToQuad(result);
  if (reference == 0) return r == 0 ? 0.0 : 1e30;
  const int binade = ilogbq(reference);
  const __float128 ulp = scalbnq(1, binade < -16382 ? -16382 - 63 : binade - 63);
  return static_cast<double>(fabsq(r - reference) / ulp);
}

}  // namespace extended::test
