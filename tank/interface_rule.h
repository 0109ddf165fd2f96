// The interface rule: the new value of a free cell of the interface row (Y = 100), the one place
// where a sweep computes in extended precision.
//
//   Round((V(X,101) × Sigma[2] + V(X,99) × Sigma[1]) / (Sigma[1] + Sigma[2]))
//
// in this order: the product of the cell below (its layer's Sigma[2]), the product of the cell
// above (Sigma[1]), their sum, the conductivities' sum, the quotient, and the rounding to the
// nearest integer, ties to even, into 64 bits, of which the cell keeps the low 32 bits.
//
// Two forms of the same operations:
// - InterfaceValueUnchecked (and TInterfaceRow, its form for a whole row of one pair of
//   conductivities) looks at no flag: extended/interface_mean.h's expression, written there once,
//   with the rounding TRoundUnchecked. It is exact wherever no step can fault, which
//   InterfaceCannotFault tells for a pair of conductivities, whatever the neighbours hold.
// - InterfaceValue throws the TFault of the first step that faults, in the order above
//   ("Floating point overflow" for a product beyond the extended range, even though the rounding
//   of the infinite quotient would raise an invalid operation later). A cell that faults is not
//   written; the caller's state is as it stood before the cell.
#pragma once

#include <cstdint>

#include "extended.h"
#include "fault.h"
#include "interface_mean.h"

namespace tank {

// The rounding of the rule without fault checks (see extended/interface_mean.h for the policy).
#if QUELLOR_SOFT_EXTENDED
// The software form's RoundToInt64: its flags cost nothing to leave raised.
using TRoundUnchecked = extended::TRoundToInt64;
#else
// Round to nearest in the current rounding mode (ties to even) into 64 bits: llrintl, inline and
// not volatile (a library call per cell costs more than the vector work of a row, and the
// optimiser may schedule it freely). Out of range or NaN: the invalid flag and the integer
// indefinite, as llrintl gives them.
struct TRoundUnchecked {
  std::int64_t operator()(Extended value) const {
    std::int64_t rounded;
    asm("fistpll %0" : "=m"(rounded) : "t"(value.Native()) : "st");
    return rounded;
  }
};
#endif

// The cell keeps the low 32 bits of the rounded 64.
inline std::int32_t LowWord(std::int64_t rounded) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(rounded)));
}

// The rule without fault checks; sigmaSum is Sigma[1] + Sigma[2], formed once by the caller.
inline std::int32_t InterfaceValueUnchecked(std::int32_t above, std::int32_t below, Extended sigma1,
                                            Extended sigma2, Extended sigmaSum) {
  return LowWord(
      extended::InterfaceMeanPlain(above, below, sigma1, sigma2, sigmaSum, TRoundUnchecked{}));
}

// The rule without fault checks for one pair of conductivities, the same bits as
// InterfaceValueUnchecked: in the software form the weighted mean in 64-bit integer arithmetic
// where no step can fault (extended/interface_mean.h), in the hardware's the expression itself.
class TInterfaceRow {
 public:
  TInterfaceRow(Extended sigma1, Extended sigma2, Extended sigmaSum)
      : mean_(sigma1, sigma2, sigmaSum) {}
  std::int32_t operator()(std::int32_t above, std::int32_t below) const {
    return LowWord(mean_(above, below));
  }

 private:
  extended::TInterfaceMean<Extended, TRoundUnchecked> mean_;
};

// The rule step by step, each step checked on operands computed anew: the value, or the TFault
// of the first step that faults. Slower; InterfaceValue calls it once the flags told of a fault.
std::int32_t InterfaceValueStepwise(std::int32_t above, std::int32_t below, Extended sigma1,
                                    Extended sigma2);

// The rule with its faults: straight through while nothing faults (the flags are sticky, so one
// look at the end suffices), step by step to name the fault when something did.
inline std::int32_t InterfaceValue(std::int32_t above, std::int32_t below, Extended sigma1,
                                   Extended sigma2) {
  Extended sigmaSum = sigma1 + sigma2;
  Settle(sigmaSum);
  std::int32_t value = InterfaceValueUnchecked(above, below, sigma1, sigma2, sigmaSum);
  Settle(value);
  if (FloatFlagsRaised()) return InterfaceValueStepwise(above, below, sigma1, sigma2);
  return value;
}

// True when no step of the rule can fault for any pair of 32-bit neighbours: both conductivities
// finite and at most 2^-40 of the largest extended value (no product or sum overflows), their
// sum not 0, and |Sigma[1]| + |Sigma[2]| at most 2^28 × |Sigma[1] + Sigma[2]| (the quotient
// stays below 2^60, so its rounding fits 64 bits).
bool InterfaceCannotFault(Extended sigma1, Extended sigma2);

}  // namespace tank
