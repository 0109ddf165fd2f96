// The relaxation kernels on the default sheet's field, as a press of "Iterating" runs them:
// ten batches of N / 10 sweeps. Reports the time per cell update (199 × 199 cells a sweep).
//
//   ./build/bench/relax_bench --benchmark_filter=.        all
//   ./build/bench/relax_bench --benchmark_filter=30000    the long runs only

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "relax.h"
#include "relax_fast.h"
#include "setup.h"
#include "sheet.h"
#include "surface.h"
#include "tank_state.h"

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

constexpr double kCellsPerSweep = 199.0 * 199.0;

void RunKernel(benchmark::State& state, TKernel kernel, int threads) {
  const auto count = static_cast<std::int32_t>(state.range(0));
  tank::SetFastThreads(threads);
  auto tank = std::make_unique<tank::TTank>();
  for (auto _ : state) {
    state.PauseTiming();
    *tank = DefaultField();
    state.ResumeTiming();
    tank::Relax(*tank, count / 10, 10, nullptr, kernel);
    benchmark::DoNotOptimize(tank->Vana[100][100].Value);
  }
  const double cells = kCellsPerSweep * (count / 10 * 10);
  state.counters["cell_update"] = benchmark::Counter(
      cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["threads"] = kernel == TKernel::Plain ? 1 : tank::FastThreads();
  tank::SetFastThreads(0);
}

// The literal in-place sweep over Vana[X][Y].
void BM_Plain(benchmark::State& state) {
  RunKernel(state, TKernel::Plain, 1);
}
// The fast kernel on one thread, and on the threads it picks for this machine.
void BM_FastOneThread(benchmark::State& state) {
  RunKernel(state, TKernel::Fast, 1);
}
void BM_FastAllThreads(benchmark::State& state) {
  RunKernel(state, TKernel::Fast, 0);
}

BENCHMARK(BM_Plain)->Arg(300)->Arg(30000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FastOneThread)->Arg(300)->Arg(30000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FastAllThreads)->Arg(300)->Arg(30000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
