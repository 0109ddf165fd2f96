/*
 * Words one cell for the tooltip, with the volts worked out in integers throughout.
 */
#include "cell_tip.h"

#include <cassert>

namespace {

constexpr std::uint32_t kMicrovoltsPerVolt = 1000000;

}  // namespace

std::string VoltsText(std::int32_t microvolts, std::string_view separator) {
  // The magnitude through unsigned arithmetic, so that -2147483648 has one too.
  const auto bits = static_cast<std::uint32_t>(microvolts);
  const std::uint32_t magnitude = microvolts < 0 ? 0U - bits : bits;
  std::string fraction = std::to_string(magnitude % kMicrovoltsPerVolt);
  // Restores the leading zeros that to_string drops: 5 becomes "000005". The remainder is below
  // 1000000, so the count of zeros cannot go negative.
  fraction.insert(0, 6 - fraction.size(), '0');
  // The sign is written separately because a whole part of 0, as for -5, could not carry it.
  std::string text = microvolts < 0 ? "-" : "";
  text += std::to_string(magnitude / kMicrovoltsPerVolt);
  text += separator;
  text += fraction;
  return text;
}

std::string CellTipText(const tank::TTank& tank, int X, int Y, std::string_view separator) {
  assert(tank::OnGrid(X) && tank::OnGrid(Y));
  const tank::TCell& cell = tank.Vana[X][Y];
  return "Cell (" + std::to_string(X) + ", " + std::to_string(Y) +
         "): " + VoltsText(cell.Value, separator) + " V, " + (cell.Free ? "free" : "fixed");
}
