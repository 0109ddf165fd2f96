#include "interface_rule.h"

namespace tank {

std::int32_t InterfaceValueStepwise(std::int32_t above, std::int32_t below, Extended sigma1,
                                    Extended sigma2) {
  // The operands pass through Opaque so that each step is computed here anew: the optimiser
  // would otherwise reuse the products of the straight-through evaluation, whose flags are
  // cleared now, and blame the rounding of their infinite quotient instead.
  ClearFloatFlags();
  const Extended lower = Checked(Opaque(Extended(below)) * Opaque(sigma2));
  const Extended upper = Checked(Opaque(Extended(above)) * Opaque(sigma1));
  const Extended weighted = Checked(Opaque(lower) + Opaque(upper));
  const Extended sigmaSum = Checked(Opaque(sigma1) + Opaque(sigma2));
  const Extended mean = Checked(Opaque(weighted) / Opaque(sigmaSum));
  return CheckedRoundToInt32(Opaque(mean));
}

bool InterfaceCannotFault(Extended sigma1, Extended sigma2) {
  if (!IsFinite(sigma1) || !IsFinite(sigma2)) return false;
  const Extended limit = Ldexp(Extended::Max(), -40);
  if (Fabs(sigma1) > limit || Fabs(sigma2) > limit) return false;
  const Extended sum = sigma1 + sigma2;
  if (sum == 0) return false;
  return Fabs(sigma1) + Fabs(sigma2) <= Ldexp(Fabs(sum), 28);
}

}  // namespace tank
