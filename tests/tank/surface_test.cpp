// The 205 × 205 drawing surface: exact pixel writes and reads, and filled polygons whose covered
// pixels are exactly those inside or on the outline wherever the edges are axis-parallel or at
// 45°.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "surface.h"
#include "test_support.h"

namespace tank {
namespace {

using testing::CoverMismatches;
using testing::CoversPixel;
using ::testing::IsEmpty;
using testing::PrintTo;
using testing::RowName;

// Each test works on a TSurface of its own, so no pixels, pen or brush carry over from one test to
// the next. Single pixels go in through SetPixel and come back through GetPixel or the flat Pixels
// array. Polygon tests set the Pen and Brush colours first, since Polygon paints with the colours
// current at the call, and then compare the surface with a cover worked out separately. That cover
// comes from the corner points, from a distance formula or from a predicate stored in the row.
TEST(Surface, StartsWithThePanelBackgroundEverywhere) {
  const TSurface surface;
  EXPECT_THAT(surface.Pixels(), ::testing::Each(kPanelBackground));
  EXPECT_EQ(surface.Pen.Color, kBlack);
  EXPECT_EQ(surface.Brush.Color, kWhite);
}

TEST(Surface, ReadsBackExactlyTheColourWritten) {
  TSurface surface;
  // The list straddles the 16 bit boundary at 65535 and 65536 and ends at 16777215, the largest 24
  // bit value. 0x123456 has three different bytes, so a swapped or dropped byte would show.
  const TColor colours[] = {0, 1, 50, 100, 150, 200, 65535, 65536, 0x123456, 16777215};
  int x = 0;
  for (const TColor colour : colours) {
    surface.SetPixel(x, 204 - x, colour);
    EXPECT_EQ(surface.GetPixel(x, 204 - x), colour);
    ++x;
  }
  surface.SetPixel(204, 204, 50);
  surface.SetPixel(204, 204, 16777215);
  EXPECT_EQ(surface.GetPixel(204, 204), 16777215) << "the last write wins";
  // Index 204 * 205 + 204 is 42024, the last of the 42025 pixels, so this also ties GetPixel to
  // the layout of the array.
  EXPECT_EQ(surface.Pixels()[204 * TSurface::kSize + 204], 16777215) << "row-major pixels";
}

struct OutsideRow {
  std::int32_t x;
  std::int32_t y;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class SurfaceOutsideTest : public ::testing::TestWithParam<OutsideRow> {};

TEST_P(SurfaceOutsideTest, ReadsMinusOneAndIgnoresWrites) {
  const OutsideRow& row = GetParam();
  TSurface surface;
  // The copy is taken before the write so that a stray write anywhere on the surface shows, not
  // just one near the given position. Both coordinates need their own range check: x = 205 with y
  // = 0 gives index 205, which is a valid element but belongs to pixel 0, 1.
  const TSurface before = surface;
  EXPECT_EQ(surface.GetPixel(row.x, row.y), kInvalidColour);
  surface.SetPixel(row.x, row.y, 50);
  EXPECT_EQ(surface.Pixels(), before.Pixels());
}

// The rows step one pixel past each side and then go to the ends of the 32 bit range. There y *
// 205 no longer fits in 32 bits, so a check made on the computed index would come too late; the
// coordinates themselves have to be tested.
INSTANTIATE_TEST_SUITE_P(
    Pixels, SurfaceOutsideTest,
    ::testing::Values(OutsideRow{-1, 0, "left of column 0"},
                      OutsideRow{205, 0, "right of column 204"},
                      OutsideRow{0, 205, "below row 204"}, OutsideRow{0, -1, "above row 0"},
                      OutsideRow{INT32_MIN, INT32_MIN, "the smallest coordinates"},
                      OutsideRow{INT32_MAX, 3, "the largest column"},
                      OutsideRow{3, INT32_MAX, "the largest row"}),
    RowName{});

// The four writes come before the first read and use different values, so two corners that shared
// one element would be caught.
TEST(Surface, InsideCornersAreReadable) {
  TSurface surface;
  surface.SetPixel(0, 0, 1);
  surface.SetPixel(204, 0, 2);
  surface.SetPixel(0, 204, 3);
  surface.SetPixel(204, 204, 4);
  EXPECT_EQ(surface.GetPixel(0, 0), 1);
  EXPECT_EQ(surface.GetPixel(204, 0), 2);
  EXPECT_EQ(surface.GetPixel(0, 204), 3);
  EXPECT_EQ(surface.GetPixel(204, 204), 4);
}

// --- polygons with small coordinates: compared with the exact closed polygon --------------------

struct PolygonRow {
  // Corners in drawing order, with the last joined back to the first. The rows all hold four
  // points, so triangles and segments repeat a corner, which adds an edge of zero length that must
  // not disturb the fill.
  std::vector<TPoint> points;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class PolygonCoverTest : public ::testing::TestWithParam<PolygonRow> {};

TEST_P(PolygonCoverTest, CoversExactlyTheInsideAndTheOutline) {
  const PolygonRow& row = GetParam();
  TSurface surface;
  // Pen and brush share one colour because only the cover matters here; a pixel counts the same
  // whether the outline or the fill painted it.
  surface.Pen.Color = 150;
  surface.Brush.Color = 150;
  surface.Polygon(row.points);
  EXPECT_THAT(CoverMismatches(surface, 150, row.points), IsEmpty());
  for (const TPoint& p : row.points) {
    // Corners off the surface are skipped, since GetPixel gives kInvalidColour there. For the
    // square clipped at the top left, 10, 10 is checked and -10, -10 is not.
    if (p.X >= 0 && p.X < TSurface::kSize && p.Y >= 0 && p.Y < TSurface::kSize) {
      EXPECT_EQ(surface.GetPixel(p.X, p.Y), 150) << "vertex " << p.X << ", " << p.Y;
    }
  }
}

// The two squares list the same corners in opposite directions, so the fill may not depend on
// winding. Shapes without area must still draw their segment. In the last two rows halves go to
// the larger coordinate: the edge from 100, 100 to 118, 109 is at y = 100.5 for x = 101 and takes
// row 101, just below the triangle, while the mirrored edge is at 99.5 and takes row 100, which is
// inside.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PolygonCoverTest,
    ::testing::Values(
        PolygonRow{{{10, 10}, {20, 10}, {20, 20}, {10, 20}}, "a square clockwise on screen"},
        PolygonRow{{{10, 10}, {10, 20}, {20, 20}, {20, 10}}, "a square counter clockwise"},
        PolygonRow{{{30, 40}, {60, 40}, {60, 45}, {30, 45}}, "a wide rectangle"},
        PolygonRow{{{50, 40}, {60, 50}, {50, 60}, {40, 50}}, "a diamond of 45 degree edges"},
        PolygonRow{{{90, 100}, {100, 90}, {110, 100}, {110, 100}},
                   "a triangle with a repeated last vertex"},
        PolygonRow{{{100, 100}, {100, 80}, {120, 100}, {120, 100}},
                   "a right triangle with a repeated vertex"},
        PolygonRow{{{10, 150}, {40, 150}, {10, 180}, {10, 180}},
                   "a right triangle with a hypotenuse"},
        PolygonRow{{{150, 20}, {170, 40}, {150, 60}, {130, 40}}, "a larger diamond"},
        PolygonRow{{{60, 60}, {80, 80}, {80, 60}, {60, 80}}, "a bow tie of two crossing diagonals"},
        PolygonRow{{{10, 10}, {20, 10}, {20, 10}, {10, 10}}, "a flat polygon is its segment"},
        PolygonRow{{{70, 120}, {70, 140}, {70, 140}, {70, 120}}, "a vertical segment"},
        PolygonRow{{{120, 120}, {130, 130}, {130, 130}, {120, 120}}, "a diagonal segment"},
        PolygonRow{{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}},
                   "a square clipped at the top left corner"},
        PolygonRow{{{195, 195}, {215, 195}, {215, 215}, {195, 215}},
                   "a square clipped at the bottom right corner"},
        PolygonRow{{{0, 100}, {10, 90}, {20, 100}, {10, 110}}, "a diamond touching column 0"},
        PolygonRow{{{-5, 100}, {5, 90}, {15, 100}, {5, 110}}, "a diamond clipped at the left"},
        PolygonRow{{{204, 100}, {214, 90}, {224, 100}, {214, 110}},
                   "a diamond whose left corner is the last column"},
        PolygonRow{{{300, 300}, {310, 300}, {310, 310}, {300, 310}}, "a square wholly outside"},
        PolygonRow{{{100, 100}, {109, 82}, {118, 109}, {118, 109}},
                   "edges of slopes 2 and 1/2 round their halves to the larger coordinate"},
        PolygonRow{{{100, 100}, {109, 118}, {118, 91}, {118, 91}},
                   "the same triangle upside down takes the halves inside"}),
    RowName{});

TEST(Polygon, FillsTheInsideWithTheBrushAndTheOutlineWithThePen) {
  TSurface surface;
  surface.Pen.Color = 100;
  surface.Brush.Color = 200;
  const std::vector<TPoint> diamond = {{50, 40}, {60, 50}, {50, 60}, {40, 50}};
  surface.Polygon(diamond);
  for (int y = 0; y < TSurface::kSize; ++y) {
    for (int x = 0; x < TSurface::kSize; ++x) {
      // The sum of the two offsets is exactly 10 on the outline of this diamond. Pixel 55, 45
      // gives 5 + 5 = 10 and takes the pen, 55, 46 gives 9 and takes the brush, and 56, 45 gives
      // 11 and keeps the background.
      const int distance = std::abs(x - 50) + std::abs(y - 50);
      const TColor expected = distance < 10 ? 200 : distance == 10 ? 100 : kPanelBackground;
      ASSERT_EQ(surface.GetPixel(x, y), expected) << x << ", " << y;
    }
  }
}

TEST(Polygon, PaintsOverWhatWasThere) {
  TSurface surface;
  // Filling with 0 first shows that pixels outside both squares keep what was written earlier.
  for (int y = 0; y < TSurface::kSize; ++y) {
    for (int x = 0; x < TSurface::kSize; ++x) surface.SetPixel(x, y, 0);
  }
  surface.Pen.Color = 50;
  surface.Brush.Color = 50;
  const std::vector<TPoint> first = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
  surface.Polygon(first);
  surface.Pen.Color = 100;
  surface.Brush.Color = 100;
  const std::vector<TPoint> second = {{20, 20}, {40, 20}, {40, 40}, {20, 40}};
  surface.Polygon(second);
  for (int y = 0; y < TSurface::kSize; ++y) {
    for (int x = 0; x < TSurface::kSize; ++x) {
      // The second square is asked first because it was drawn last and wins where the two overlap,
      // from 20 to 30 on both axes. Pixel 25, 25 must be 100, 15, 15 stays 50 although the brush
      // has changed since, and 45, 45 stays 0.
      const TColor expected = CoversPixel(second, x, y) ? 100 : CoversPixel(first, x, y) ? 50 : 0;
      ASSERT_EQ(surface.GetPixel(x, y), expected) << x << ", " << y;
    }
  }
}

// --- polygons with huge coordinates: the covered pixels follow from the shape -------------------

struct HugePolygonRow {
  std::vector<TPoint> points;
  // Tells whether a pixel should be painted. Stating the expected cover directly keeps the check
  // free of arithmetic on the huge coordinates. It is a plain function pointer, so the lambdas in
  // the rows must not capture anything.
  bool (*covered)(int x, int y);
  const char* what;  // cppcheck-suppress unusedStructMember
};

class HugePolygonTest : public ::testing::TestWithParam<HugePolygonRow> {};

TEST_P(HugePolygonTest, ClipsToTheSurface) {
  const HugePolygonRow& row = GetParam();
  TSurface surface;
  surface.Pen.Color = 200;
  surface.Brush.Color = 200;
  surface.Polygon(row.points);
  EXPECT_THAT(CoverMismatches(surface, 200, row.covered), IsEmpty());
}

// The distance from kMin to kMax is 4294967295, which does not fit in 32 bits, so edge differences
// need a wider type.
constexpr std::int32_t kMin = INT32_MIN;
constexpr std::int32_t kMax = INT32_MAX;

// The huge diamond is centred on 100, 100 with reach 2000000000, while the farthest pixel, 204,
// 204, is only 208 away by summed offsets, so everything is covered. The 45 degree triangle is the
// strictest row for precision: its long edge runs through 0, 0 and 204, 204, and an error of one
// pixel along it would show.
INSTANTIATE_TEST_SUITE_P(
    Coordinates, HugePolygonTest,
    ::testing::Values(
        HugePolygonRow{{{-2000000000, -2000000000},
                        {2000000000, -2000000000},
                        {2000000000, 2000000000},
                        {-2000000000, 2000000000}},
                       [](int, int) { return true; },
                       "a square of two billion pixels covers everything"},
        HugePolygonRow{{{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}},
                       [](int, int) { return true; },
                       "a square of the extreme 32 bit coordinates covers everything"},
        HugePolygonRow{{{100 - 2000000000, 100},
                        {100, 100 - 2000000000},
                        {100 + 2000000000, 100},
                        {100, 100 + 2000000000}},
                       [](int, int) { return true; },
                       "a huge diamond covers everything"},
        HugePolygonRow{{{-1000000000, -1000000000},
                        {1000000000, 1000000000},
                        {-1000000000, 1000000000},
                        {-1000000000, 1000000000}},
                       [](int x, int y) { return y >= x; },
                       "a huge 45 degree triangle covers the diagonal and below"},
        HugePolygonRow{{{-1000000000, 50}, {1000000000, 50}, {1000000000, 60}, {-1000000000, 60}},
                       [](int, int y) { return y >= 50 && y <= 60; },
                       "a huge band covers its rows"},
        HugePolygonRow{{{kMin, 70}, {kMax, 70}, {kMax, 70}, {kMin, 70}},
                       [](int, int y) { return y == 70; },
                       "a flat polygon across the 32 bit range draws its row"},
        HugePolygonRow{{{kMax - 10, kMax - 10}, {kMax, kMax - 10}, {kMax, kMax}, {kMax - 10, kMax}},
                       [](int, int) { return false; },
                       "a square far beyond the surface"}),
    RowName{});

}  // namespace
}  // namespace tank
