// What the picture's tooltip says about one cell: its place, its potential in volts and whether
// it is held fixed (a wall or an electrode) or relaxed.
// Cell (43, 36) fixed at 8000000 µV → "Cell (43, 36): 8.000000 V, fixed".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tank_state.h"

// Microvolts as volts with all six decimals, exactly (no floating point):
// 8000000 → "8.000000", -5 → "-0.000005", -2147483648 → "-2147.483648".
std::string VoltsText(std::int32_t microvolts, std::string_view separator);

// Precondition: X and Y lie on the grid, 0..200.
std::string CellTipText(const tank::TTank& tank, int X, int Y, std::string_view separator);
