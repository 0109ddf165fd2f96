// Which fault the interface rule reports: the first of its steps that faults, in the rule's order
// (the product of the cell below, the product of the cell above, their sum, the conductivities'
// sum, the quotient, the rounding), whatever the kernel and whatever the optimiser did. The same
// table runs in every build of the tests (optimised and not), at a run's first sweep and after a
// completed run.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fault.h"
#include "interface_rule.h"
#include "native.h"
#include "relax.h"
#include "run.h"
#include "setup.h"
#include "surface.h"
#include "tank_state.h"
#include "test_support.h"

namespace tank {
namespace {

using namespace extended::literals;

using testing::MakeTank;
using testing::PrintTo;
using testing::RowName;

constexpr const char* kOverflow = "Floating point overflow";
constexpr const char* kInvalid = "Invalid floating point operation";
constexpr const char* kDivision = "Floating point division by zero";

const Extended kHalfMax = Extended::Max() / 2;
const Extended kThreeQuarterMax = Extended::Max() / 4 * 3;
const Extended kInfinity = Extended::Infinity();

struct FaultRow {
  Extended sigma1, sigma2;
  std::int32_t above;  // V(X, 99)
  std::int32_t below;  // V(X, 101)
  const char* text;
  const char* what;  // cppcheck-suppress unusedStructMember
};

const FaultRow kRows[] = {
    {1, kHalfMax, 0, 4, kOverflow, "the lower product overflows"},
    {kHalfMax, 1, 4, 0, kOverflow, "the upper product overflows"},
    {kHalfMax, kHalfMax, 4, 4, kOverflow, "both products overflow"},
    {kThreeQuarterMax / 1000000, kThreeQuarterMax / 1000000, 1000000, 1000000, kOverflow,
     "the sum of the products overflows"},
    {kThreeQuarterMax, kThreeQuarterMax, 0, 0, kOverflow, "the conductivities' sum overflows"},
    {1, -1, 4, 0, kDivision, "conductivities summing to 0 with a non-zero weighted sum"},
    {1, -1, 0, 0, kInvalid, "conductivities summing to 0 with a zero weighted sum"},
    {1, -1, 5, 5, kInvalid, "conductivities summing to 0 with a weighted sum cancelling to 0"},
    {kInfinity, 1, 4, 0, kInvalid, "an infinite conductivity divides infinity by infinity"},
    {kInfinity, 1, 0, 0, kInvalid, "an infinite conductivity times a zero neighbour"},
    {1, -(1 - Ldexp(1.0_x, -40)), 100000000, 0, kInvalid, "a quotient rounded beyond 64 bits"},
};

class InterfaceFaultOrderTest : public ::testing::TestWithParam<FaultRow> {
 protected:
  // One free interface cell between fixed neighbours, and a free cell in each layer, so that
  // the grid shows how far the faulting sweep came.
  static std::unique_ptr<TTank> Fixture(const FaultRow& r) {
    auto tank = MakeTank();
    tank->TankSide = 4.6_x;  // the probes, all at (0, 0), mark cell (0, 0)
    tank->Sigma[1] = r.sigma1;
    tank->Sigma[2] = r.sigma2;
    tank->Vana[50][99] = TCell{r.above, false};
    tank->Vana[50][101] = TCell{r.below, false};
    tank->Vana[50][100] = TCell{13, true};
    tank->Vana[5][49] = TCell{400, false};
    tank->Vana[5][50] = TCell{0, true};
    tank->Vana[5][151] = TCell{400, false};
    tank->Vana[5][150] = TCell{0, true};
    return tank;
  }

  static std::string FaultOf(const std::function<void()>& work) {
    try {
      work();
    } catch (const TFault& fault) {
      return fault.what();
    }
    return "no fault";
  }

