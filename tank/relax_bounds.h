// When no sweep can fault: the conductivities for which the interface rule's products, sum,
// quotient and rounding stay in range whatever 32-bit neighbours a cell has.
//
// Both conductivities finite and at most 2^-40 of the largest extended value (no product or sum
// overflows), their sum not 0, and |Sigma1| + |Sigma2| at most 2^28 × |Sigma1 + Sigma2| (the
// quotient stays below 2^60, so that its rounding fits 64 bits). Unchecked sweeps are exact only
// there; the long unobserved runs and the fast kernel rely on it.
#pragma once

#include <cfloat>
#include <cmath>

namespace tank {

inline bool InterfaceCannotFault(long double sigma1, long double sigma2) {
  if (!std::isfinite(sigma1) || !std::isfinite(sigma2)) return false;
  const long double limit = std::ldexp(LDBL_MAX, -40);
  if (std::fabs(sigma1) > limit || std::fabs(sigma2) > limit) return false;
  const long double sum = sigma1 + sigma2;
  if (sum == 0) return false;
  return std::fabs(sigma1) + std::fabs(sigma2) <= std::ldexp(std::fabs(sum), 28);
}

}  // namespace tank
