// The fields on which the fast kernel is held to the plain one, and how a run of either is
// recorded: shared by the native differential test (relax_fast_test.cpp, GoogleTest) and the
// WebAssembly check (wasm_relax_check.cpp, no test framework), so that both run the same fields.
// Every maker fills the whole grid (values and flags) and is deterministic: the same field on
// every machine and in WebAssembly (their own draws, not the standard library's distributions).
// Only the core's headers; no test framework.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fast/fast_relax.h"
#include "fault.h"
#include "relax.h"
#include "setup.h"
#include "sheet.h"
#include "surface.h"
#include "tank_state.h"

namespace tank::fields {

constexpr std::int32_t kBound = 536870911;  // the largest potential the data model gives meaning

using TFieldMaker = void (*)(TTank&);

// Integers drawn evenly from [low, high] by a std::mt19937, the same on every standard library
// (std::uniform_int_distribution is not: libstdc++ and libc++ draw other numbers from one seed).
// Two words of the engine modulo the span: a bias below 2^-32, which no field notices.
class TUniform {
 public:
  TUniform(std::int32_t low, std::int32_t high)
      : low_(low), span_(static_cast<std::uint64_t>(std::int64_t{high} - low) + 1) {}

  std::int32_t operator()(std::mt19937& random) const {
    const std::uint64_t first = random();
    const std::uint64_t word = first << 32U | random();
    return static_cast<std::int32_t>(low_ + static_cast<std::int64_t>(word % span_));
  }

