/*
 * Turns raised floating-point flags into TFault exceptions and rounds extended values to integers
 * under the same check. Both rounding functions rely on CheckFloatFlags, the 32-bit one by way of
 * the 64-bit one. Flags stay raised until cleared, so one left over from earlier work would be
 * blamed on the next step checked.
 */
#include "fault.h"

namespace tank {
namespace {

const char* TextOf(TFault::TKind kind) {
  switch (kind) {
    case TFault::TKind::Invalid:
      return "Invalid floating point operation";
    case TFault::TKind::DivisionByZero:
      return "Floating point division by zero";
    case TFault::TKind::Overflow:
      return "Floating point overflow";
    case TFault::TKind::ProbeOutside:
      // Shares the text after the switch, which also serves a value outside the enumerators.
      break;
  }
  return "Probe point lies outside the tank";
}

}  // namespace

TFault::TFault(TKind kind) : std::runtime_error(TextOf(kind)), kind_(kind) {}

TFault TFault::ProbeOutside(int probe) {
  return TFault(TKind::ProbeOutside,
                "Probe point " + std::to_string(probe) + " lies outside the tank");
}

void ClearFloatFlags() {
  extended::ClearFlags();
}

bool FloatFlagsRaised() {
  return extended::TestFlags() != 0;
}

void CheckFloatFlags() {
  const unsigned raised = extended::TestFlags();
  if (raised == 0) return;
  // Cleared before any throw, so that a handler that goes on computing does not meet the same
  // fault again.
  extended::ClearFlags();
  if ((raised & extended::kInvalid) != 0) throw TFault(TFault::TKind::Invalid);
  if ((raised & extended::kDivByZero) != 0) throw TFault(TFault::TKind::DivisionByZero);
  throw TFault(TFault::TKind::Overflow);
}

std::int64_t CheckedRoundToInt64(Extended value) {
  // To nearest, ties to even (llrintl); the invalid flag where the result does not fit 64 bits,
  // as the x87 store raises it.
  std::int64_t rounded = RoundToInt64(value);
  Settle(rounded);
  CheckFloatFlags();
  return rounded;
}

std::int32_t CheckedRoundToInt32(Extended value) {
  // Only the 64-bit range is checked: 3000000000 raises nothing and comes back as -1294967296.
  const auto low =
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(CheckedRoundToInt64(value)));
  return static_cast<std::int32_t>(low);
}

}  // namespace tank
