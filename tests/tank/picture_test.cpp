// The false-colour rule for one cell and the drawing of cells onto the picture.
#include <gtest/gtest.h>

#include <cstdint>

#include "picture.h"
#include "surface.h"
#include "tank_state.h"
#include "test_support.h"

namespace tank {
namespace {

using testing::MakeTank;
using testing::PrintTo;
using testing::RowName;

// Checks exact colour numbers first, then single pixels, then a whole grid. The colour rows fix
// what a cell's Value and Free flag give. The drawing tests build on that by comparing pixels with
// CellColour, or with a copy of the surface taken before the call. That copy shows that pixels a
// call should leave alone keep what they held.
TEST(Rgb, PacksRedGreenBlueIntoTheLowThreeBytes) {
  EXPECT_EQ(Rgb(0, 0, 0), 0);
  EXPECT_EQ(Rgb(255, 255, 255), 16777215);
  EXPECT_EQ(Rgb(50, 0, 0), 50);
  EXPECT_EQ(Rgb(255, 255, 0), 65535);
  EXPECT_EQ(Rgb(0, 0, 1), 65536);
  EXPECT_EQ(Rgb(-1, 256, 257), Rgb(255, 0, 1)) << "each component keeps its low 8 bits";
}

struct ColourRow {
  TCell cell;
  TColor colour;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class CellColourTest : public ::testing::TestWithParam<ColourRow> {};

// Both suites below run through this one check, so the Free flag alone decides whether a Value
// goes by the colour steps or is white.
TEST_P(CellColourTest, GivesTheColour) {
  const ColourRow& row = GetParam();
  EXPECT_EQ(CellColour(row.cell), row.colour)
      << "Value " << row.cell.Value << (row.cell.Free ? " free" : " fixed");
}

// The expected colours fit two truncating divisions: blue is Value div 4901, mod 255, and red and
// green are both Value div 39215, each kept to 8 bits. For 8000000 that gives 1632 mod 255 = 102
// and 204. A negative quotient wraps in its byte, so -4901 gives -1, shown as 255.
INSTANTIATE_TEST_SUITE_P(
    FreeCells, CellColourTest,
    ::testing::Values(
        ColourRow{{0, true}, 0, "0 V is black"},
        ColourRow{{1000000, true}, Rgb(25, 25, 204), "1 V"},
        ColourRow{{8000000, true}, Rgb(204, 204, 102), "8 V"},
        ColourRow{{10000000, true}, 65535, "10 V is 255 255 0"},
        ColourRow{{4900, true}, 0, "just below the first blue step"},
        ColourRow{{4901, true}, Rgb(0, 0, 1), "the first blue step"},
        ColourRow{{1249754, true}, Rgb(31, 31, 254), "the top of the first blue band"},
        ColourRow{{1249755, true}, Rgb(31, 31, 0), "the blue band starts again"},
        ColourRow{{39214, true}, Rgb(0, 0, 8), "just below the first grey step"},
        ColourRow{{39215, true}, Rgb(1, 1, 8), "the first grey step"},
        ColourRow{{9999825, true}, Rgb(255, 255, 0), "grey reaches 255 at 9999825 uV"},
        ColourRow{{10039039, true}, Rgb(255, 255, 8), "the last grey level"},
        ColourRow{{10039040, true}, Rgb(0, 0, 8), "the grey level wraps to 0"},
        ColourRow{{-1, true}, 0, "minus 1 uV is black"},
        ColourRow{{-4900, true}, 0, "minus 4900 uV is black"},
        ColourRow{{-4901, true}, Rgb(0, 0, 255), "minus one blue step shows blue 255"},
        ColourRow{{-39215, true}, Rgb(255, 255, 248), "minus one grey step shows grey 255"},
        ColourRow{{-1249755, true}, Rgb(225, 225, 0), "minus one blue band"},
        ColourRow{{2147483647, true}, Rgb(233, 233, 82), "the largest potential"},
        ColourRow{{INT32_MIN, true}, Rgb(23, 23, 174), "the smallest potential"}),
    RowName{});

INSTANTIATE_TEST_SUITE_P(
    FixedCells, CellColourTest,
    ::testing::Values(ColourRow{{0, false}, 16777215, "a wall at 0 V is white"},
                      ColourRow{{10000000, false}, 16777215, "an electrode at 10 V is white"},
                      ColourRow{{-5, false}, 16777215, "a negative fixed cell is white"},
                      ColourRow{{INT32_MIN, false}, 16777215, "any fixed value is white"}),
    RowName{});

TEST(DrawCell, WritesTheCellColourAtItsPixelOnly) {
  TSurface surface;
  const TSurface before = surface;
  DrawCell(surface, 11, 33, TCell{1000000, true});
  // Scans the whole surface, so a swapped x and y would fail twice: at (11, 33) and at (33, 11).
  for (int y = 0; y < TSurface::kSize; ++y) {
    for (int x = 0; x < TSurface::kSize; ++x) {
      const TColor expected = (x == 11 && y == 33) ? Rgb(25, 25, 204) : before.GetPixel(x, y);
      ASSERT_EQ(surface.GetPixel(x, y), expected) << x << ", " << y;
    }
  }
}

TEST(DrawCell, OutsideTheSurfaceDrawsNothing) {
  TSurface surface;
  const TSurface before = surface;
  DrawCell(surface, -1, 0, TCell{0, false});
  // 205 is one past the last column. Comparing all pixels also catches a write that spills into
  // another row.
  DrawCell(surface, 205, 7, TCell{0, false});
  DrawCell(surface, 7, 205, TCell{0, false});
  EXPECT_EQ(surface.Pixels(), before.Pixels());
}

TEST(DrawGrid, PaintsEveryCellAndLeavesColumnsBeyondTheGrid) {
  auto tank = MakeTank();
  for (int X = 0; X <= kGridLast; ++X) {
    for (int Y = 0; Y <= kGridLast; ++Y) {
      const bool wall = X == 0 || Y == 0 || X == kGridLast || Y == kGridLast;
      // The sum reaches 22529600 at the far corner, so the remainder wraps. Values lie from
      // -1000000 to 10999999 and thus include negative potentials and ones above 10 V.
      tank->Vana[X][Y] = TCell{(X * 7919 + Y * 104729) % 12000000 - 1000000, !wall};
    }
  }
  TSurface surface;
  // The grid ends at 200 and the surface at 204. These two marks lie in the strip between and must
  // outlive the drawing.
  surface.SetPixel(203, 10, 50);
  surface.SetPixel(10, 204, 100);
  DrawGrid(surface, *tank);
  for (int Y = 0; Y <= kGridLast; ++Y) {
    for (int X = 0; X <= kGridLast; ++X) {
      ASSERT_EQ(surface.GetPixel(X, Y), CellColour(tank->Vana[X][Y])) << X << ", " << Y;
    }
  }
  EXPECT_EQ(surface.GetPixel(203, 10), 50) << "column 203 belongs to no cell";
  EXPECT_EQ(surface.GetPixel(10, 204), 100) << "row 204 belongs to no cell";
  EXPECT_EQ(surface.GetPixel(201, 201), kPanelBackground);
}

}  // namespace
}  // namespace tank
