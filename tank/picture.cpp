/*
 * Colours each cell from its own state alone, with grid X and Y serving directly as pixel
 * coordinates.
 */
#include "picture.h"

namespace tank {

TColor CellColour(TCell cell) {
  if (!cell.Free) return kWhite;
  const std::int32_t grey = cell.Value / 39215;  // truncating, so negative levels wrap below
  // The bands repeat every 255 × 4901 µV: 5 000 000 / 4901 = 1020 = 4 × 255, so blue is 0 again.
  const std::int32_t blue = (cell.Value / 4901) % 255;
  return Rgb(grey, grey, blue);
}

void DrawCell(TSurface& surface, std::int32_t X, std::int32_t Y, TCell cell) {
  surface.SetPixel(X, Y, CellColour(cell));
}

void DrawGrid(TSurface& surface, const TTank& tank) {
  for (int Y = 0; Y < kGridSize; ++Y) {
    for (int X = 0; X < kGridSize; ++X) DrawCell(surface, X, Y, tank.Vana[X][Y]);
  }
}

}  // namespace tank
