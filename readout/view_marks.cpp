/*
 * Turns the state of the tank into the texts and cells that the large view draws. A mark begins as
 * a point, which CellOf turns into a grid cell or drops; its potential then becomes text with the
 * caller's decimal separator. The status line and the two scales need no cell. The tank is only
 * read, so the functions may be called in any order.
 */
#include "view_marks.h"

#include <algorithm>
#include <optional>

#include "cell_tip.h"
#include "decimal_text.h"
#include "fault.h"
#include "largest_change.h"
#include "native.h"
#include "surface.h"

namespace {

// The cell of a point, or nothing where ToCell would fault or the cell lies off the grid. The
// floating-point environment is left as it was: the tank's next entry point starts clean anyway.
std::optional<std::pair<int, int>> CellOf(const tank::TTank& tank, Extended x, Extended y) {
  // Declared before the flags are cleared, so that its scope covers the clearing and both
  // conversions.
  const extended::TFlagScope quiet;
  std::optional<std::pair<int, int>> cell;
  try {
    tank::ClearFloatFlags();
    const std::int64_t X = tank::ToCellWide(x, tank.TankSide);
    const std::int64_t Y = tank::ToCellWide(y, tank.TankSide);
    // The grid check works on the 64-bit values, before the narrowing to int: a huge coordinate
    // narrowed first could wrap round to a cell on the grid. After a fault this line is not
    // reached and the cell stays empty.
    if (tank::OnGrid(X) && tank::OnGrid(Y)) cell = {static_cast<int>(X), static_cast<int>(Y)};
  } catch (const tank::TFault&) {
  }
  return cell;
}

// The longest coordinate written out in full; a longer one (a huge coordinate) is written in the
// general form with 6 digits.
constexpr std::size_t kFixedLimit = 128;

// 64 bits wide for the product in ScaleMicrovolts: 10000000 times 215 rows is already beyond a
// 32-bit integer.
constexpr std::int64_t kScaleTopMicrovolts = 10000000;  // 10 V, the ramp's white end

enum class TForm { General, Fixed };

// `precision` counts the digits after the point in the fixed form and the digits of the general
// form otherwise.
std::string Decimal(Extended extendedValue, TForm form, int precision, std::string_view separator) {
  const long double value = extended::ToLongDouble(extendedValue);
  std::string out = form == TForm::Fixed
                        ? FixedText(value, precision, kFixedLimit).value_or(GeneralText(value, 6))
                        : GeneralText(value, precision);
  if (const auto point = out.find('.'); point != std::string::npos) {
    out.replace(point, 1, separator);
  }
  return out;
}

}  // namespace

std::vector<TViewMark> ProbeMarks(const tank::TTank& tank, std::string_view separator) {
  std::vector<TViewMark> marks;
  for (int p = tank::TProbes::kFirst; p <= tank::TProbes::kLast; ++p) {
    const auto cell = CellOf(tank, tank.Probe[p].x, tank.Probe[p].y);
    // A dropped point leaves no gap, so a mark is known by its number and not by its place in the
    // list.
    if (!cell) continue;
    const auto [X, Y] = *cell;
    marks.push_back(
        {p, X, Y, std::to_string(p) + ": " + VoltsText(tank.Vana[X][Y].Value, separator) + " V"});
  }
  return marks;
}

std::vector<TViewMark> ElectrodeMarks(const tank::TTank& tank, std::string_view separator) {
  std::vector<TViewMark> marks;
  for (int e = tank::TElectrodes::kFirst; e <= tank::TElectrodes::kLast; ++e) {
    const tank::TElectrode& electrode = tank.Electrode[e];
    const auto cell = CellOf(tank, electrode.x, electrode.y);
    if (!cell) continue;
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "E" + std::to_string(e).
    std::string text = "E";
    text += std::to_string(e);
    text += ": ";
    text += Decimal(electrode.Fi, TForm::General, 6, separator);
    text += " V";
    marks.push_back({e, cell->first, cell->second, text});
  }
  return marks;
}

std::string ViewStatusText(const tank::TTank& tank, const TTankStep& step) {
  if (step.kind == TTankStep::kNone) return "No set-up yet: press ReSet";
  const std::string total = "Iterations: " + std::to_string(tank.IterTotal);
  if (step.kind == TTankStep::kSetUp) {
    return total + (step.faulted ? " · the set-up ended in a fault" : " · no run since the set-up");
  }
  // Returns before the change is computed, so a run that ended in a fault shows no figure for it.
  if (step.faulted) return total + " · the last run ended in a fault";
  const std::int32_t change = tank::LargestChangeSinceRef(tank);
  std::string text = total + " · largest change of the last run: " + std::to_string(change) + " µV";
  // A run with a count below 10 makes no sweep, so its change of 0 says nothing about the field: a
  // count of 9 shows "0 µV" without "settled".
  if (change == 0 && step.count >= 10) text += " · settled: further runs change nothing";
  return text;
}

std::string CellPlaceText(const tank::TTank& tank, int X, int Y, std::string_view separator) {
  const extended::TFlagScope quiet;
  // Cells 0 to 200 span the side in 200 steps: with a TankSide of 2 m a step is 0.01 m, and cell
  // 92 lies at 0.920 m.
  const Extended cellSide = tank.TankSide / tank::kGridLast;
  return "x " + Decimal(Extended(X) * cellSide, TForm::Fixed, 3, separator) + " m, y " +
         Decimal(Extended(Y) * cellSide, TForm::Fixed, 3, separator) + " m";
}

int ViewScale(int width, int height) {
  // Whole-number division rounds down; an area smaller than the picture gives 0, which max lifts
  // to 1.
  return std::max(1, std::min(width, height) / tank::TSurface::kSize);
}

std::int32_t ScaleMicrovolts(int row, int span) {
  const std::int64_t rows = std::max(1, span);
  // A row above the scale counts as row 0 and one below it as the bottom. For (1, 3) this is 2,
  // and 20000000 / 3 is cut to 6666666.
  const std::int64_t fromBottom = rows - std::clamp<std::int64_t>(row, 0, rows);
  return static_cast<std::int32_t>(kScaleTopMicrovolts * fromBottom / rows);
}
