/*
 * Holds the tank and the surface in one heap object, built at first use.
 */
#include "tank_global.h"

#include <memory>

namespace {

struct TTankGlobal {
  tank::TTank tank{};
  tank::TSurface surface;
};

std::unique_ptr<TTankGlobal>& Global() {
  static auto global = std::make_unique<TTankGlobal>();
  return global;
}

}  // namespace

tank::TTank& Tank() {
  return Global()->tank;
}

tank::TSurface& Surface() {
  return Global()->surface;
}

void ResetTankAndSurface() {
  // The old object is destroyed here, so references taken earlier from Tank() or Surface() dangle.
  Global() = std::make_unique<TTankGlobal>();
}
