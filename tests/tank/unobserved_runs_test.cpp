// Runs nobody looks at, swept in long batches, must leave what the same runs leave one by one.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "count.h"
#include "native.h"
#include "run.h"
#include "setup.h"
#include "sheet.h"
#include "test_support.h"

namespace tank {
namespace {

using namespace extended::literals;

using testing::CaseName;
using testing::MakeTank;
using testing::PrintTo;

struct TUnobservedRow {
  const char* what;
  const char* count;
  std::int32_t runs;
};

class UnobservedRunsTest : public ::testing::TestWithParam<TUnobservedRow> {};

bool SameValues(const TTank& a, const TTank& b) {
  for (int X = 0; X < kGridSize; ++X) {
    for (int Y = 0; Y < kGridSize; ++Y) {
      if (a.Vana[X][Y].Value != b.Vana[X][Y].Value || a.Vana[X][Y].Free != b.Vana[X][Y].Free) {
        return false;
      }
    }
  }
  return true;
}

// k runs one by one then a last one, against k unobserved runs then the same last one: the same
// grid, total, largest change and picture.
TEST_P(UnobservedRunsTest, LeaveWhatRunsOneByOneLeave) {
  const TUnobservedRow& row = GetParam();
  const std::int32_t N = TextToCount(row.count);
  auto byOne = MakeTank();
  auto batched = MakeTank();
  TSurface byOneSurface;
  TSurface batchedSurface;
  SetUpTank(*byOne, byOneSurface, DefaultSheet());
  SetUpTank(*batched, batchedSurface, DefaultSheet());
  for (std::int32_t run = 0; run < row.runs; ++run) RunRelaxation(*byOne, byOneSurface, N, nullptr);
  std::vector<std::int32_t> reported;
  ASSERT_TRUE(
      RunUnobserved(*batched, N, row.runs, [&](std::int32_t done) { reported.push_back(done); }));
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back(), row.runs);
  EXPECT_EQ(batched->IterTotal, byOne->IterTotal);
  EXPECT_TRUE(SameValues(*batched, *byOne));
  const std::int32_t lastByOne = RunRelaxation(*byOne, byOneSurface, N, nullptr);
  const std::int32_t lastBatched = RunRelaxation(*batched, batchedSurface, N, nullptr);
  EXPECT_EQ(lastBatched, lastByOne);
  EXPECT_TRUE(SameValues(*batched, *byOne));
  EXPECT_EQ(batchedSurface.Pixels(), byOneSurface.Pixels());
}

INSTANTIATE_TEST_SUITE_P(
    Counts, UnobservedRunsTest,
    ::testing::Values(TUnobservedRow{"runs of 300 in batches of ten", "300", 23},
                      TUnobservedRow{"runs longer than half a batch go one to a batch", "16005", 2},
                      TUnobservedRow{"runs of 15 sweep 10 and add 15", "15", 7},
                      TUnobservedRow{"runs without sweeps only add", "9", 5},
                      TUnobservedRow{"negative runs lower the total", "-300", 3},
                      TUnobservedRow{"the total wraps at 32 bits", "-2147483648", 3}),
    [](const auto& info) { return CaseName(info.param.what); });

// Where a run could fault, nothing is done: the runs must go one by one to fault at the right one.
TEST(UnobservedRunsRefuse, WhereARunCouldFault) {
  struct TRow {
    const char* what;
    Extended sigma1;
    Extended sigma2;
    Extended side;
    const char* count;
  };
  const TRow rows[] = {
      {"conductivities summing to 0", 0, 0, 4.6_x, "300"},
      {"opposite conductivities", 2, -2, 4.6_x, "300"},
      {"a tank side of 0 faults at the probe marks", 253, 1540, 0, "9"},
  };
  for (const TRow& row : rows) {
    auto tank = MakeTank();
    TSurface surface;
    SetUpTank(*tank, surface, DefaultSheet());
    tank->Sigma[1] = row.sigma1;
    tank->Sigma[2] = row.sigma2;
    tank->TankSide = row.side;
    auto before = MakeTank();
    std::memcpy(static_cast<void*>(before.get()), tank.get(), sizeof(TTank));
    EXPECT_FALSE(RunUnobserved(*tank, TextToCount(row.count), 5, nullptr)) << row.what;
    EXPECT_EQ(tank->IterTotal, before->IterTotal) << row.what;
    EXPECT_TRUE(SameValues(*tank, *before)) << row.what;
  }
}

}  // namespace
}  // namespace tank
