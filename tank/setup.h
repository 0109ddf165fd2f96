// The set-up of the tank from the sheet ("ReSet"): grounded walls, a free interior at 0 µV, and
// every cell that an electrode's polygon covers fixed at that electrode's potential.
//
// It goes in two steps, the same in every front end:
//   1. the sheet: ClearGrid, then ApplySheet (sheet.h) over the sheet's lines, in one call or in
//      several parts in order; a sheet's fault (a typ beyond 64 bits) thus finds the grid cleared;
//   2. SetUpFromParameters: the electrodes from the parameters as the sheet left them.
// SetUpTank does both for a sheet in memory.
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
void DrawElectrode(TSurface& surface, const TElectrode& electrode, TColor colour, Extended a,
                   Extended b);

// Every cell at 0 µV, the walls fixed and the interior free, each cell drawn as it is cleared
// (Y outer, X inner): the picture shows a white border round a black interior. Never faults.
void ClearGrid(TTank& tank, TSurface& surface);

// After ClearGrid and ApplySheet: draws the four electrodes in their marker colours, reads the
// picture back to fix the covered cells at their electrode's potential, redraws the grid and sets
// IterTotal to 0. Reads TankSide and Electrode, whatever the sheet named or left.
void SetUpFromParameters(TTank& tank, TSurface& surface);

// The whole set-up from a sheet in memory: ClearGrid, ApplySheet(sheet), SetUpFromParameters.
void SetUpTank(TTank& tank, TSurface& surface, std::span<const std::string> sheet);

}  // namespace tank
