#include "surface.h"

#include <algorithm>
#include <vector>

namespace tank {
namespace {

// Products of a row offset and an edge extent need up to 65 bits.
__extension__ typedef __int128 Wide;

// floor(a / b) and ceil(a / b) for b > 0. (The static analyser cannot model 128-bit division and
// reports it as undefined; every caller passes b > 0.)
Wide FloorDiv(Wide a, Wide b) {
  const Wide quotient = a / b;  // NOLINT(clang-analyzer-core.UndefinedBinaryOperatorResult)
  return (a % b != 0 && a < 0) ? quotient - 1 : quotient;
}
Wide CeilDiv(Wide a, Wide b) {
  const Wide quotient = a / b;  // NOLINT(clang-analyzer-core.UndefinedBinaryOperatorResult)
  return (a % b != 0 && a > 0) ? quotient + 1 : quotient;
}

// A crossing of a row with an edge, as the exact fraction num / den (den > 0).
struct TCrossing {
  Wide num;
  Wide den;
};

bool Before(const TCrossing& a, const TCrossing& b) {
  return a.num * b.den < b.num * a.den;
}

}  // namespace

void TSurface::SetPixel(std::int32_t X, std::int32_t Y, TColor colour) {
  if (!Inside(X, Y)) return;
  pixels_[static_cast<std::size_t>(Y) * kSize + static_cast<std::size_t>(X)] = colour;
}

TColor TSurface::GetPixel(std::int32_t X, std::int32_t Y) const {
  if (!Inside(X, Y)) return kInvalidColour;
  return pixels_[static_cast<std::size_t>(Y) * kSize + static_cast<std::size_t>(X)];
}

void TSurface::Polygon(std::span<const TPoint> points) {
  if (points.empty()) return;
  FillEvenOdd(points);
  for (std::size_t k = 0; k < points.size(); ++k) {
    DrawLine(points[k], points[(k + 1) % points.size()]);
  }
}

// Fills every pixel whose integer position lies inside the polygon under the even-odd rule, or
// on a crossing of its row with an edge (those lie on the outline, which is drawn anyway).
void TSurface::FillEvenOdd(std::span<const TPoint> points) {
  std::vector<TCrossing> crossings;
  crossings.reserve(points.size());
  for (int Y = 0; Y < kSize; ++Y) {
    crossings.clear();
    for (std::size_t k = 0; k < points.size(); ++k) {
      const TPoint a = points[k];
      const TPoint b = points[(k + 1) % points.size()];
      if (a.Y == b.Y) continue;  // horizontal edges lie on the outline
      const TPoint lo = a.Y < b.Y ? a : b;
      const TPoint hi = a.Y < b.Y ? b : a;
      if (Y < lo.Y || Y >= hi.Y) continue;  // half-open, so a shared vertex counts once
      const Wide den = static_cast<Wide>(hi.Y) - lo.Y;
      const Wide num = static_cast<Wide>(lo.X) * den +
                       (static_cast<Wide>(Y) - lo.Y) * (static_cast<Wide>(hi.X) - lo.X);
      crossings.push_back({num, den});
    }
    std::sort(crossings.begin(), crossings.end(), Before);
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      const Wide first = std::max<Wide>(CeilDiv(crossings[k].num, crossings[k].den), 0);
      const Wide last =
          std::min<Wide>(FloorDiv(crossings[k + 1].num, crossings[k + 1].den), kSize - 1);
      for (Wide X = first; X <= last; ++X) SetPixel(static_cast<std::int32_t>(X), Y, Brush.Color);
    }
  }
}

// A one-pixel line from `from` to `to`, both ends included: along its major axis every position
// gets the pixel nearest to the exact line (halves rounded up). Only the part on the surface is
// walked, so vertices far outside cost nothing.
void TSurface::DrawLine(TPoint from, TPoint to) {
  const Wide dx = static_cast<Wide>(to.X) - from.X;
  const Wide dy = static_cast<Wide>(to.Y) - from.Y;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  // Walk the major axis upward; m is the major coordinate, n the minor one.
  TPoint start = from;
  TPoint end = to;
  if ((xMajor && dx < 0) || (!xMajor && dy < 0)) std::swap(start, end);
  const Wide m0 = xMajor ? start.X : start.Y;
  const Wide m1 = xMajor ? end.X : end.Y;
  const Wide n0 = xMajor ? start.Y : start.X;
  const Wide n1 = xMajor ? end.Y : end.X;
  const Wide span = m1 - m0;
  if (span == 0) {  // a single point
    SetPixel(start.X, start.Y, Pen.Color);
    return;
  }
  const Wide lo = std::max<Wide>(m0, 0);
  const Wide hi = std::min<Wide>(m1, kSize - 1);
  for (Wide m = lo; m <= hi; ++m) {
    // n = n0 + (m − m0)(n1 − n0) / span, rounded to the nearest integer, halves up.
    const Wide n = n0 + FloorDiv(2 * (m - m0) * (n1 - n0) + span, 2 * span);
    if (n < 0 || n >= kSize) continue;
    const auto mm = static_cast<std::int32_t>(m);
    const auto nn = static_cast<std::int32_t>(n);
    if (xMajor) {
      SetPixel(mm, nn, Pen.Color);
    } else {
      SetPixel(nn, mm, Pen.Color);
    }
  }
}

}  // namespace tank