 private:
  std::int64_t low_;
  std::uint64_t span_;
};

// Walls fixed at 0, the interior free at 0.
inline void ClearField(TTank& tank) {
  for (int x = 0; x < kGridSize; ++x) {
    for (int y = 0; y < kGridSize; ++y) {
      const bool wall = x == 0 || y == 0 || x == kGridLast || y == kGridLast;
      tank.Vana[x][y] = {0, !wall};
    }
  }
}

inline void FixBlock(TTank& tank, int x0, int y0, int x1, int y1, std::int32_t value) {
  for (int x = x0; x <= x1; ++x) {
    for (int y = y0; y <= y1; ++y) tank.Vana[x][y] = {value, false};
  }
}

// Four electrode-like blocks, two of them across the interface row, one touching a wall.
inline void Electrodes(TTank& tank) {
  ClearField(tank);
  FixBlock(tank, 20, 30, 45, 38, 8000000);
  FixBlock(tank, 150, 92, 170, 108, -3000000);
  FixBlock(tank, 1, 140, 12, 150, 500000);
  FixBlock(tank, 90, 99, 110, 101, -7);
}

// Free random potentials over the whole bound, with scattered fixed cells, among them cells of
// the interface row and of the rows and columns next to the walls.
inline void RandomField(TTank& tank) {
  ClearField(tank);
  std::mt19937 random(20000);
  TUniform potential(-kBound, kBound);
  TUniform pick(0, 99);
  for (int x = 1; x < kGridLast; ++x) {
    for (int y = 1; y < kGridLast; ++y) {
      const bool edge = x == 1 || x == kGridLast - 1 || y == 1 || y == kGridLast - 1 || y == 99 ||
                        y == kInterfaceRow || y == 101;
      tank.Vana[x][y] = {potential(random), pick(random) >= (edge ? 20 : 3)};
    }
  }
}

// Small negative potentials, where truncating and flooring division by 4 differ the most.
inline void SmallNegativeField(TTank& tank) {
  ClearField(tank);
  std::mt19937 random(4);
  TUniform potential(-9, 2);
  for (int x = 1; x < kGridLast; ++x) {
    for (int y = 1; y < kGridLast; ++y) tank.Vana[x][y].Value = potential(random);
  }
  FixBlock(tank, 60, 60, 62, 140, -5);
}

// Walls that are neither 0 nor fixed-looking: the sweep never writes a wall whatever its flags.
inline void OddWalls(TTank& tank) {
  RandomField(tank);
  std::mt19937 random(7);
  TUniform potential(-kBound, kBound);
  for (int i = 0; i < kGridSize; ++i) {
    tank.Vana[0][i] = {potential(random), true};
    tank.Vana[kGridLast][i] = {potential(random), false};
    tank.Vana[i][0] = {potential(random), i % 2 == 0};
    tank.Vana[i][kGridLast] = {potential(random), true};
  }
}

// Potentials beyond the bound, where the four-term sum wraps at 32 bits.
inline void WrappingField(TTank& tank) {
  ClearField(tank);
  std::mt19937 random(31);
  TUniform potential(std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::int32_t>::max());
  for (int x = 1; x < kGridLast; ++x) {
    for (int y = 1; y < kGridLast; ++y) tank.Vana[x][y] = {potential(random), x % 17 != 0};
  }
  tank.Vana[50][50] = {std::numeric_limits<std::int32_t>::min(), false};
}

// One electrode 20 rows above the interface: its field reaches the interface row slowly.
inline void FarElectrode(TTank& tank) {
  ClearField(tank);
  FixBlock(tank, 90, 70, 110, 80, 8000000);
}

// The field right after "ReSet" on the default sheet (its conductivities come with it).
inline void DefaultSheetField(TTank& tank) {
  auto surface = std::make_unique<TSurface>();
  SetUpTank(tank, *surface, DefaultSheet());
}

// Every interior cell fixed but the interface row.
inline void OnlyInterfaceFree(TTank& tank) {
  RandomField(tank);
  for (int x = 1; x < kGridLast; ++x) {
    for (int y = 1; y < kGridLast; ++y) tank.Vana[x][y].Free = y == kInterfaceRow;
  }
}

// Fields that reach their fixed point after some hundred sweeps, for the early stop: a block of
// 1 or 2 mV across the interface row, and ±1 mV of noise everywhere.
inline void SettlingBlock(TTank& tank, std::int32_t microvolts) {
  ClearField(tank);
  FixBlock(tank, 90, 95, 110, 105, microvolts);
}
inline void OneMillivoltBlock(TTank& tank) {
  SettlingBlock(tank, 1000);
}
inline void TwoMillivoltBlock(TTank& tank) {
  SettlingBlock(tank, 2000);
}
// The noise's seed: with conductivities 1 and 3 it settles after 108 plain sweeps, more than a
// pass of the widest pipeline.
inline void MillivoltNoise(TTank& tank) {
  ClearField(tank);
  std::mt19937 random(14);
  TUniform potential(-1000, 1000);
  for (int x = 1; x < kGridLast; ++x) {
    for (int y = 1; y < kGridLast; ++y) tank.Vana[x][y].Value = potential(random);
  }
}

// Fields that fall into a cycle: the default sheet with electrode 1 at 1000 V, where the four-term
// sums wrap at 32 bits. From "ReSet" the field takes kCycleEntry sweeps to fall into a cycle of
// kCyclePeriod. The plain kernel's sweeps up to there would cost minutes in the sanitizer build,
// so the field is brought to `lead` sweeps before the cycle by the fast kernel without the look
// for a cycle (which the differential tests hold to the plain kernel); the native test
// CyclingFields checks the premise with the plain kernel itself.
constexpr std::int32_t kCycleEntry = 22837;
constexpr std::int32_t kCyclePeriod = 4;

// In batches of at most 1000 sweeps: in WebAssembly a call that loops long stays in the baseline
// code, and the later calls get the optimised one.
inline std::unique_ptr<TTank> CyclingSheetTank(std::int32_t lead) {
  auto tank = std::make_unique<TTank>();
  auto surface = std::make_unique<TSurface>();
  std::vector<std::string> sheet = DefaultSheet();
  sheet.push_back("Fi1 = 1.0E+0003[V]");
  SetUpTank(*tank, *surface, sheet);
  fast::TSettings noLook;
  noLook.cycleLook = -1;
  noLook.threadBudget = fast::kMaxThreads;
  for (std::int32_t left = kCycleEntry - lead; left > 0; left -= 1000) {
    Relax(*tank, left < 1000 ? left : 1000, 1, nullptr, {TKernel::Fast, noLook});
  }
  return tank;
}

// In the cycle from the call's sweep 40, and from its sweep 300 (after the first window of a
// look from 256 sweeps on). Made once per program.
inline void CycleAfter40(TTank& tank) {
  static const std::unique_ptr<TTank> start = CyclingSheetTank(40);
  tank = *start;
}
inline void CycleAfter300(TTank& tank) {
  static const std::unique_ptr<TTank> start = CyclingSheetTank(300);
  tank = *start;
}

// The grid's potentials, X major.
inline std::vector<std::int32_t> Values(const TTank& tank) {
  std::vector<std::int32_t> values;
  values.reserve(std::size_t{kGridSize} * kGridSize);
  for (int x = 0; x < kGridSize; ++x) {
    for (int y = 0; y < kGridSize; ++y) values.push_back(tank.Vana[x][y].Value);
  }
  return values;
}

// The first differing cell of two grids of Values, for a readable failure ("none" when equal).
inline std::string FirstDifference(const std::vector<std::int32_t>& expected,
                                   const std::vector<std::int32_t>& actual) {
  for (std::size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
    if (expected[i] != actual[i]) {
      return "cell (" + std::to_string(i / kGridSize) + ", " + std::to_string(i % kGridSize) +
             "): plain " + std::to_string(expected[i]) + ", fast " + std::to_string(actual[i]);
    }
  }
  return expected.size() == actual.size() ? "none" : "sizes differ";
}

// Plain sweeps on the tank until one changes no cell; the number of that sweep (the field is
// settled after it). Only for fields that settle.
inline std::int32_t SettleByPlainSweeps(TTank& tank) {
  for (std::int32_t sweep = 1;; ++sweep) {
    const std::vector<std::int32_t> before = Values(tank);
    SweepPlain(tank);
    if (Values(tank) == before) return sweep;
  }
}

// What a run leaves: the grid seen after each batch, the final grid with its flags, the fault.
struct TOutcome {
  std::vector<int> batchesDone;
  std::vector<std::vector<std::int32_t>> gridAtBatch;
  std::vector<std::int32_t> values;
  std::vector<bool> free;
  std::string fault;
  TRelaxReport report;
};

// Relax on the tank, recorded. With settings.fast.progressOnly the batches' marks are recorded
// but not the grids (batchDone then may not look at Vana).
inline TOutcome RecordRelax(TTank& tank, std::int32_t sweepsPerBatch, int batches,
                            const TRelaxSettings& settings) {
  const bool grids = settings.kernel == TKernel::Plain || !settings.fast.progressOnly;
  TOutcome outcome;
  try {
    outcome.report = Relax(
        tank, sweepsPerBatch, batches,
        [&](int batch) {
          outcome.batchesDone.push_back(batch);
          if (grids) outcome.gridAtBatch.push_back(Values(tank));
        },
        settings);
  } catch (const TFault& fault) {
    outcome.fault = fault.what();
  }
  outcome.values = Values(tank);
  for (int x = 0; x < kGridSize; ++x) {
    for (int y = 0; y < kGridSize; ++y) outcome.free.push_back(tank.Vana[x][y].Free);
  }
  return outcome;
}

}  // namespace tank::fields
