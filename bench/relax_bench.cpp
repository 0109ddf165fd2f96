// The relaxation kernels on the default sheet's field, as a press of "Iterating" runs them:
// ten batches of N / 10 sweeps, N = 300 and 30000 (the field settles after 20 650 sweeps, where
// the fast kernel stops). Reports the time per cell update (199 × 199 cells for each of the N
// sweeps asked for) and the threads the fast kernel used; per SIMD target on one thread with
// N = 20000 (before the field settles); a press on the settled field; the look for a cycle, on and
// off, on a field that neither settles nor cycles; and presses on a field that cycles.
//
//   ./build/bench/relax_bench                              all
//   ./build/bench/relax_bench --benchmark_filter=Fast      the fast kernel only

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "picture.h"
#include "relax.h"
#include "run.h"
#include "setup.h"
#include "sheet.h"
#include "surface.h"
#include "tank_state.h"
#include "thread_policy.h"

namespace {

using tank::TKernel;

// The field right after "ReSet" on the default sheet.
const tank::TTank& DefaultField() {
  static const std::unique_ptr<tank::TTank> field = [] {
    auto tank = std::make_unique<tank::TTank>();
    auto surface = std::make_unique<tank::TSurface>();
    tank::SetUpTank(*tank, *surface, tank::DefaultSheet());
    return tank;
  }();
  return *field;
}

// The default sheet's field at its fixed point (it settles after 20 650 sweeps), where every
// press of "Iterating" changes nothing.
const tank::TTank& SettledField() {
  static const std::unique_ptr<tank::TTank> field = [] {
    auto tank = std::make_unique<tank::TTank>(DefaultField());
    tank::Relax(*tank, 30000, 1, nullptr);
    return tank;
  }();
  return *field;
}

// The default sheet with electrode 1 at 1000 V right after "ReSet": the sums wrap at 32 bits, and
// the field falls into a cycle of 4 sweeps after 22 837.
const tank::TTank& CyclingField() {
  static const std::unique_ptr<tank::TTank> field = [] {
    auto tank = std::make_unique<tank::TTank>();
    auto surface = std::make_unique<tank::TSurface>();
    std::vector<std::string> sheet = tank::DefaultSheet();
    sheet.push_back("Fi1 = 1.0E+0003[V]");
    tank::SetUpTank(*tank, *surface, sheet);
    return tank;
  }();
  return *field;
}

constexpr double kCellsPerSweep = 199.0 * 199.0;

// threads: 0 lets the kernel choose within the CPUs the program's policy leaves it, as the
// program does; target 0 is the best this machine runs.
// cycleLook as in fast::TSettings.
void RunKernel(benchmark::State& state, TKernel kernel, int threads, std::int64_t target = 0,
               std::int64_t cycleLook = 0, int vectors = 0, bool progressOnly = false) {
  const auto count = static_cast<std::int32_t>(state.range(0));
  tank::fast::TSettings settings;
  settings.threads = threads;
  settings.target = target;
  settings.vectors = vectors;
  settings.progressOnly = progressOnly;
  settings.cycleLook = cycleLook;
  settings.threadBudget = policy::IdleCpus();
  auto tank = std::make_unique<tank::TTank>();
  tank::TRelaxReport report;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
    state.PauseTiming();
    *tank = DefaultField();
    state.ResumeTiming();
    report = tank::Relax(*tank, count / 10, 10, nullptr, {kernel, settings});
    benchmark::DoNotOptimize(tank->Vana[100][100].Value);
  }
  const double cells = kCellsPerSweep * (count / 10 * 10);
  state.counters["cell_update"] = benchmark::Counter(
      cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["threads"] = kernel == TKernel::Plain ? 1 : report.fast.threads;
  if (kernel == TKernel::Fast) state.counters["lanes"] = report.fast.lanes;
}

// The literal in-place sweep over Vana[X][Y].
void BM_Plain(benchmark::State& state) {
  RunKernel(state, TKernel::Plain, 1);
}
// The fast kernel on one thread, on all the threads it may use (the machine's CPUs, at most 8),
// and with the threads it chooses itself for the batch length (as the program runs it).
void BM_FastOneThread(benchmark::State& state) {
  RunKernel(state, TKernel::Fast, 1);
}
void BM_FastAllThreads(benchmark::State& state) {
  RunKernel(state, TKernel::Fast, std::min(policy::IdleCpus(), tank::fast::kMaxThreads));
}
void BM_FastChosenThreads(benchmark::State& state) {
  RunKernel(state, TKernel::Fast, 0);
}
// As a press runs them: the ten batches as one run, the progress marked inside it.
void BM_FastOneThreadAsOneRun(benchmark::State& state) {
  RunKernel(state, TKernel::Fast, 1, 0, 0, 0, true);
}
void BM_FastChosenThreadsAsOneRun(benchmark::State& state) {
  RunKernel(state, TKernel::Fast, 0, 0, 0, 0, true);
}

// The cost of the look for a cycle where there is none (N = 20000 on one thread, in one batch
// as the headless solver's unobserved runs sweep, before the field settles): with the kernel's
// own windows (1024, 2048, 4096, 8192, 16384) and without any.
void RunOneBatch(benchmark::State& state, std::int64_t cycleLook) {
  const auto count = static_cast<std::int32_t>(state.range(0));
  tank::fast::TSettings settings;
  settings.threads = 1;
  settings.cycleLook = cycleLook;
  auto tank = std::make_unique<tank::TTank>();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
    state.PauseTiming();
    *tank = DefaultField();
    state.ResumeTiming();
    tank::Relax(*tank, count, 1, nullptr, {TKernel::Fast, settings});
    benchmark::DoNotOptimize(tank->Vana[100][100].Value);
  }
}
void BM_FastLooking(benchmark::State& state) {
  RunOneBatch(state, 0);
}
void BM_FastNotLooking(benchmark::State& state) {
  RunOneBatch(state, -1);
}
BENCHMARK(BM_FastLooking)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FastNotLooking)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A press of "Iterating" with N = 30000 and 3000000 right after "ReSet" on the cycling field,
// the kernel choosing its threads as the window does: the cycle is found at the look after 32768
// sweeps, so the press of 30000 sweeps them all and the press of 3000000 little more.
void BM_IteratingOnACycle(benchmark::State& state) {
  const auto count = static_cast<std::int32_t>(state.range(0));
  tank::fast::TSettings settings;
  settings.threadBudget = policy::IdleCpus();
  auto tank = std::make_unique<tank::TTank>();
  auto surface = std::make_unique<tank::TSurface>();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
    state.PauseTiming();
    *tank = CyclingField();
    state.ResumeTiming();
    benchmark::DoNotOptimize(
        tank::RunRelaxation(*tank, *surface, count, nullptr, {TKernel::Fast, settings}));
  }
}
BENCHMARK(BM_IteratingOnACycle)
    ->Arg(30000)
    ->Arg(3000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_Plain)->Arg(300)->Arg(30000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FastOneThread)->Arg(300)->Arg(30000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FastAllThreads)->Arg(300)->Arg(30000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FastChosenThreads)->Arg(300)->Arg(30000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FastOneThreadAsOneRun)
    ->Arg(300)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FastChosenThreadsAsOneRun)
    ->Arg(300)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A press of "Iterating" (N = 300) on the settled field as the window runs it: the sweeps (the fast
// kernel stops after its first passes find nothing changed), the redraw, the largest change and
// the probe marks. Beside it, one plain sweep and the redraw, the yardstick for that press.
void BM_IteratingSettled(benchmark::State& state) {
  auto tank = std::make_unique<tank::TTank>();
  auto surface = std::make_unique<tank::TSurface>();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
    state.PauseTiming();
    *tank = SettledField();
    state.ResumeTiming();
    benchmark::DoNotOptimize(tank::RunRelaxation(*tank, *surface, 300, nullptr));
  }
}
void BM_OneSweepAndRedraw(benchmark::State& state) {
  auto tank = std::make_unique<tank::TTank>();
  auto surface = std::make_unique<tank::TSurface>();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
    state.PauseTiming();
    *tank = SettledField();
    state.ResumeTiming();
    tank::SweepPlain(*tank);
    tank::DrawGrid(*surface, *tank);
    benchmark::DoNotOptimize(tank->Vana[100][100].Value);
  }
}
BENCHMARK(BM_IteratingSettled)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneSweepAndRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fast kernel on one thread on each SIMD target this machine runs, with its own choice of
// vectors and with 1 to 4 (BM_FastOn/AVX2/300, BM_FastOn/AVX2/3vectors/20000, ...), N = 300 and
// 20000: sweeps that all change the field.
void RegisterPerTarget() {
  for (const std::int64_t target : tank::fast::Targets()) {
    for (int vectors = 0; vectors <= tank::fast::kMaxVectors; ++vectors) {
      std::string name = std::string("BM_FastOn/") + tank::fast::TargetName(target);
      if (vectors > 0) name += '/' + std::to_string(vectors) + "vectors";
      benchmark::RegisterBenchmark(name.c_str(),
                                   [target, vectors](benchmark::State& state) {
                                     RunKernel(state, TKernel::Fast, 1, target, 0, vectors);
                                   })
          ->Arg(300)
          ->Arg(20000)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterPerTarget();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
