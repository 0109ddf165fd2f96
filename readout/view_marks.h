// The marks of the large view of the field: each probe and each electrode with its number and its
// potential, at its cell, and the view's status line. Read from the tank state alone.
//
// A probe's potential is its cell's after the last run, as the answer reads it (Vana at
// ToCell(x), ToCell(y)), in volts with all six decimals; an electrode's is its Fi. A point whose
// cell cannot be computed (a TankSide of 0, a coordinate beyond the 64-bit range) or lies off the
// grid has no mark. The view's scale: the largest whole number by which the picture fits its
// window. Its colour scale: the ramp of a free cell from 10 V at the top row to 0 V at the bottom.
// Probe 10 at cell (11, 33) holding 4712346 µV → {10, 11, 33, "10: 4.712346 V"}.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tank_state.h"

struct TViewMark {
  int number = 0;  // 1..4 for an electrode, 10..19 for a probe
  int X = 0;       // cell, 0..200
  int Y = 0;
  std::string text;
};

std::vector<TViewMark> ProbeMarks(const tank::TTank& tank, std::string_view separator);
std::vector<TViewMark> ElectrodeMarks(const tank::TTank& tank, std::string_view separator);

// What the window last did to the tank, as the large view follows it.
struct TTankStep {
  enum TKind { kNone, kSetUp, kRun };
  TKind kind = kNone;
  bool faulted = false;    // the step ended in a fault
  std::int32_t count = 0;  // a run's count N
};

// The status line after `step`: the iteration total, the last run's largest change, and
// "settled: further runs change nothing" once a run that swept (N of 10 or more) changed nothing.
// After a completed run of 300 with a change of 12 µV:
// "Iterations: 300 · largest change of the last run: 12 µV".
std::string ViewStatusText(const tank::TTank& tank, const TTankStep& step);

// A cell's place in metres from the tank's top-left corner: "x 0.920 m, y 0.828 m".
std::string CellPlaceText(const tank::TTank& tank, int X, int Y, std::string_view separator);

// The large view's enlargement of the TSurface::kSize-pixel picture in a `width` × `height` pixel
// area: the largest whole number at which it fits both ways, at least 1 (then it is cut).
// 615 × 615 → 3; 1025 × 420 → 2; 100 × 100 → 1.
int ViewScale(int width, int height);

// The colour scale's potential at `row` of rows 0..`span`: 10 V at row 0, 0 V at row `span`,
// truncated to whole microvolts between; a `span` below 1 counts as 1.
// (0, 100) → 10000000; (50, 100) → 5000000; (100, 100) → 0; (1, 3) → 6666666.
std::int32_t ScaleMicrovolts(int row, int span);
