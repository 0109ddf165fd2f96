#include "setup.h"

#include <array>
#include <cmath>

#include "fault.h"
#include "picture.h"
#include "sheet.h"

namespace tank {
namespace {

struct TVertex {
  long double u;
  long double v;
};

// The figure of each typ in the electrode's own frame; s the size, h = s / 2.
bool Figure(std::int32_t typ, long double s, long double h, std::array<TVertex, 4>& figure) {
  switch (typ) {
    case 1:  // square centred on the anchor
      figure = {{{-h, h}, {h, h}, {h, -h}, {-h, -h}}};
      return true;
    case 2:  // triangle: base along u through the anchor, apex towards negative v
      figure = {{{-h, 0}, {0, -h}, {h, 0}, {h, 0}}};
      return true;
    case 3:  // right triangle, the right angle at the anchor
      figure = {{{0, 0}, {0, -s}, {s, 0}, {s, 0}}};
      return true;
    case 4:  // square on a corner, diagonals s
      figure = {{{-h, 0}, {0, -h}, {h, 0}, {0, h}}};
      return true;
    default:
      return false;
  }
}

// Round(((p × q + anchor) ∓ r × t) × 200 / side), the steps in this order: one vertex coordinate
// in pixels, the low 32 bits of the rounded value.
std::int32_t VertexCoordinate(long double p, long double q, long double anchor, long double r,
                              long double t, bool subtract, long double side) {
  long double sum = Checked(Checked(p * q) + anchor);
  const long double second = Checked(r * t);
  sum = Checked(subtract ? sum - second : sum + second);
  const long double scaled = Checked(sum * 200);
  return RoundToInt32(Checked(scaled / side));
}

// Fixes every interior cell whose pixel shows a marker at the potential of that electrode.
void FixElectrodeCells(TTank& tank, const TSurface& surface) {
  for (int Y = 1; Y < kGridLast; ++Y) {
    for (int X = 1; X < kGridLast; ++X) {
      const TColor c = surface.GetPixel(X, Y);
      if (c <= 0) continue;
      const int j = c / 50;  // the interior was cleared to black: only markers are positive
      if (!TElectrodes::Holds(j)) continue;
      const long double microvolts = Checked(tank.Electrode[j].Fi * 1000000);
      tank.Vana[X][Y] = TCell{RoundToInt32(microvolts), false};
    }
  }
}

}  // namespace

void DrawElectrode(TSurface& surface, const TElectrode& electrode, TColor colour, long double a,
                   long double b) {
  const long double s = Checked(a / 10);
  const long double h = Checked(s / 2);
  std::array<TVertex, 4> figure{};
  if (!Figure(electrode.typ, s, h, figure)) return;
  const long double co = Checked(std::cos(electrode.alfa));
  const long double si = Checked(std::sin(electrode.alfa));
  std::array<TPoint, 4> points{};
  for (std::size_t k = 0; k < figure.size(); ++k) {
    const TVertex& f = figure[k];
    points[k].X = VertexCoordinate(f.u, co, electrode.x, f.v, si, true, a);
    points[k].Y = VertexCoordinate(f.v, co, electrode.y, f.u, si, false, b);
  }
  surface.Pen.Color = colour;
  surface.Brush.Color = colour;
  surface.Polygon(points);
}

void ClearGrid(TTank& tank, TSurface& surface) {
  for (int Y = 0; Y < kGridSize; ++Y) {
    for (int X = 0; X < kGridSize; ++X) {
      const bool wall = X == 0 || Y == 0 || X == kGridLast || Y == kGridLast;
      tank.Vana[X][Y] = TCell{0, !wall};
      DrawCell(surface, X, Y, tank.Vana[X][Y]);
    }
  }
}

void SetUpFromParameters(TTank& tank, TSurface& surface) {
  ClearFloatFlags();
  for (int j = 1; j <= 4; ++j) {
    DrawElectrode(surface, tank.Electrode[j], 50 * j, tank.TankSide, tank.TankSide);
  }
  FixElectrodeCells(tank, surface);
  DrawGrid(surface, tank);
  tank.IterTotal = 0;
}

void SetUpTank(TTank& tank, TSurface& surface, std::span<const std::string> sheet) {
  ClearGrid(tank, surface);
  ApplySheet(tank, sheet);
  SetUpFromParameters(tank, surface);
}

}  // namespace tank
