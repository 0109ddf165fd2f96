// The fast kernel as WebAssembly runs it (Highway's 128-bit WASM target, one thread) against the
// plain kernel, cell for cell: a table of fields, conductivities and batches, each on pipelines of
// one to kMaxVectors vectors (two in WebAssembly) and on the kernel's own choice, with batches
// compared one by one and as one run (progressOnly). Built by web/CMakeLists.txt for Node, run by
// the ctest web.relax_check.
// Prints one line a case; on a mismatch the case, the pipeline and the first differing cell or
// mark. Exit status 0 when every case matches, 1 otherwise. No test framework: the fields and the
// recorded run are relax_fields.h's, the native differential test's own.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iterator>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "fast/fast_relax.h"
#include "relax.h"
#include "relax_fields.h"
#include "tank_state.h"

namespace tank {
namespace {

using namespace fields;  // the shared fields and the recorded run

// What the fast kernel's report must say of its sweeps, beside the grids: all of them ran; it
// stopped on a cycle; it stopped on a settled field; or unchecked.
enum class TSkips : std::uint8_t { Unchecked, None, OnACycle, OnceSettled };

struct TCase {
  const char* name;
  TFieldMaker field;
  Extended sigma1;  // not used with the default sheet's field, which comes with its own
  Extended sigma2;
  std::int32_t sweepsPerBatch;
  int batches;
  TSkips skips = TSkips::Unchecked;
  bool presettle = false;      // the field swept S times by the plain kernel first (below)
  std::int32_t cycleLook = 0;  // the fast kernel's; 0 its default
  // For the fields that settle: sweepsPerBatch from S, the number of the plain sweep after which
  // the field is settled.
  std::int32_t (*fromSettling)(std::int32_t S) = nullptr;
};

// No decimal literals: WebAssembly's long double is not the x87 format. Quotients and powers of
// two, exact or correctly rounded alike in both arithmetics.
const Extended kHalf = Extended(1) / 2;
const Extended kTiny = Extended::FromBits({1, 0});
// The default sheet's conductivities, 2.53E+0004 and 1.54E+0005, for the cycling fields.
constexpr int kSheetSigma1 = 25300;
constexpr int kSheetSigma2 = 154000;

std::int32_t Half(std::int32_t S) {
  return S / 2 + 7;
}
std::int32_t Whole(std::int32_t S) {
  return S;
}
std::int32_t OneShort(std::int32_t S) {
  return S - 1;
}
std::int32_t Quarter(std::int32_t S) {
  return S / 4;
}
std::int32_t Thirty(std::int32_t /*S*/) {
  return 30;
}
std::int32_t SixHundredMore(std::int32_t S) {
  return S + 600;
}

using enum TSkips;

const TCase kCases[] = {
    {"default sheet as the window runs it", DefaultSheetField, 0, 0, 30, 10},
    {"default sheet in one long batch", DefaultSheetField, 0, 0, 600, 1},
    {"no sweep still reports ten batches", Electrodes, 253, kHalf, 0, 10},
    {"a negative count sweeps nothing", Electrodes, 253, kHalf, -30, 10},
    {"one sweep", RandomField, 253, kHalf, 1, 1, None},
    {"two sweeps", RandomField, 1, 3, 2, 1, None},
    {"three sweeps", SmallNegativeField, 1, 1, 3, 1, None},
    {"seven sweeps leave lanes idle", RandomField, Extended(5) / 2, Extended(1) / 25, 7, 1, None},
    {"ten sweeps", Electrodes, 253, kHalf, 10, 1, None},
    {"thirty one sweeps in uneven passes", RandomField, 1, 3, 31, 1, None},
    {"three hundred sweeps", Electrodes, 253, kHalf, 300, 1, None},
    {"three thousand and one sweeps", Electrodes, 1, 1, 3001, 1},
    {"ten batches of thirty", Electrodes, 253, kHalf, 30, 10},
    {"batches of three keep the order", RandomField, 1, 3, 3, 10, None},
    {"three batches of thirty one", SmallNegativeField, 2, 7, 31, 3},
    {"small negative potentials truncate", SmallNegativeField, 1, 1, 40, 2},
    {"walls of any value stay put", OddWalls, 253, kHalf, 33, 2},
    {"sums beyond the bound wrap", WrappingField, 3, 5, 25, 2},
    {"sums beyond the bound wrap in long batches", WrappingField, 3, 5, 300, 2},
    {"only the interface row free", OnlyInterfaceFree, 1, 3, 17, 2},
    {"equal conductivities round ties to even", SmallNegativeField, 1, 1, 64, 1},
    {"extreme ratio", RandomField, Ldexp(Extended(1), -100), Ldexp(Extended(1), 100), 20, 2},
    {"extreme ratio the other way", Electrodes, Ldexp(Extended(1), 1000), Ldexp(Extended(1), -1000),
     50, 1},
    {"tiny conductivities", RandomField, kTiny, 3 * kTiny, 20, 1},
    {"negative conductivities", Electrodes, -2, -3, 40, 1},
    {"opposite conductivities", RandomField, 5, -1, 20, 1},
    {"both conductivities zero fault invalid", Electrodes, 0, 0, 30, 10},
    {"sum zero faults division by zero", RandomField, 1, -1, 30, 10},
    {"an infinite conductivity faults invalid", Electrodes, Extended::Infinity(), 1, 10, 1},
    {"a huge conductivity overflows", RandomField, Extended::Max() / 4, 1, 10, 1},
    {"a late interface fault", FarElectrode, 1, -(1 - Ldexp(Extended(1), -50)), 5, 10},
    {"settled inside a batch", TwoMillivoltBlock, 253, kHalf, 0, 6, OnceSettled, false, 0, Half},
    {"settled at the end of a batch", OneMillivoltBlock, 253, kHalf, 0, 4, OnceSettled, false, 0,
     Whole},
    {"settled at the start of a batch", OneMillivoltBlock, 253, kHalf, 0, 4, OnceSettled, false, 0,
     OneShort},
    {"settled in the last sweep", MillivoltNoise, 1, 3, 0, 1, None, false, 0, Whole},
    {"settled never within the call", MillivoltNoise, 1, 3, 0, 1, None, false, 0, OneShort},
    {"settled never in short batches", OneMillivoltBlock, 253, kHalf, 0, 3, None, false, 0,
     Quarter},
    {"settled from the start as the window runs it", OneMillivoltBlock, 253, kHalf, 0, 10,
     OnceSettled, true, 0, Thirty},
    {"settled long before the end", MillivoltNoise, 1, 3, 0, 2, OnceSettled, false, 0,
     SixHundredMore},
    {"cycle found inside a batch", CycleAfter40, kSheetSigma1, kSheetSigma2, 300, 3, OnACycle,
     false, 256},
    {"cycle found at the end of a batch", CycleAfter40, kSheetSigma1, kSheetSigma2, 260, 3,
     OnACycle, false, 256},
    {"cycle window across the end of a batch", CycleAfter40, kSheetSigma1, kSheetSigma2, 258, 3,
     OnACycle, false, 256},
    {"cycle window ending with the call skips nothing", CycleAfter40, kSheetSigma1, kSheetSigma2,
     260, 1, None, false, 256},
    {"cycle found after a window before it", CycleAfter300, kSheetSigma1, kSheetSigma2, 300, 3,
     OnACycle, false, 256},
    {"cycle found as the window runs it", CycleAfter40, kSheetSigma1, kSheetSigma2, 30, 10,
     OnACycle, false, 256},
    {"cycle found at the default look", CycleAfter40, kSheetSigma1, kSheetSigma2, 1500, 2, OnACycle,
     false, 0},
    {"cycle not looked for", CycleAfter40, kSheetSigma1, kSheetSigma2, 300, 2, None, false, -1},
};

constexpr int kWasmLanes = 4;  // 32-bit lanes of one 128-bit vector

std::int64_t Wasm() {
  static const std::int64_t target = fast::TargetOfOptionName("wasm");
  return target;
}

// One thread: the WebAssembly core has none but the caller's.
struct TMachine {
  fast::TSettings settings;
  std::string name;
};

std::vector<TMachine> EveryMachine(std::int32_t cycleLook) {
  std::vector<TMachine> machines;
  for (int vectors = 0; vectors <= fast::kMaxVectors; ++vectors) {
    for (const bool progressOnly : {false, true}) {
      fast::TSettings settings;
      settings.threads = 1;
      settings.vectors = vectors;
      settings.progressOnly = progressOnly;
      settings.cycleLook = cycleLook;
      std::string name = vectors == 0 ? "its own vectors" : std::to_string(vectors) + " vectors";
      if (progressOnly) name += ", progress only";
      machines.push_back({settings, name});
    }
  }
  return machines;
}

std::string Marks(const std::vector<int>& marks) {
  std::string text = "{";
  for (const int mark : marks) text += (text.size() > 1 ? ", " : "") + std::to_string(mark);
  return text + "}";
}

// The first way the fast run differs from the plain one; empty when it does not.
std::string Difference(const TOutcome& plain, const TOutcome& fast, bool progressOnly) {
  if (plain.fault != fast.fault) {
    return "fault: plain \"" + plain.fault + "\", fast \"" + fast.fault + "\"";
  }
  if (plain.batchesDone != fast.batchesDone) {
    return "batches done: plain " + Marks(plain.batchesDone) + ", fast " + Marks(fast.batchesDone);
  }
  if (!progressOnly) {
    for (std::size_t b = 0; b < plain.gridAtBatch.size(); ++b) {
      if (plain.gridAtBatch[b] != fast.gridAtBatch[b]) {
        return "after batch " + std::to_string(b + 1) + ", first difference at " +
               FirstDifference(plain.gridAtBatch[b], fast.gridAtBatch[b]);
      }
    }
  }
  if (plain.values != fast.values) {
    return "at the end, first difference at " + FirstDifference(plain.values, fast.values);
  }
  if (plain.free != fast.free) return "at the end, the free flags differ";
  return {};
}

// What the fast run must show of itself: that the fast kernel ran the sweeps on the WASM target
// with the lanes asked for (the plain kernel standing in would pass every comparison), and where
// the case says, whether it skipped sweeps and why.
std::string Premise(const TCase& c, std::int32_t sweepsPerBatch, const TMachine& machine,
                    const TOutcome& fast) {
  if (sweepsPerBatch <= 0 || !fast.fault.empty()) return {};
  const std::int64_t planned = std::int64_t{sweepsPerBatch} * c.batches;
  const fast::TReport& report = fast.report.fast;
  if (fast.report.kernel != TKernel::Fast) return "the plain kernel ran in place of the fast one";
  if (report.target != Wasm()) {
    return std::string("ran on ") + fast::TargetName(report.target) + ", not WASM";
  }
  const int vectors = machine.settings.vectors;
  if (vectors != 0 && report.lanes != kWasmLanes * vectors) {
    return std::to_string(report.lanes) + " lanes for " + std::to_string(vectors) + " vectors";
  }
  const std::string sweeps = std::to_string(report.sweeps) + " of " + std::to_string(planned) +
                             " sweeps, period " + std::to_string(report.period);
  switch (c.skips) {
    case Unchecked:
      return {};
    case None:
      return report.sweeps == planned && report.period == 0 ? "" : "skipped sweeps: " + sweeps;
    case OnACycle:
      return report.sweeps < planned && report.period > 0 && report.period % kCyclePeriod == 0
                 ? ""
                 : "no stop on the cycle: " + sweeps;
    case OnceSettled:
      return report.sweeps < planned && report.period == 0 ? "" : "no stop once settled: " + sweeps;
  }
  return {};
}

std::unique_ptr<TTank> MakeTank(const TCase& c) {
  auto tank = std::make_unique<TTank>();
  c.field(*tank);
  if (c.field != DefaultSheetField) {
    tank->Sigma[1] = c.sigma1;
    tank->Sigma[2] = c.sigma2;
  }
  return tank;
}

// Every machine on one case; the number of mismatches, each printed.
int CheckCase(const TCase& c) {
  const auto start = std::chrono::steady_clock::now();
  std::int32_t sweepsPerBatch = c.sweepsPerBatch;
  std::int32_t presweeps = 0;
  if (c.fromSettling != nullptr) {
    const std::int32_t S = SettleByPlainSweeps(*MakeTank(c));
    sweepsPerBatch = c.fromSettling(S);
    if (c.presettle) presweeps = S;
  }
  auto startTank = MakeTank(c);
  for (std::int32_t sweep = 0; sweep < presweeps; ++sweep) SweepPlain(*startTank);

  auto tank = std::make_unique<TTank>(*startTank);
  const TOutcome plain = RecordRelax(*tank, sweepsPerBatch, c.batches, TKernel::Plain);
  int failures = 0;
  for (const TMachine& machine : EveryMachine(c.cycleLook)) {
    *tank = *startTank;
    const TOutcome fast =
        RecordRelax(*tank, sweepsPerBatch, c.batches, {TKernel::Fast, machine.settings});
    std::string wrong = Difference(plain, fast, machine.settings.progressOnly);
    if (wrong.empty()) wrong = Premise(c, sweepsPerBatch, machine, fast);
    if (!wrong.empty()) {
      std::printf("FAIL %s (%d x %d sweeps), %s: %s\n", c.name, c.batches, sweepsPerBatch,
                  machine.name.c_str(), wrong.c_str());
      ++failures;
    }
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  const std::string fault = plain.fault.empty() ? "" : ", " + plain.fault;
  std::printf("%s %s (%d x %d sweeps%s), %lld ms\n", failures == 0 ? "ok  " : "FAIL", c.name,
              c.batches, sweepsPerBatch, fault.c_str(), static_cast<long long>(ms));
  return failures;
}

}  // namespace
}  // namespace tank

int main() {
  try {
    const std::vector<std::int64_t> targets = tank::fast::Targets();
    if (targets.size() != 1 || targets.front() != tank::Wasm() || tank::Wasm() == 0) {
      std::printf("FAIL the fast kernel's targets are not WASM alone: it cannot be checked here\n");
      return 1;
    }
    const int failures =
        std::accumulate(std::begin(tank::kCases), std::end(tank::kCases), 0,
                        [](int sum, const tank::TCase& c) { return sum + tank::CheckCase(c); });
    std::printf("%s: the fast kernel on WASM %s the plain kernel\n", failures == 0 ? "ok" : "FAIL",
                failures == 0 ? "matches" : "differs from");
    return failures == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    std::printf("FAIL %s\n", error.what());
    return 1;
  }
}
