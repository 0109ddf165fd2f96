#include "interface_rule.h"

#include <cfloat>

namespace tank {

std::int32_t InterfaceValueStepwise(std::int32_t above, std::int32_t below, long double sigma1,
                                    long double sigma2) {
  // The operands pass through Opaque so that each step is computed here anew: the optimiser
  // would otherwise reuse the products of the straight-through evaluation, whose flags are
  // cleared now, and blame the rounding of their infinite quotient instead.
  ClearFloatFlags();
  const long double lower = Checked(Opaque(static_cast<long double>(below)) * Opaque(sigma2));
  const long double upper = Checked(Opaque(static_cast<long double>(above)) * Opaque(sigma1));
  const long double weighted = Checked(Opaque(lower) + Opaque(upper));
  const long double sigmaSum = Checked(Opaque(sigma1) + Opaque(sigma2));
  const long double mean = Checked(Opaque(weighted) / Opaque(sigmaSum));
  return RoundToInt32(Opaque(mean));
}

bool InterfaceCannotFault(long double sigma1, long double sigma2) {
  if (!std::isfinite(sigma1) || !std::isfinite(sigma2)) return false;
  const long double limit = std::ldexp(LDBL_MAX, -40);
  if (std::fabs(sigma1) > limit || std::fabs(sigma2) > limit) return false;
  const long double sum = sigma1 + sigma2;
  if (sum == 0) return false;
  return std::fabs(sigma1) + std::fabs(sigma2) <= std::ldexp(std::fabs(sum), 28);
}

}  // namespace tank
