// Helpers shared by the tank tests: readable names for table rows, a fresh tank, exact "inside or
// on the outline" and "on a drawn edge" tests for small integer polygons, and comparisons of grids,
// parameters and pictures that name the first differing cells.
//
// Everything here is written from the rules of the tank, not from its code, so that the tests
// are a second reading of those rules.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iosfwd>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "surface.h"
#include "tank_state.h"

namespace tank::testing {

// "blank lines are ignored" → "blank_lines_are_ignored": a GoogleTest name for a table row.
inline std::string CaseName(std::string_view what) {
  std::string name;
  bool gap = false;
  for (const char c : what) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      if (gap && !name.empty()) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name.empty() ? std::string("unnamed") : name;
}

// Names each parameterised row after its `what` member.
struct RowName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return CaseName(info.param.what);
  }
};

// Prints a table row as its `what`, so that test listings name the case instead of its bytes.
template <class Row>
requires requires(const Row& row) {
  std::string_view(row.what);
}
void PrintTo(const Row& row, std::ostream* os) {
  *os << '"' << row.what << '"';
}

// A tank as the program starts it: all zero (~650 KB, so never on the stack).
inline std::unique_ptr<TTank> MakeTank() {
  return std::make_unique<TTank>();
}

// True when pixel (x, y) lies inside the closed polygon or on one of its edges (the last vertex
// joined back to the first). Exact for coordinates below 2^30 in magnitude.
inline bool CoversPixel(std::span<const TPoint> polygon, std::int64_t x, std::int64_t y) {
  const std::size_t n = polygon.size();
  bool inside = false;
  for (std::size_t i = 0; i < n; ++i) {
    const std::int64_t ax = polygon[i].X;
    const std::int64_t ay = polygon[i].Y;
    const std::int64_t bx = polygon[(i + 1) % n].X;
    const std::int64_t by = polygon[(i + 1) % n].Y;
    const std::int64_t cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
    if (cross == 0 && x >= std::min(ax, bx) && x <= std::max(ax, bx) && y >= std::min(ay, by) &&
        y <= std::max(ay, by)) {
      return true;  // on this edge
    }
    if ((ay > y) != (by > y)) {
      // The edge crosses the horizontal through y; count it when it does so right of x.
      const bool right = by > ay ? cross > 0 : cross < 0;
      if (right) inside = !inside;
    }
  }
  return inside;
}

// True when pixel (x, y) is on the line from a to b as the outline is drawn: at each position along
// the major axis (the longer extent; X when they are equal) the pixel whose minor coordinate is
// nearest to the exact line, a half going to the larger coordinate. Exact below 2^30.
inline bool OnDrawnEdge(TPoint a, TPoint b, std::int64_t x, std::int64_t y) {
  const bool xMajor = std::abs(std::int64_t{b.X} - a.X) >= std::abs(std::int64_t{b.Y} - a.Y);
  std::int64_t m0 = xMajor ? a.X : a.Y;
  std::int64_t n0 = xMajor ? a.Y : a.X;
  std::int64_t m1 = xMajor ? b.X : b.Y;
  std::int64_t n1 = xMajor ? b.Y : b.X;
  if (m1 < m0) {
    std::swap(m0, m1);
    std::swap(n0, n1);
  }
  const std::int64_t m = xMajor ? x : y;
  const std::int64_t n = xMajor ? y : x;
  if (m < m0 || m > m1) return false;
  const std::int64_t span = m1 - m0;
  if (span == 0) return n == n0;
  // The exact minor coordinate is num / span; n is nearest when n - 1/2 <= num / span < n + 1/2.
  const std::int64_t num = n0 * span + (m - m0) * (n1 - n0);
  return 2 * n * span - span <= 2 * num && 2 * num < 2 * n * span + span;
}

// Inside or on the outline (CoversPixel), or on a drawn edge: the pixels that a polygon takes.
// The two differ only where an edge that is neither axis-parallel nor at 45° passes halfway
// between two pixels.
inline bool TakesPixel(std::span<const TPoint> polygon, std::int64_t x, std::int64_t y) {
  if (CoversPixel(polygon, x, y)) return true;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    if (OnDrawnEdge(polygon[i], polygon[(i + 1) % polygon.size()], x, y)) return true;
  }
  return false;
}

// Pixels where "shows `colour`" and "covered" disagree, at most `limit` of them, as "(x, y)".
inline std::vector<std::string> CoverMismatches(const TSurface& surface, TColor colour,
                                                const std::function<bool(int, int)>& covered,
                                                std::size_t limit = 12) {
  std::vector<std::string> out;
  for (int y = 0; y < TSurface::kSize && out.size() < limit; ++y) {
    for (int x = 0; x < TSurface::kSize && out.size() < limit; ++x) {
      const bool shows = surface.GetPixel(x, y) == colour;
      if (shows != covered(x, y)) {
        std::ostringstream s;
        s << "(" << x << ", " << y << ") "
          << (shows ? "drawn but not covered" : "covered, not drawn");
        out.push_back(s.str());
      }
    }
  }
  return out;
}

inline std::vector<std::string> CoverMismatches(const TSurface& surface, TColor colour,
                                                std::span<const TPoint> polygon) {
  return CoverMismatches(surface, colour, [&](int x, int y) { return TakesPixel(polygon, x, y); });
}

// Cells of two grids that differ in Value (and in Free when `compareFree`), at most `limit`.
inline std::vector<std::string> GridMismatches(const TGrid& actual, const TGrid& expected,
                                               bool compareFree = true, std::size_t limit = 12) {
  std::vector<std::string> out;
  for (int Y = 0; Y <= kGridLast && out.size() < limit; ++Y) {
    for (int X = 0; X <= kGridLast && out.size() < limit; ++X) {
      const TCell a = actual[X][Y];
      const TCell e = expected[X][Y];
      if (a.Value != e.Value || (compareFree && a.Free != e.Free)) {
        std::ostringstream s;
        s << "cell (" << X << ", " << Y << "): " << a.Value << (a.Free ? " free" : " fixed")
          << ", expected " << e.Value << (e.Free ? " free" : " fixed");
        out.push_back(s.str());
      }
    }
  }
  return out;
}

// The sheet's items (TankSide, Sigma, Electrode, Probe) of two tanks, item by item.
inline void ExpectSameParameters(const TTank& actual, const TTank& expected) {
  EXPECT_EQ(actual.TankSide, expected.TankSide) << "TankSide";
  for (int i = 1; i <= 2; ++i) EXPECT_EQ(actual.Sigma[i], expected.Sigma[i]) << "Sigma " << i;
  for (int j = 1; j <= 4; ++j) {
    const TElectrode& a = actual.Electrode[j];
    const TElectrode& e = expected.Electrode[j];
    EXPECT_EQ(a.typ, e.typ) << "typ" << j;
    EXPECT_EQ(a.x, e.x) << "x" << j;
    EXPECT_EQ(a.y, e.y) << "y" << j;
    EXPECT_EQ(a.alfa, e.alfa) << "alfa" << j;
    EXPECT_EQ(a.Fi, e.Fi) << "Fi" << j;
  }
  for (int p = 10; p <= 19; ++p) {
    EXPECT_EQ(actual.Probe[p].x, expected.Probe[p].x) << "x" << p;
    EXPECT_EQ(actual.Probe[p].y, expected.Probe[p].y) << "y" << p;
  }
}

}  // namespace tank::testing