  // The faulting sweep had rows 1..99; the faulting cell and everything after it are untouched.
  static void ExpectStoppedAtTheInterface(const TTank& tank) {
    EXPECT_EQ(tank.Vana[5][50].Value, 100) << "the upper layer was swept";
    EXPECT_EQ(tank.Vana[50][100].Value, 13) << "the faulting cell is not written";
    EXPECT_EQ(tank.Vana[5][150].Value, 0) << "the lower layer was not swept";
    EXPECT_FALSE(FloatFlagsRaised());
  }
};

TEST_P(InterfaceFaultOrderTest, TheCheckedRuleNamesTheFirstFaultingStep) {
  const FaultRow& r = GetParam();
  EXPECT_EQ(FaultOf([&] { InterfaceValue(r.above, r.below, r.sigma1, r.sigma2); }), r.text);
  EXPECT_EQ(FaultOf([&] { InterfaceValueStepwise(r.above, r.below, r.sigma1, r.sigma2); }), r.text);
  EXPECT_FALSE(InterfaceCannotFault(r.sigma1, r.sigma2));
}

TEST_P(InterfaceFaultOrderTest, EachKernelReportsItAtTheFirstSweep) {
  const FaultRow& r = GetParam();
  for (const TKernel kernel : {TKernel::Plain, TKernel::Fast}) {
    SCOPED_TRACE(kernel == TKernel::Plain ? "plain kernel" : "fast kernel");
    auto tank = Fixture(r);
    TSurface surface;
    EXPECT_EQ(FaultOf([&] { RunRelaxation(*tank, surface, 10, nullptr, kernel); }), r.text);
    ExpectStoppedAtTheInterface(*tank);
    EXPECT_EQ(tank->IterTotal, 0);
  }
}

TEST_P(InterfaceFaultOrderTest, EachKernelReportsItInARunAfterACompletedOne) {
  const FaultRow& r = GetParam();
  for (const TKernel kernel : {TKernel::Plain, TKernel::Fast}) {
    SCOPED_TRACE(kernel == TKernel::Plain ? "plain kernel" : "fast kernel");
    auto tank = Fixture(r);
    TSurface surface;
    // A count below 10 sweeps nothing and completes: the next run's sweep is the first.
    EXPECT_EQ(RunRelaxation(*tank, surface, 7, nullptr, kernel), 0);
    EXPECT_EQ(FaultOf([&] { RunRelaxation(*tank, surface, 30, nullptr, kernel); }), r.text);
    ExpectStoppedAtTheInterface(*tank);
    EXPECT_EQ(tank->IterTotal, 7) << "the completed run's total stays";
  }
}

INSTANTIATE_TEST_SUITE_P(FirstFaultingStep, InterfaceFaultOrderTest, ::testing::ValuesIn(kRows),
                         RowName{});

// A sheet whose field reaches the interface only after some runs: the products of a huge
// conductivity overflow in a later run, which both kernels report as an overflow, leaving the
// last completed run's total and largest change.
struct LaterRunRow {
  std::vector<std::string> sheet;
  int faultingRun;
  std::int32_t lastTotal;
  std::int32_t lastLargestChange;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class InterfaceFaultLaterRunTest : public ::testing::TestWithParam<LaterRunRow> {};

TEST_P(InterfaceFaultLaterRunTest, OverflowsAtTheRunWhereTheProductFirstOverflows) {
  const LaterRunRow& r = GetParam();
  std::unique_ptr<TTank> left[2];
  int index = 0;
  for (const TKernel kernel : {TKernel::Plain, TKernel::Fast}) {
    SCOPED_TRACE(kernel == TKernel::Plain ? "plain kernel" : "fast kernel");
    auto tank = MakeTank();
    TSurface surface;
    SetUpTank(*tank, surface, r.sheet);
    std::int32_t largest = -1;
    int run = 1;
    std::string fault = "no fault";
    for (; run <= 10; ++run) {
      try {
        largest = RunRelaxation(*tank, surface, 10, nullptr, kernel);
      } catch (const TFault& caught) {
        fault = caught.what();
        break;
      }
    }
    EXPECT_EQ(fault, kOverflow);
    EXPECT_EQ(run, r.faultingRun);
    EXPECT_EQ(tank->IterTotal, r.lastTotal);
    EXPECT_EQ(largest, r.lastLargestChange);
    left[index++] = std::move(tank);
  }
  EXPECT_TRUE(testing::GridMismatches(left[0]->Vana, left[1]->Vana).empty())
      << "both kernels leave the same grid";
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, InterfaceFaultLaterRunTest,
    ::testing::Values(LaterRunRow{{"A = 4", "sigma1 = 1e4928", "sigma2 = 1e5", "x1 = 2", "y1 = 1.2",
                                   "typ1 = 1", "alfa1 = 0", "Fi1 = 400", "x10 = 1", "y10 = 1"},
                                  8,
                                  70,
                                  14081805,
                                  "the upper product in the eighth run"},
                      LaterRunRow{{"A = 4", "sigma1 = 1e5", "sigma2 = 1e4928", "x1 = 2", "y1 = 2.6",
                                   "typ1 = 1", "alfa1 = 0", "Fi1 = 400", "x10 = 1", "y10 = 1"},
                                  5,
                                  40,
                                  28611103,
                                  "the lower product in the fifth run"}),
    RowName{});

TEST(InterfaceFaultSheet, AHugeUpperConductivityOverflowsAtTheFirstSweep) {
  for (const TKernel kernel : {TKernel::Plain, TKernel::Fast}) {
    auto tank = MakeTank();
    TSurface surface;
    const std::vector<std::string> sheet = {"A = 4", "sigma1 = 1e4930", "y1 = 2", "typ1 = 1",
                                            "Fi1 = 1"};
    SetUpTank(*tank, surface, sheet);
    try {
      RunRelaxation(*tank, surface, 10, nullptr, kernel);
      ADD_FAILURE() << "no fault";
    } catch (const TFault& fault) {
      EXPECT_STREQ(fault.what(), kOverflow);
      EXPECT_EQ(fault.Kind(), TFault::TKind::Overflow);
    }
    EXPECT_EQ(tank->IterTotal, 0);
  }
}

}  // namespace
}  // namespace tank
