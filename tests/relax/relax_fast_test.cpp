// The fast kernel must leave exactly the grid of the plain one: every field, conductivity pair,
// sweep count, batch size, SIMD target and thread count; faults with the same state and text.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <hwy/targets.h>

#include "fast/fast_relax.h"
#include "fast/pipeline.h"
#include "fault.h"
#include "interface_rule.h"
#include "native.h"
#include "relax.h"
#include "relax_fields.h"
#include "run.h"
#include "setup.h"
#include "sheet.h"
#include "surface.h"
#include "tank_state.h"

namespace tank {
namespace {

using namespace extended::literals;
using namespace fields;  // the shared fields and the recorded run

struct TCase {
  const char* name;
  TFieldMaker field;
  Extended sigma1;
  Extended sigma2;
  std::int32_t sweepsPerBatch;
  int batches;
  std::int32_t presweeps = 0;  // plain sweeps on the field before the call
};

// Failure messages name the case.
void PrintTo(const TCase& c, std::ostream* out) {
  *out << c.name;
}

// sigma1 and sigma2 of 0 with the default sheet's field: keep the sheet's conductivities.
std::unique_ptr<TTank> MakeTank(const TCase& c) {
  auto tank = std::make_unique<TTank>();
  c.field(*tank);
  if (c.field != DefaultSheetField) {
    tank->Sigma[1] = c.sigma1;
    tank->Sigma[2] = c.sigma2;
  }
  for (std::int32_t sweep = 0; sweep < c.presweeps; ++sweep) SweepPlain(*tank);
  return tank;
}

TOutcome RunKernel(const TCase& c, const TRelaxSettings& settings) {
  auto tank = MakeTank(c);
  return RecordRelax(*tank, c.sweepsPerBatch, c.batches, settings);
}

void ExpectSameOutcome(const TOutcome& plain, const TOutcome& fast, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(plain.fault, fast.fault);
  EXPECT_EQ(plain.batchesDone, fast.batchesDone);
  ASSERT_EQ(plain.gridAtBatch.size(), fast.gridAtBatch.size());
  for (std::size_t b = 0; b < plain.gridAtBatch.size(); ++b) {
    EXPECT_TRUE(plain.gridAtBatch[b] == fast.gridAtBatch[b])
        << "after batch " << b + 1 << ", first difference at "
        << FirstDifference(plain.gridAtBatch[b], fast.gridAtBatch[b]);
  }
  EXPECT_TRUE(plain.values == fast.values)
      << "first difference at " << FirstDifference(plain.values, fast.values);
  EXPECT_TRUE(plain.free == fast.free);
}

// The same where batchDone only marks progress (progressOnly, as a press runs): the batches as one
// run, so no grid between them to compare; the marks in order, each once, and the end the same.
void ExpectSameEnd(const TOutcome& plain, const TOutcome& fast, const std::string& where) {
  SCOPED_TRACE(where + ", progress only");
  EXPECT_EQ(plain.fault, fast.fault);
  EXPECT_EQ(plain.batchesDone, fast.batchesDone);
  EXPECT_TRUE(plain.values == fast.values)
      << "first difference at " << FirstDifference(plain.values, fast.values);
  EXPECT_TRUE(plain.free == fast.free);
}

TRelaxSettings ProgressOnly(fast::TSettings settings) {
  settings.progressOnly = true;
  return {TKernel::Fast, settings};
}

// The fast kernel's settings that every differential test runs: every SIMD target this build
// has and this machine runs; pipelines of one to four vectors on 1, 2 and 8 threads (more than
// pipelines of three or four vectors can trail in a pass: the kernel takes fewer) and on the
// threads it chooses itself (0, all CPUs to choose from); and its own choice of both.
struct TMachine {
  fast::TSettings settings;
  std::string name;
};

std::vector<TMachine> EveryMachine() {
  struct TShape {
    int vectors, threads;
  };
  const TShape shapes[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {1, 1}, {2, 1}, {3, 1},
                           {4, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 8}, {2, 8}, {4, 8}};
  std::vector<TMachine> machines;
  for (const std::int64_t target : fast::Targets()) {
    for (const TShape& shape : shapes) {
      fast::TSettings settings;
      settings.target = target;
      settings.vectors = shape.vectors;
      settings.threads = shape.threads;
      settings.threadBudget = fast::kMaxThreads;
      auto count = [](int n, const char* what) {
        return n == 0 ? std::string("its own ") + what : std::to_string(n) + " " + what;
      };
      machines.push_back({settings, std::string(fast::TargetName(target)) + ", " +
                                        count(shape.vectors, "vectors") + ", " +
                                        count(shape.threads, "threads")});
    }
  }
  return machines;
}

class FastMatchesPlain : public ::testing::TestWithParam<TCase> {};

TEST_P(FastMatchesPlain, CellForCell) {
  const TCase& c = GetParam();
  const TOutcome plain = RunKernel(c, TKernel::Plain);
  for (const TMachine& machine : EveryMachine()) {
    ExpectSameOutcome(plain, RunKernel(c, {TKernel::Fast, machine.settings}), machine.name);
    ExpectSameEnd(plain, RunKernel(c, ProgressOnly(machine.settings)), machine.name);
  }
}

const Extended kTiny = Extended::FromBits({1, 0});

const TCase kCases[] = {
    {"DefaultSheetAsTheWindowRunsIt", DefaultSheetField, 0, 0, 30, 10},
    {"DefaultSheetInLongBatches", DefaultSheetField, 0, 0, 600, 1},
    {"NoSweepStillReportsTenBatches", Electrodes, 253, 0.5_x, 0, 10},
    {"NegativeCountSweepsNothing", Electrodes, 253, 0.5_x, -30, 10},
    {"OneSweep", RandomField, 253, 0.5_x, 1, 1},
    {"TwoSweeps", RandomField, 1, 3, 2, 1},
    {"ThreeSweeps", SmallNegativeField, 1, 1, 3, 1},
    {"SevenSweepsLeaveLanesIdle", RandomField, 2.5_x, 0.04_x, 7, 1},
    {"TenSweeps", Electrodes, 253, 0.5_x, 10, 1},
    {"ThirtyOneSweepsInUnevenPasses", RandomField, 1, 3, 31, 1},
    {"ThreeHundredSweeps", Electrodes, 253, 0.5_x, 300, 1},
    {"ThreeThousandAndOneSweeps", Electrodes, 1, 1, 3001, 1},
    {"TenBatchesOfThirty", Electrodes, 253, 0.5_x, 30, 10},
    {"BatchesOfThreeKeepTheOrder", RandomField, 1, 3, 3, 10},
    {"BatchesOfThirtyOne", SmallNegativeField, 2, 7, 31, 3},
    {"SmallNegativePotentialsTruncate", SmallNegativeField, 1, 1, 40, 2},
    {"WallsOfAnyValueStayPut", OddWalls, 253, 0.5_x, 33, 2},
    {"SumsBeyondTheBoundWrap", WrappingField, 3, 5, 25, 2},
    {"OnlyTheInterfaceRowFree", OnlyInterfaceFree, 1, 3, 17, 2},
    {"EqualConductivitiesRoundTiesToEven", SmallNegativeField, 1, 1, 64, 1},
    {"ExtremeRatio", RandomField, 1e-30_x, 1e30_x, 20, 2},
    {"ExtremeRatioTheOtherWay", Electrodes, 1e300_x, 1e-300_x, 50, 1},
    {"TinyConductivities", RandomField, kTiny, 3 * kTiny, 20, 1},
    {"NegativeConductivities", Electrodes, -2, -3, 40, 1},
    {"OppositeConductivities", RandomField, 5, -1, 20, 1},
    {"BothConductivitiesZeroFaultsInvalid", Electrodes, 0, 0, 30, 10},
    {"SumZeroFaultsDivisionByZero", RandomField, 1, -1, 30, 10},
    {"InfiniteConductivityFaultsInvalid", Electrodes, Extended::Infinity(), 1, 10, 1},
    {"HugeConductivityOverflows", RandomField, Extended::Max() / 4, 1, 10, 1},
};

INSTANTIATE_TEST_SUITE_P(Fields, FastMatchesPlain, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TCase>& info) {
                           return std::string(info.param.name);
                         });

// The number of the first plain sweep that changes no cell (the field is settled after it).
std::int32_t SettlingSweep(const TCase& c) {
  auto tank = MakeTank(c);
  return SettleByPlainSweeps(*tank);
}

// Where the settling sweep S falls in a call: the batch length and count as S gives them.
struct TSettlePlan {
  const char* name;
  TFieldMaker field;
  Extended sigma1, sigma2;
  std::int32_t (*sweepsPerBatch)(std::int32_t S);
  int batches;
  bool presettle;  // the field swept S times by the plain kernel first: settled from the start
  bool skips;      // enough sweeps after S that the kernel must skip some
};

const TSettlePlan kSettlePlans[] = {
    {"InsideABatch", TwoMillivoltBlock, 253, 0.5_x, [](std::int32_t S) { return S / 2 + 7; }, 6,
     false, true},
    {"AtTheEndOfABatch", OneMillivoltBlock, 253, 0.5_x, [](std::int32_t S) { return S; }, 4, false,
     true},
    {"AtTheStartOfABatch", OneMillivoltBlock, 253, 0.5_x, [](std::int32_t S) { return S - 1; }, 4,
     false, true},
    {"InTheLastSweep", MillivoltNoise, 1, 3, [](std::int32_t S) { return S; }, 1, false, false},
    {"NeverWithinTheCall", MillivoltNoise, 1, 3, [](std::int32_t S) { return S - 1; }, 1, false,
     false},
    {"NeverInShortBatches", OneMillivoltBlock, 253, 0.5_x, [](std::int32_t S) { return S / 4; }, 3,
     false, false},
    {"AlreadySettledAsTheWindowRunsIt", OneMillivoltBlock, 253, 0.5_x,
     [](std::int32_t) { return 30; }, 10, true, true},
    {"WithSweepsInFlightOnManyThreads", MillivoltNoise, 1, 3,
     [](std::int32_t S) { return S + 600; }, 2, false, true},
};

void PrintTo(const TSettlePlan& plan, std::ostream* out) {
  *out << plan.name;
}

class FastStopsEarly : public ::testing::TestWithParam<TSettlePlan> {};

// The early stop against the plain kernel's every sweep: cell for cell after every batch, and
// it really skips where the call has many sweeps after the settling one.
TEST_P(FastStopsEarly, MatchesPlain) {
  const TSettlePlan& plan = GetParam();
  const TCase field{plan.name, plan.field, plan.sigma1, plan.sigma2, 0, 0};
  const std::int32_t S = SettlingSweep(field);
  ASSERT_GT(S, 100) << "the field should take some passes to settle";
  TCase c = field;
  c.sweepsPerBatch = plan.sweepsPerBatch(S);
  c.batches = plan.batches;
  if (plan.presettle) c.presweeps = S;
  const TOutcome plain = RunKernel(c, TKernel::Plain);
  const std::int64_t planned = std::int64_t{c.sweepsPerBatch} * c.batches;
  for (const TMachine& machine : EveryMachine()) {
    const TOutcome fast = RunKernel(c, {TKernel::Fast, machine.settings});
    ExpectSameOutcome(plain, fast, machine.name);
    ExpectSameEnd(plain, RunKernel(c, ProgressOnly(machine.settings)), machine.name);
    EXPECT_EQ(fast.report.kernel, TKernel::Fast) << machine.name;
    if (plan.skips) {
      EXPECT_LT(fast.report.fast.sweeps, planned) << machine.name << ": S = " << S;
    } else {
      EXPECT_EQ(fast.report.fast.sweeps, planned) << machine.name << ": S = " << S;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Plans, FastStopsEarly, ::testing::ValuesIn(kSettlePlans),
                         [](const ::testing::TestParamInfo<TSettlePlan>& info) {
                           return std::string(info.param.name);
                         });

// A press of "Iterating" on a settled field costs one pass of the pipeline, on one thread.
TEST(FastStopsEarly, SettledFieldCostsOnePass) {
  TCase c{"", MillivoltNoise, 1, 3, 30, 10};
  c.presweeps = SettlingSweep(c);
  for (const std::int64_t target : fast::Targets()) {
    auto tank = MakeTank(c);
    fast::TSettings settings;
    settings.target = target;
    const TRelaxReport report = Relax(*tank, 30, 10, nullptr, {TKernel::Fast, settings});
    EXPECT_EQ(report.fast.threads, 1) << fast::TargetName(target);
    EXPECT_EQ(report.fast.sweeps, std::min<std::int64_t>(30, report.fast.lanes))
        << fast::TargetName(target) << ", " << report.fast.lanes << " lanes";
  }
}

TEST(CyclingFields, FallIntoACycleOfFourWhereTheTestsSayTheyDo) {
  const struct {
    TFieldMaker field;
    std::int32_t lead;
  } rows[] = {{CycleAfter40, 40}, {CycleAfter300, 300}};
  for (const auto& row : rows) {
    auto tank = std::make_unique<TTank>();
    row.field(*tank);
    std::vector<std::vector<std::int32_t>> states{Values(*tank)};
    for (std::int32_t sweep = 1; sweep <= row.lead + 2 * kCyclePeriod; ++sweep) {
      SweepPlain(*tank);
      states.push_back(Values(*tank));
    }
    const auto lead = static_cast<std::size_t>(row.lead);
    EXPECT_TRUE(states[lead] == states[lead + 4]) << row.lead << ": in the cycle";
    EXPECT_TRUE(states[lead + 4] == states[lead + 8]) << row.lead << ": and stays in it";
    EXPECT_FALSE(states[lead - 1] == states[lead + 3]) << row.lead << ": not a sweep before";
    for (std::size_t d = 1; d < kCyclePeriod; ++d) {
      EXPECT_FALSE(states[lead] == states[lead + d]) << row.lead << ": no shorter period " << d;
    }
  }
}

// Where the look finds the cycle in a call: a window's reference sweep and the sweeps after it
// (cycleLook: the first window after that many sweeps of the call, then twice as many, ...).
struct TCyclePlan {
  const char* name;
  TFieldMaker field;
  std::int32_t sweepsPerBatch;
  int batches;
  std::int64_t look;
  bool found;  // the cycle is confirmed, and sweeps skipped
};

void PrintTo(const TCyclePlan& plan, std::ostream* out) {
  *out << plan.name;
}

const TCyclePlan kCyclePlans[] = {
    {"InsideABatch", CycleAfter40, 300, 3, 256, true},
    {"AtTheEndOfABatch", CycleAfter40, 260, 3, 256, true},
    {"WindowAcrossTheEndOfABatch", CycleAfter40, 258, 3, 256, true},
    {"InTheLastSweepOfTheCall", CycleAfter40, 260, 1, 256, false},
    {"AfterAWindowBeforeTheCycle", CycleAfter300, 300, 3, 256, true},
    {"AsTheWindowRunsIt", CycleAfter40, 30, 10, 256, true},
    {"WithPassesInFlightOnManyThreads", CycleAfter40, 1500, 2, 0, true},
    {"NotLookedFor", CycleAfter40, 300, 2, -1, false},
};

class FastStopsOnACycle : public ::testing::TestWithParam<TCyclePlan> {};

// The cycle stop against the plain kernel's every sweep: cell for cell after every batch, and it
// really skips where the call has sweeps enough after the cycle is found.
TEST_P(FastStopsOnACycle, MatchesPlain) {
  const TCyclePlan& plan = GetParam();
  // The default sheet's conductivities, 2.53E+0004 and 1.54E+0005: both exact.
  const TCase c{plan.name, plan.field, 25300, 154000, plan.sweepsPerBatch, plan.batches};
  const TOutcome plain = RunKernel(c, TKernel::Plain);
  const std::int64_t planned = std::int64_t{c.sweepsPerBatch} * c.batches;
  for (TMachine machine : EveryMachine()) {
    machine.settings.cycleLook = plan.look;
    const TOutcome fast = RunKernel(c, {TKernel::Fast, machine.settings});
    ExpectSameOutcome(plain, fast, machine.name);
    ExpectSameEnd(plain, RunKernel(c, ProgressOnly(machine.settings)), machine.name);
    EXPECT_EQ(fast.report.kernel, TKernel::Fast) << machine.name;
    if (plan.found) {
      EXPECT_LT(fast.report.fast.sweeps, planned) << machine.name;
      EXPECT_GT(fast.report.fast.period, 0) << machine.name;
      EXPECT_EQ(fast.report.fast.period % kCyclePeriod, 0) << machine.name;
    } else {
      EXPECT_EQ(fast.report.fast.sweeps, planned) << machine.name;
      EXPECT_EQ(fast.report.fast.period, 0) << machine.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Plans, FastStopsOnACycle, ::testing::ValuesIn(kCyclePlans),
                         [](const ::testing::TestParamInfo<TCyclePlan>& info) {
                           return std::string(info.param.name);
                         });

// A press of "Iterating" on a cycling field: the largest change, the total and the picture are
// the plain kernel's, the cycle found in the run's fifth batch.
TEST(FastStopsOnACycle, RunGivesThePlainLargestChangeAndPicture) {
  struct TRun {
    std::unique_ptr<TTank> tank = std::make_unique<TTank>();
    std::unique_ptr<TSurface> surface = std::make_unique<TSurface>();
    std::int32_t largest = 0;
  };
  auto press = [](const TRelaxSettings& settings) {
    TRun run;
    CycleAfter40(*run.tank);
    run.largest = RunRelaxation(*run.tank, *run.surface, 600, nullptr, settings);
    return run;
  };
  const TRun plain = press(TKernel::Plain);
  for (const std::int64_t target : fast::Targets()) {
    fast::TSettings settings;
    settings.target = target;
    settings.cycleLook = 256;
    const TRun fast = press({TKernel::Fast, settings});
    EXPECT_EQ(fast.largest, plain.largest) << fast::TargetName(target);
    EXPECT_EQ(fast.tank->IterTotal, plain.tank->IterTotal) << fast::TargetName(target);
    EXPECT_TRUE(Values(*fast.tank) == Values(*plain.tank)) << fast::TargetName(target);
    EXPECT_TRUE(fast.surface->Pixels() == plain.surface->Pixels()) << fast::TargetName(target);
  }
}

// The kernel's own CPU check (Highway's run-time library is not linked into the program) against
// Highway's: the targets it runs are exactly those of this build with a pipeline (all but the
// scalar and the scalable ones) that Highway finds on this machine.
TEST(FastTargets, CpuCheckAgreesWithHighway) {
  std::int64_t ours = 0;
  for (const std::int64_t target : fast::Targets()) ours |= target;
  std::int64_t expected = 0;
  for (std::int64_t rest = fast::CompiledTargets(); rest != 0; rest &= rest - 1) {
    const std::int64_t target = rest & -rest;
    const bool pipelined = fast::PipelineLanes(target) != 0;
    if (pipelined && (hwy::SupportedTargets() & target) != 0) expected |= target;
  }
  EXPECT_EQ(ours, expected) << "ours " << std::hex << ours << ", Highway's " << expected;
  EXPECT_FALSE(fast::Targets().empty()) << "no SIMD target: the fast kernel would never run";
}

// Which passes run once the gate has closed: every one up to the highest started, none above.
TEST(FastPassGate, ClosingKeepsThePassesBelowTheHighestStarted) {
  fast::TPassGate gate;
  gate.Reset();
  EXPECT_TRUE(gate.Admit(0));
  EXPECT_TRUE(gate.Admit(3)) << "passes start out of order on several threads";
  EXPECT_FALSE(gate.Stopped());
  gate.Close();
  EXPECT_TRUE(gate.Stopped());
  EXPECT_TRUE(gate.Admit(1)) << "pass 3 waits for it";
  EXPECT_TRUE(gate.Admit(2)) << "pass 3 waits for it";
  EXPECT_FALSE(gate.Admit(4)) << "above every pass started";
  EXPECT_EQ(gate.PassesAdmitted(), 4);
  gate.Reset();
  EXPECT_FALSE(gate.Stopped());
  EXPECT_TRUE(gate.Admit(5));
}

// The plain kernel's fault texts and state, which the fast kernel hands the run to.
TEST(FastFault, SumZeroLeavesRowsOneToNinetyNineOfTheFirstSweep) {
  struct TRow {
    TFieldMaker field;
    Extended sigma1, sigma2;
    const char* message;
    const char* shows;
  };
  const TRow rows[] = {
      {Electrodes, 0, 0, "Invalid floating point operation",
       "0 / 0 at the first free interface cell"},
      {RandomField, 2, -2, "Floating point division by zero", "a nonzero weighted sum over 0"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.shows);
    const TCase c{"", row.field, row.sigma1, row.sigma2, 30, 10};
    auto expected = MakeTank(c);
    for (int y = 1; y < kInterfaceRow; ++y) {
      for (int x = 1; x < kGridLast; ++x) {
        auto& V = expected->Vana;
        if (!V[x][y].Free) continue;
        const auto sum = static_cast<std::uint32_t>(V[x + 1][y].Value) +
                         static_cast<std::uint32_t>(V[x - 1][y].Value) +
                         static_cast<std::uint32_t>(V[x][y + 1].Value) +
                         static_cast<std::uint32_t>(V[x][y - 1].Value);
        V[x][y].Value = static_cast<std::int32_t>(sum) / 4;
      }
    }
    const TOutcome fast = RunKernel(c, TKernel::Fast);
    EXPECT_EQ(fast.fault, row.message);
    EXPECT_TRUE(fast.batchesDone.empty());
    EXPECT_TRUE(fast.values == Values(*expected))
        << FirstDifference(Values(*expected), fast.values);
  }
}

// A fault that appears only after the field has grown: nearly cancelling conductivities make
// the quotient leave the 64-bit range once the potentials near the interface are large.
TEST(FastFault, LateInterfaceFaultMatchesPlain) {
  const Extended sigma2 = -(1 - Ldexp(1.0_x, -50));
  const TCase c{"", FarElectrode, 1, sigma2, 5, 10};
  const TOutcome plain = RunKernel(c, TKernel::Plain);
  ASSERT_EQ(plain.fault, "Invalid floating point operation");
  ASSERT_GE(plain.batchesDone.size(), 2u) << "the fault should come after some batches";
  ExpectSameOutcome(plain, RunKernel(c, TKernel::Fast), "default target and threads");
}

// A batchDone that throws inside a run of batches as one: the run ends (no thread is left
// waiting) and the exception comes out of Relax, after the marks before it.
TEST(FastProgressOnly, ThrownMarkEndsTheRun) {
  struct TStop {};
  const TCase c{"", Electrodes, 253, 0.5_x, 300, 10};
  for (const int threads : {1, 2}) {
    auto tank = MakeTank(c);
    fast::TSettings settings;
    settings.threads = threads;
    std::vector<int> marks;
    auto mark = [&marks](int batch) {
      marks.push_back(batch);
      if (batch == 3) throw TStop{};
    };
    EXPECT_THROW(Relax(*tank, c.sweepsPerBatch, c.batches, mark, ProgressOnly(settings)), TStop)
        << threads << " threads";
    EXPECT_EQ(marks, (std::vector<int>{1, 2, 3})) << threads << " threads";
  }
}

TEST(FastInterface, CannotFaultOnlyWhereNoNeighboursCanMakeItFault) {
  const Extended inf = Extended::Infinity();
  const Extended big = Extended::Max();
  struct TRow {
    Extended sigma1, sigma2;
    bool cannotFault;
    const char* shows;
  };
  const TRow rows[] = {
      {253, 0.5_x, true, "the default sheet's pair"},
      {1, 1, true, "equal conductivities"},
      {-2, -3, true, "both negative: no cancellation"},
      {5, -1, true, "opposite signs far from cancelling"},
      {kTiny, kTiny, true, "denormal conductivities"},
      {0, 0, false, "sum zero, weighted sum zero: invalid"},
      {1, -1, false, "sum zero: division by zero"},
      {0, -0.0_x, false, "sum is a zero of either sign"},
      {inf, 1, false, "an infinite conductivity"},
      {Extended::FromBits({0xC000000000000000ULL, 0x7FFF}), 1, false, "not a number"},
      {big / 4, 1, false, "products could overflow"},
      {1, -(1 - Ldexp(1.0_x, -40)), false, "nearly cancelling: the quotient can pass 2^63"},
  };
  for (const TRow& row : rows) {
    EXPECT_EQ(InterfaceCannotFault(row.sigma1, row.sigma2), row.cannotFault) << row.shows;
  }
}

TEST(FastInterface, UncheckedRuleEqualsCheckedRule) {
  struct TRow {
    std::int32_t above, below;
    Extended sigma1, sigma2;
    std::int32_t expected;
    const char* shows;
  };
  const TRow rows[] = {
      {3, 0, 1, 1, 2, "1.5 rounds to even 2"},
      {5, 0, 1, 1, 2, "2.5 rounds to even 2"},
      {2, 0, 1, 3, 0, "0.5 rounds to even 0"},
      {6, 0, 1, 3, 2, "1.5 rounds to even 2"},
      {0, 4, 1, 3, 3, "the lower neighbour weighs Sigma2"},
      {-3, 0, 1, 1, -2, "-1.5 rounds to even -2"},
      {kBound, kBound, 253, 0.5_x, kBound, "the bound itself"},
  };
  for (const TRow& row : rows) {
    EXPECT_EQ(InterfaceValueUnchecked(row.above, row.below, row.sigma1, row.sigma2,
                                      row.sigma1 + row.sigma2),
              row.expected)
        << row.shows;
    EXPECT_EQ(InterfaceValue(row.above, row.below, row.sigma1, row.sigma2), row.expected)
        << row.shows;
  }
  std::mt19937 random(100);
  std::uniform_int_distribution<std::int32_t> potential(std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max());
  const Extended pairs[][2] = {{253, 0.5_x}, {1, 3}, {1e-30_x, 1e30_x}, {5, -1}, {0.1_x, 0.7_x}};
  for (const auto& pair : pairs) {
    for (int i = 0; i < 2000; ++i) {
      const std::int32_t above = potential(random);
      const std::int32_t below = potential(random);
      ASSERT_EQ(InterfaceValueUnchecked(above, below, pair[0], pair[1], pair[0] + pair[1]),
                InterfaceValue(above, below, pair[0], pair[1]))
          << above << ", " << below;
    }
  }
}

}  // namespace
}  // namespace tank
