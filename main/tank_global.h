// The program's one tank and the one picture surface that pb_vana shows. Both exist from first
// use until the program ends and start as the program does: every cell fixed at 0 µV, every
// parameter 0, the surface all panel background. The window's handlers read and write them
// directly; the tank is some 650 KB, so it lives on the heap.
#pragma once

#include "surface.h"
#include "tank_state.h"

tank::TTank& Tank();
tank::TSurface& Surface();

// Back to the state of program start (for tests that each begin as a fresh program would).
void ResetTankAndSurface();
