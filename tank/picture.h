// The false-colour picture of the grid: one pixel per cell, fixed cells white, free cells a grey
// ramp of their potential crossed by blue bands.
//
// Free cell of V µV: grey g = V div 39215, blue b = (V div 4901) rem 255 (truncating division),
// each reduced to its low 8 bits; colour (g, g, b). 1 V → (25, 25, 204), 10 V → (255, 255, 0).
#pragma once

#include <cstdint>

#include "surface.h"
#include "tank_state.h"

namespace tank {

TColor CellColour(TCell cell);

// SetPixel(X, Y, CellColour(cell)).
void DrawCell(TSurface& surface, std::int32_t X, std::int32_t Y, TCell cell);

// DrawCell for every cell, Y = 0..200 outside, X = 0..200 inside.
void DrawGrid(TSurface& surface, const TTank& tank);

}  // namespace tank
