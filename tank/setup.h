// The set-up of the tank from the sheet ("ReSet"): grounded walls, a free interior at 0 µV, and
// every cell that an electrode's polygon covers fixed at that electrode's potential.
//
// The electrodes are drawn on the picture in marker colours 50, 100, 150 and 200 and read back;
// a later electrode overwrites an earlier one where they overlap. A fault ends the set-up where
// it happens and undoes nothing; in particular a TankSide of 0 faults at the first vertex, with
// the grid cleared, no cell fixed for any electrode and IterTotal untouched.
#pragma once

#include <span>
#include <string>

#include "surface.h"
#include "tank_state.h"

namespace tank {

// Draws the electrode's figure turned by alfa: vertex (u, v) goes to
// X = Round(((u co + x) − v si) × 200 / a), Y = Round(((v co + y) + u si) × 200 / b),
// in exactly this order, with s = a / 10 the figure's size. Sets pen and brush to `colour`.
// A typ other than 1..4 has no figure and draws nothing.
void DrawElectrode(TSurface& surface, const TElectrode& electrode, TColor colour, long double a,
                   long double b);

// The whole set-up: clear and draw the grid, ApplySheet, draw the four electrodes, read the
// picture back to fix the covered cells, redraw the grid, IterTotal := 0.
void SetUpTank(TTank& tank, TSurface& surface, std::span<const std::string> sheet);

}  // namespace tank
