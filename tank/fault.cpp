#include "fault.h"

#include <cfenv>
#include <cmath>

namespace tank {
namespace {

constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

const char* TextOf(TFault::TKind kind) {
  switch (kind) {
    case TFault::TKind::Invalid:
      return "Invalid floating point operation";
    case TFault::TKind::DivisionByZero:
      return "Floating point division by zero";
    case TFault::TKind::Overflow:
      return "Floating point overflow";
    case TFault::TKind::ProbeOutside:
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
  std::feclearexcept(kFaultFlags);
}

bool FloatFlagsRaised() {
  return std::fetestexcept(kFaultFlags) != 0;
}

void CheckFloatFlags() {
  const int raised = std::fetestexcept(kFaultFlags);
  if (raised == 0) return;
  std::feclearexcept(kFaultFlags);
  if ((raised & FE_INVALID) != 0) throw TFault(TFault::TKind::Invalid);
  if ((raised & FE_DIVBYZERO) != 0) throw TFault(TFault::TKind::DivisionByZero);
  throw TFault(TFault::TKind::Overflow);
}

std::int64_t RoundToInt64(long double value) {
  // llrintl rounds in the current mode (to nearest, ties to even) and raises FE_INVALID when the
  // result does not fit 64 bits, as the x87 store does.
  long long rounded = std::llrintl(value);
  Settle(rounded);
  CheckFloatFlags();
  return rounded;
}

std::int32_t RoundToInt32(long double value) {
  const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(RoundToInt64(value)));
  return static_cast<std::int32_t>(low);
}

}  // namespace tank
