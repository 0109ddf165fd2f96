// The interface row in the two forms of the extended type (Google Benchmark): 199 cells of
//   RoundToInt64((below × σ2 + above × σ1) / (σ1 + σ2))
// with the default sheet's conductivities, in the hardware's long double, in the software form
// as written (InterfaceMeanPlain) and in its fast path (TInterfaceMean). A 30 000-sweep run
// computes 30 000 such rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "extended.h"
#include "interface_mean.h"

namespace {

using extended::Soft;

constexpr int kCells = 199;

struct TRow {
  std::vector<std::int32_t> above;
  std::vector<std::int32_t> below;
};

// Potentials in microvolts as a run of the default sheet carries them (0 to 10 V).
TRow MakeRow() {
  std::mt19937 random(5);
  std::uniform_int_distribution<std::int32_t> microvolts(0, 10000000);
  TRow row;
  for (int k = 0; k < kCells; ++k) {
    row.above.push_back(microvolts(random));
    row.below.push_back(microvolts(random));
  }
  return row;
}

// σ = 2.53E+0004 / 100 and 1.54E+0005 / 100, read as the sheet reads them.
template <class T>
void Conductivities(T& sigma1, T& sigma2) {
  sigma1 = T(253) * extended::PowerOfTen<T>(2) / 100;
  sigma2 = T(154) * extended::PowerOfTen<T>(3) / 100;
}

template <class T, bool kFast>
void InterfaceRow(benchmark::State& state) {
  const TRow row = MakeRow();
  T sigma1;
  T sigma2;
  Conductivities(sigma1, sigma2);
  const T sum = sigma1 + sigma2;
  const extended::TInterfaceMean<T> mean(sigma1, sigma2, sum);
  for (auto _ : state) {
    std::int64_t total = 0;
    for (int k = 0; k < kCells; ++k) {
      if constexpr (kFast) {
        total += mean(row.above[k], row.below[k]);
      } else {
        total += extended::InterfaceMeanPlain(row.above[k], row.below[k], sigma1, sigma2, sum);
      }
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}

#if QUELLOR_HAS_X87_LONG_DOUBLE
BENCHMARK(InterfaceRow<extended::Hard, false>)->Name("InterfaceRow/hardware");
#endif
BENCHMARK(InterfaceRow<Soft, false>)->Name("InterfaceRow/software_plain");
BENCHMARK(InterfaceRow<Soft, true>)->Name("InterfaceRow/software_fast");

}  // namespace

BENCHMARK_MAIN();
