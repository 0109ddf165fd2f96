#include "setup.h"

#include <array>

#include "fault.h"
#include "picture.h"
#include "sheet.h"

namespace tank {
namespace {

struct TVertex {
  Extended u;
  Extended v;
};

// The figure of each typ in the electrode's own frame; s the size, h = s / 2.
bool Figure(std::int32_t typ, Extended s, Extended h, std::array<TVertex, 4>& figure) {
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
std::int32_t VertexCoordinate(Extended p, Extended q, Extended anchor, Extended r, Extended t,
                              bool subtract, Extended side) {
  Extended sum = Checked(Checked(p * q) + anchor);
  const Extended second = Checked(r * t);
  sum = Checked(subtract ? sum - second : sum + second);
  const Extended scaled = Checked(sum * 200);
  return CheckedRoundToInt32(Checked(scaled / side));
}

// Fixes every interior cell whose pixel shows a marker at the potential of that electrode.
void FixElectrodeCells(TTank& tank, const TSurface& surface) {
  for (int Y = 1; Y < kGridLast; ++Y) {
    for (int X = 1; X < kGridLast; ++X) {
      const TColor c = surface.GetPixel(X, Y);
      if (c <= 0) continue;
      const int j = c / 50;  // the interior was cleared to black: only markers are positive
      if (!TElectrodes::Holds(j)) continue;
      const Extended microvolts = Checked(tank.Electrode[j].Fi * 1000000);
      tank.Vana[X][Y] = TCell{CheckedRoundToInt32(microvolts), false};
    }
  }
}

}  // namespace

void DrawElectrode(TSurface& surface, const TElectrode& electrode, TColor colour, Extended a,
                   Extended b) {
  const Extended s = Checked(a / 10);
  const Extended h = Checked(s / 2);
  std::array<TVertex, 4> figure{};
  if (!Figure(electrode.typ, s, h, figure)) return;
  // The project's own sine and cosine (extended/trig.h), the same bits in both forms.
  const Extended co = Checked(Cos(electrode.alfa));
  const Extended si = Checked(Sin(electrode.alfa));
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
