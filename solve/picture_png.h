// The tank picture as a PNG file: 205 × 205 pixels, 8-bit RGB, each pixel exactly the colour of
// the surface (red from bits 0..7, green 8..15, blue 16..23), row 0 at the top.
#pragma once

#include <cstdio>

#include "surface.h"

namespace solve {

// Writes the whole PNG to `file`; throws TSolveError with libpng's reason when it cannot.
void WritePicturePng(std::FILE* file, const tank::TSurface& surface);

}  // namespace solve
