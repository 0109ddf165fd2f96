// The electrode figures and the whole set-up of the tank from a sheet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "fault.h"
#include "native.h"
#include "picture.h"
#include "relax.h"
#include "setup.h"
#include "sheet.h"
#include "surface.h"
#include "tank_state.h"
#include "test_support.h"

namespace tank {
namespace {

using namespace extended::literals;

using testing::CoverMismatches;
using testing::CoversPixel;
using testing::GridMismatches;
using ::testing::IsEmpty;
using testing::MakeTank;
using testing::PrintTo;
using testing::RowName;
using testing::TakesPixel;

using TFigure = std::vector<TPoint>;

// The four polygons of the default sheet (side 4.6 m), with their potentials in microvolts.
const TFigure kDefaultFigure[5] = {
    {},
    {{43, 46}, {33, 36}, {43, 26}, {43, 26}},
    {{123, 78}, {113, 68}, {123, 58}, {133, 68}},
    {{58, 151}, {68, 161}, {58, 171}, {58, 171}},
    {{150, 155}, {140, 165}, {130, 155}, {130, 155}},
};
const std::int32_t kDefaultMicrovolts[5] = {0, 8000000, 1000000, 10000000, 3000000};

// Turned by atan(1/2), a type 3 electrode of size 20 at (100, 100) is a triangle with two legs of
// slopes 2 and 1/2 (9 by 18 pixels: every other step along them lies halfway between two pixels)
// and a third edge of slope 3 (never halfway). On the leg from (100, 100) to (118, 109) the pixel
// of larger Y at each half lies outside the triangle.
const Extended kHalfSlope = 0.46364760900080611621_x;
const TFigure kShallowFigure = {{100, 100}, {109, 82}, {118, 109}, {118, 109}};

// --- one electrode -------------------------------------------------------------------------------

struct ElectrodeRow {
  TElectrode electrode;
  Extended a;  // scales X and sets the figure's size
  Extended b;  // scales Y
  TFigure vertices;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class DrawElectrodeTest : public ::testing::TestWithParam<ElectrodeRow> {};

TEST_P(DrawElectrodeTest, DrawsThePolygonThroughTheVertices) {
  const ElectrodeRow& row = GetParam();
  TSurface surface;
  DrawElectrode(surface, row.electrode, 150, row.a, row.b);
  EXPECT_EQ(surface.Pen.Color, 150);
  EXPECT_EQ(surface.Brush.Color, 150);
  for (const TPoint& p : row.vertices) {
    EXPECT_EQ(surface.GetPixel(p.X, p.Y), 150) << "vertex " << p.X << ", " << p.Y;
  }
  EXPECT_THAT(CoverMismatches(surface, 150, row.vertices), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(DefaultSheet, DrawElectrodeTest,
                         ::testing::Values(ElectrodeRow{{2, 0.989_x, 0.828_x, 4.712_x, 8},
                                                        4.6_x,
                                                        4.6_x,
                                                        kDefaultFigure[1],
                                                        "electrode 1 a triangle turned by 4.712"},
                                           ElectrodeRow{{4, 2.83_x, 1.56_x, 4.712_x, 1},
                                                        4.6_x,
                                                        4.6_x,
                                                        kDefaultFigure[2],
                                                        "electrode 2 a diamond turned by 4.712"},
                                           ElectrodeRow{{2, 1.33_x, 3.7_x, 1.571_x, 10},
                                                        4.6_x,
                                                        4.6_x,
                                                        kDefaultFigure[3],
                                                        "electrode 3 a triangle turned by 1.571"},
                                           ElectrodeRow{{2, 3.22_x, 3.57_x, 3.142_x, 3},
                                                        4.6_x,
                                                        4.6_x,
                                                        kDefaultFigure[4],
                                                        "electrode 4 a triangle turned by 3.142"}),
                         RowName{});

// With a side of 200 m a metre is a pixel, and with alfa 0 every vertex is exact.
INSTANTIATE_TEST_SUITE_P(
    Figures, DrawElectrodeTest,
    ::testing::Values(ElectrodeRow{{1, 100, 100, 0, 1},
                                   200,
                                   200,
                                   {{90, 110}, {110, 110}, {110, 90}, {90, 90}},
                                   "type 1 a square of side s centred on the anchor"},
                      ElectrodeRow{{2, 100, 100, 0, 1},
                                   200,
                                   200,
                                   {{90, 100}, {100, 90}, {110, 100}, {110, 100}},
                                   "type 2 a triangle with its apex toward smaller Y"},
                      ElectrodeRow{{3, 100, 100, 0, 1},
                                   200,
                                   200,
                                   {{100, 100}, {100, 80}, {120, 100}, {120, 100}},
                                   "type 3 a right triangle at the anchor"},
                      ElectrodeRow{{4, 100, 100, 0, 1},
                                   200,
                                   200,
                                   {{90, 100}, {100, 90}, {110, 100}, {100, 110}},
                                   "type 4 a square standing on a corner"},
                      ElectrodeRow{{3, 100, 100, 1.5707963267948966192_x, 1},
                                   200,
                                   200,
                                   {{100, 100}, {120, 100}, {100, 120}, {100, 120}},
                                   "a quarter turn is clockwise on screen"},
                      ElectrodeRow{{3, 100, 100, 3.1415926535897932385_x, 1},
                                   200,
                                   200,
                                   {{100, 100}, {100, 120}, {80, 100}, {80, 100}},
                                   "a half turn"},
                      ElectrodeRow{{1, 100, 50, 0, 1},
                                   200,
                                   100,
                                   {{90, 120}, {110, 120}, {110, 80}, {90, 80}},
                                   "the second side scales Y only"},
                      ElectrodeRow{{1, 100.5_x, 100, 0, 1},
                                   200,
                                   200,
                                   {{90, 110}, {110, 110}, {110, 90}, {90, 90}},
                                   "vertices halfway between pixels round to even"},
                      ElectrodeRow{{3, 100, 100, kHalfSlope, 1},
                                   200,
                                   200,
                                   kShallowFigure,
                                   "shallow edges round each half to the larger coordinate"}),
    RowName{});

TEST(DrawElectrode, TypeWithoutAFigureDrawsNothing) {
  for (const std::int32_t typ : {0, 5, -1}) {
    TSurface surface;
    const TSurface before = surface;
    DrawElectrode(surface, TElectrode{typ, 100, 100, 0, 1}, 50, 200, 200);
    EXPECT_EQ(surface.Pixels(), before.Pixels()) << "typ " << typ;
  }
}

// --- the whole set-up ----------------------------------------------------------------------------

// The grid that a set-up must leave: walls fixed at 0, the cells of each figure fixed at its
// potential (a later electrode over an earlier one), every other interior cell free at 0.
void ExpectedGrid(TGrid& grid, const TFigure figures[5], const std::int32_t microvolts[5]) {
  for (int X = 0; X <= kGridLast; ++X) {
    for (int Y = 0; Y <= kGridLast; ++Y) {
      const bool wall = X == 0 || Y == 0 || X == kGridLast || Y == kGridLast;
      grid[X][Y] = TCell{0, !wall};
      if (wall) continue;
      for (int j = 4; j >= 1; --j) {
        if (TakesPixel(figures[j], X, Y)) {
          grid[X][Y] = TCell{microvolts[j], false};
          break;
        }
      }
    }
  }
}

// The picture after a completed set-up: the grid in its cell colours; columns and rows beyond the
// grid as they were.
void ExpectPictureOfGrid(const TSurface& surface, const TTank& tank) {
  for (int Y = 0; Y <= kGridLast; ++Y) {
    for (int X = 0; X <= kGridLast; ++X) {
      ASSERT_EQ(surface.GetPixel(X, Y), tank.Vana[X][Y].Free ? kBlack : kWhite) << X << ", " << Y;
    }
  }
}

TEST(SetUpTank, DefaultSheetFixesTheFourWorkedExamplePolygons) {
  auto tank = MakeTank();
  tank->IterTotal = 1234;
  TSurface surface;
  SetUpTank(*tank, surface, DefaultSheet());
  auto expected = MakeTank();
  ExpectedGrid(expected->Vana, kDefaultFigure, kDefaultMicrovolts);
  EXPECT_THAT(GridMismatches(tank->Vana, expected->Vana), IsEmpty());
  EXPECT_EQ(tank->IterTotal, 0);
  EXPECT_EQ(tank->TankSide, 4.6_x);
  ExpectPictureOfGrid(surface, *tank);
  for (int i = 201; i < TSurface::kSize; ++i) {
    EXPECT_EQ(surface.GetPixel(i, 100), kPanelBackground) << "column " << i;
    EXPECT_EQ(surface.GetPixel(100, i), kPanelBackground) << "row " << i;
  }
  EXPECT_EQ(surface.Pen.Color, 200) << "pen keeps electrode 4's marker";
  EXPECT_EQ(surface.Brush.Color, 200) << "brush keeps electrode 4's marker";
}

TEST(SetUpTank, DefaultSheetFixesEachElectrodeAtItsPotential) {
  auto tank = MakeTank();
  TSurface surface;
  SetUpTank(*tank, surface, DefaultSheet());
  // A vertex and the centre of each figure.
  EXPECT_EQ(tank->Vana[43][36].Value, 8000000);
  EXPECT_EQ(tank->Vana[33][36].Value, 8000000);
  EXPECT_EQ(tank->Vana[123][68].Value, 1000000);
  EXPECT_EQ(tank->Vana[133][68].Value, 1000000);
  EXPECT_EQ(tank->Vana[58][161].Value, 10000000);
  EXPECT_EQ(tank->Vana[68][161].Value, 10000000);
  EXPECT_EQ(tank->Vana[140][160].Value, 3000000);
  EXPECT_EQ(tank->Vana[140][165].Value, 3000000);
  EXPECT_FALSE(tank->Vana[140][165].Free);
  EXPECT_TRUE(tank->Vana[140][166].Free) << "just past the apex";
}

TEST(SetUpTank, TwiceWithTheSameSheetGivesTheSameGridAndPicture) {
  auto first = MakeTank();
  TSurface firstSurface;
  SetUpTank(*first, firstSurface, DefaultSheet());

  auto tank = MakeTank();
  TSurface surface;
  SetUpTank(*tank, surface, DefaultSheet());
  tank->Sigma[1] = 1;
  tank->Sigma[2] = 1;
  for (int i = 0; i < 20; ++i) SweepPlain(*tank);
  tank->IterTotal = 20;
  SetUpTank(*tank, surface, DefaultSheet());
  EXPECT_THAT(GridMismatches(tank->Vana, first->Vana), IsEmpty());
  EXPECT_EQ(tank->IterTotal, 0);
  EXPECT_EQ(surface.Pixels(), firstSurface.Pixels());
}

// A side of 200 m: a metre is a cell. Electrode 2 overlaps electrode 1, electrode 3 reaches over
// the left wall, electrode 4 (at 0 V) reaches over the right wall into columns 201 to 210.
const std::vector<std::string> kEdgeSheet = {
    "A = 200",  "typ1 = 1", "x1 = 100", "y1 = 100", "Fi1 = 1", "typ2 = 1",
    "x2 = 110", "y2 = 100", "Fi2 = 2",  "typ3 = 1", "x3 = 0",  "y3 = 50",
    "Fi3 = 3",  "typ4 = 1", "x4 = 200", "y4 = 160", "Fi4 = 0",
};
const TFigure kEdgeFigure[5] = {
    {},
    {{90, 110}, {110, 110}, {110, 90}, {90, 90}},
    {{100, 110}, {120, 110}, {120, 90}, {100, 90}},
    {{-10, 60}, {10, 60}, {10, 40}, {-10, 40}},
    {{190, 170}, {210, 170}, {210, 150}, {190, 150}},
};
const std::int32_t kEdgeMicrovolts[5] = {0, 1000000, 2000000, 3000000, 0};

TEST(SetUpTank, LaterElectrodeWinsWallsStayAtZeroAndZeroVoltsStillFixes) {
  auto tank = MakeTank();
  TSurface surface;
  SetUpTank(*tank, surface, kEdgeSheet);
  auto expected = MakeTank();
  ExpectedGrid(expected->Vana, kEdgeFigure, kEdgeMicrovolts);
  EXPECT_THAT(GridMismatches(tank->Vana, expected->Vana), IsEmpty());
  EXPECT_EQ(tank->Vana[105][100].Value, 2000000) << "overlap: electrode 2 was drawn last";
  EXPECT_EQ(tank->Vana[0][50].Value, 0) << "wall under electrode 3";
  EXPECT_FALSE(tank->Vana[0][50].Free);
  EXPECT_EQ(tank->Vana[1][50].Value, 3000000);
  EXPECT_FALSE(tank->Vana[195][160].Free) << "electrode 4 at 0 V fixes its cells";
  EXPECT_EQ(tank->Vana[195][160].Value, 0);
  ExpectPictureOfGrid(surface, *tank);
}

TEST(SetUpTank, ElectrodeBeyondPixel200StaysInItsMarkerColourThereAndIsClippedAt204) {
  auto tank = MakeTank();
  TSurface surface;
  SetUpTank(*tank, surface, kEdgeSheet);
  for (int y = 0; y < TSurface::kSize; ++y) {
    for (int x = 201; x < TSurface::kSize; ++x) {
      const TColor expected = (y >= 150 && y <= 170) ? 200 : kPanelBackground;
      ASSERT_EQ(surface.GetPixel(x, y), expected) << x << ", " << y;
    }
  }
  EXPECT_EQ(surface.GetPixel(200, 160), kWhite) << "the wall is drawn white again";
}

// Where a shallow edge passes halfway between two cells, the outline takes the one of larger
// coordinate; on the leg from (100, 100) to (118, 109) that cell lies outside the triangle and is
// fixed only because the outline took it.
TEST(SetUpTank, ShallowEdgeFixesTheCellsItsOutlineTakesAtTheHalves) {
  auto tank = MakeTank();
  TSurface surface;
  const std::vector<std::string> sheet = {"A = 200",  "typ1 = 3",          "x1 = 100",
                                          "y1 = 100", "alfa1 = 0.4636476", "Fi1 = 2"};
  SetUpTank(*tank, surface, sheet);
  const TFigure figures[5] = {{}, kShallowFigure, {}, {}, {}};
  const std::int32_t microvolts[5] = {0, 2000000, 0, 0, 0};
  auto expected = MakeTank();
  ExpectedGrid(expected->Vana, figures, microvolts);
  EXPECT_THAT(GridMismatches(tank->Vana, expected->Vana), IsEmpty());
  for (const TPoint half : {TPoint{101, 101}, TPoint{103, 102}, TPoint{117, 109}}) {
    EXPECT_FALSE(CoversPixel(kShallowFigure, half.X, half.Y));
    EXPECT_FALSE(tank->Vana[half.X][half.Y].Free) << half.X << ", " << half.Y << " at a half";
    EXPECT_EQ(tank->Vana[half.X][half.Y].Value, 2000000) << half.X << ", " << half.Y;
    EXPECT_TRUE(tank->Vana[half.X][half.Y + 1].Free) << half.X << ", " << half.Y + 1;
  }
}

TEST(SetUpTank, ElectrodeWhollyOutsideFixesNoCell) {
  auto tank = MakeTank();
  TSurface surface;
  const std::vector<std::string> sheet = {"A = 200",  "typ1 = 1", "x1 = -50", "y1 = -50", "Fi1 = 5",
                                          "typ2 = 1", "x2 = 300", "y2 = 100", "Fi2 = 5"};
  SetUpTank(*tank, surface, sheet);
  for (int X = 1; X < kGridLast; ++X) {
    for (int Y = 1; Y < kGridLast; ++Y) {
      ASSERT_TRUE(tank->Vana[X][Y].Free) << X << ", " << Y;
      ASSERT_EQ(tank->Vana[X][Y].Value, 0) << X << ", " << Y;
    }
  }
}

struct SideZeroRow {
  std::vector<std::string> sheet;
  TFault::TKind kind;
  const char* text;
  const char* what;  // cppcheck-suppress unusedStructMember
};

// The grid as the set-up's first step leaves it: walls fixed at 0 µV, the interior free at 0 µV,
// the picture a white border round a black interior.
void ExpectClearedGrid(const TTank& tank, const TSurface& surface) {
  for (int X = 0; X <= kGridLast; ++X) {
    for (int Y = 0; Y <= kGridLast; ++Y) {
      const bool wall = X == 0 || Y == 0 || X == kGridLast || Y == kGridLast;
      ASSERT_EQ(tank.Vana[X][Y].Value, 0) << X << ", " << Y;
      ASSERT_EQ(tank.Vana[X][Y].Free, !wall) << X << ", " << Y;
      ASSERT_EQ(surface.GetPixel(X, Y), wall ? kWhite : kBlack) << X << ", " << Y;
    }
  }
}

class SetUpTankSideZeroTest : public ::testing::TestWithParam<SideZeroRow> {};

// After a completed set-up and a run, a sheet with A = 0 faults at electrode 1's first vertex:
// the grid is cleared (walls, no electrode cells), the picture shows only the white border,
// the sheet's values are stored and IterTotal keeps the run's total.
TEST_P(SetUpTankSideZeroTest, FaultsWithTheGridClearedAndIterTotalUntouched) {
  const SideZeroRow& row = GetParam();
  auto tank = MakeTank();
  TSurface surface;
  SetUpTank(*tank, surface, DefaultSheet());
  for (int i = 0; i < 10; ++i) SweepPlain(*tank);
  tank->IterTotal = 300;
  try {
    SetUpTank(*tank, surface, row.sheet);
    FAIL() << "no fault";
  } catch (const TFault& fault) {
    EXPECT_EQ(fault.Kind(), row.kind);
    EXPECT_STREQ(fault.what(), row.text);
  }
  EXPECT_EQ(tank->IterTotal, 300);
  EXPECT_EQ(tank->TankSide, 0.0_x);
  ExpectClearedGrid(*tank, surface);
  EXPECT_FALSE(FloatFlagsRaised());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SetUpTankSideZeroTest,
    ::testing::Values(SideZeroRow{{"A = 0"},
                                  TFault::TKind::DivisionByZero,
                                  "Floating point division by zero",
                                  "side 0 with electrode 1 off the origin divides by zero"},
                      SideZeroRow{{"A = 0", "x1 = 0"},
                                  TFault::TKind::Invalid,
                                  "Invalid floating point operation",
                                  "side 0 with electrode 1 at x 0 is zero by zero"}),
    RowName{});

// The sheet's own fault comes after the grid was cleared: a typ beyond 64 bits stops the set-up
// with the grid and picture cleared, the lines before it stored and IterTotal untouched.
TEST(SetUpTank, SheetFaultFindsTheGridClearedAndTheLinesBeforeItStored) {
  auto tank = MakeTank();
  TSurface surface;
  SetUpTank(*tank, surface, DefaultSheet());
  for (int i = 0; i < 10; ++i) SweepPlain(*tank);
  tank->IterTotal = 300;
  const std::vector<std::string> sheet = {"A = 9.2", "typ1 = 1e30", "x1 = 7"};
  try {
    SetUpTank(*tank, surface, sheet);
    FAIL() << "no fault";
  } catch (const TFault& fault) {
    EXPECT_EQ(fault.Kind(), TFault::TKind::Invalid);
    EXPECT_STREQ(fault.what(), "Invalid floating point operation");
  }
  EXPECT_EQ(tank->IterTotal, 300);
  EXPECT_EQ(tank->TankSide, 9.2_x);
  EXPECT_EQ(tank->Electrode[1].x, 0.989_x) << "the line after the fault is not read";
  ExpectClearedGrid(*tank, surface);
  EXPECT_FALSE(FloatFlagsRaised());
}

// The headless solver reads a sheet file in parts: ClearGrid, ApplySheet part by part, then
// SetUpFromParameters leave what one SetUpTank over the whole sheet leaves.
TEST(SetUpTank, TheStepsWithTheSheetInPartsGiveTheWholeSetUp) {
  auto whole = MakeTank();
  TSurface wholeSurface;
  SetUpTank(*whole, wholeSurface, DefaultSheet());

  auto tank = MakeTank();
  TSurface surface;
  const std::span<const std::string> sheet = DefaultSheet();
  ClearGrid(*tank, surface);
  ApplySheet(*tank, sheet.first(20));
  ApplySheet(*tank, sheet.subspan(20));
  SetUpFromParameters(*tank, surface);
  EXPECT_THAT(GridMismatches(tank->Vana, whole->Vana), IsEmpty());
  EXPECT_EQ(surface.Pixels(), wholeSurface.Pixels());
  testing::ExpectSameParameters(*tank, *whole);
  EXPECT_EQ(tank->IterTotal, 0);
}

// A fresh tank has side 0 and every electrode at the origin: the first vertex is 0 / 0.
TEST(SetUpTank, SideZeroOnAFreshTankIsAnInvalidOperation) {
  auto tank = MakeTank();
  TSurface surface;
  const std::vector<std::string> sheet = {"typ1 = 1", "Fi1 = 1"};
  try {
    SetUpTank(*tank, surface, sheet);
    FAIL() << "no fault";
  } catch (const TFault& fault) {
    EXPECT_EQ(fault.Kind(), TFault::TKind::Invalid);
  }
  EXPECT_EQ(tank->Electrode[1].Fi, 1.0_x) << "the sheet was read before the fault";
  EXPECT_TRUE(tank->Vana[1][1].Free) << "the grid was cleared before the fault";
}

// A sheet that differs from the default one by the given lines, appended so that they win.
std::vector<std::string> DefaultSheetWith(std::initializer_list<const char*> lines) {
  std::vector<std::string> sheet = DefaultSheet();
  sheet.insert(sheet.end(), lines.begin(), lines.end());
  return sheet;
}

// Electrode 3's vertex lies beyond the 64-bit range: electrodes 1 and 2 stand on the picture in
// their marker colours, no cell is fixed for any electrode, and IterTotal is untouched.
TEST(SetUpTank, VertexFaultLeavesEarlierMarkersOnThePictureAndNoCellFixed) {
  auto tank = MakeTank();
  tank->IterTotal = 300;
  TSurface surface;
  try {
    SetUpTank(*tank, surface, DefaultSheetWith({"x3 = 1e30"}));
    FAIL() << "no fault";
  } catch (const TFault& fault) {
    EXPECT_EQ(fault.Kind(), TFault::TKind::Invalid);
    EXPECT_STREQ(fault.what(), "Invalid floating point operation");
  }
  EXPECT_EQ(tank->IterTotal, 300);
  for (int X = 0; X <= kGridLast; ++X) {
    for (int Y = 0; Y <= kGridLast; ++Y) {
      const bool wall = X == 0 || Y == 0 || X == kGridLast || Y == kGridLast;
      ASSERT_EQ(tank->Vana[X][Y].Value, 0) << X << ", " << Y;
      ASSERT_EQ(tank->Vana[X][Y].Free, !wall) << X << ", " << Y;
      const TColor expected = wall                                   ? kWhite
                              : CoversPixel(kDefaultFigure[2], X, Y) ? 100
                              : CoversPixel(kDefaultFigure[1], X, Y) ? 50
                                                                     : kBlack;
      ASSERT_EQ(surface.GetPixel(X, Y), expected) << X << ", " << Y;
    }
  }
  EXPECT_FALSE(FloatFlagsRaised());
}

// Electrode 2's potential is beyond the 64-bit range in microvolts. The read-back runs row by
// row and meets electrode 1's cells first (rows 26 to 46), then electrode 2's top corner at
// (123, 58), where it faults: electrode 1 is fixed, nothing after it, and there is no redraw.
TEST(SetUpTank, ReadBackFaultKeepsTheCellsReadBeforeItAndTheMarkerPicture) {
  auto tank = MakeTank();
  tank->IterTotal = 300;
  TSurface surface;
  try {
    SetUpTank(*tank, surface, DefaultSheetWith({"Fi2 = 1e20"}));
    FAIL() << "no fault";
  } catch (const TFault& fault) {
    EXPECT_EQ(fault.Kind(), TFault::TKind::Invalid);
    EXPECT_STREQ(fault.what(), "Invalid floating point operation");
  }
  EXPECT_EQ(tank->IterTotal, 300);
  const TFigure none[5] = {{}, kDefaultFigure[1], {}, {}, {}};
  auto expected = MakeTank();
  ExpectedGrid(expected->Vana, none, kDefaultMicrovolts);
  EXPECT_THAT(GridMismatches(tank->Vana, expected->Vana), IsEmpty());
  for (int j = 1; j <= 4; ++j) {
    const TPoint corner = kDefaultFigure[j][1];
    EXPECT_EQ(surface.GetPixel(corner.X, corner.Y), 50 * j) << "marker of electrode " << j;
  }
  EXPECT_FALSE(FloatFlagsRaised());
}

}  // namespace
}  // namespace tank
