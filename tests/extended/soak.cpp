// The long comparison of the two forms: N operations (default 10^8) of every kind in turn on
// random and edge operands, from a seed; prints the count per operation and the first
// differences. extended_soak [OPERATIONS] [SEED] [THREADS]
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "differential.h"
#include "operands.h"

namespace {

using extended::test::TOp;

}  // namespace

// Splits the operations over threads, each drawing operands from its own source, comparing the two
// forms and counting into its own slice of one array. The difference count is atomic and a mutex
// guards printing. After the joins, main sums the slices per operation and returns 1 if anything
// differed.
int main(int argc, char** argv) {
  const std::uint64_t total = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000000ULL;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const int threads = argc > 3 ? std::atoi(argv[3]) : 1;
  constexpr int kOps = static_cast<int>(TOp::Count);
  std::atomic<std::uint64_t> differences{0};
  std::vector<std::uint64_t> counts(static_cast<std::size_t>(kOps) * threads, 0);
  std::mutex printing;
  auto work = [&](int thread) {
    extended::test::TOperandSource source(seed * 1000003ULL + static_cast<std::uint64_t>(thread));
    // The first total % threads workers take one extra, so the shares add up to total: 10 over 4
    // threads gives 3, 3, 2, 2.
    const std::uint64_t share =
        total / threads + (thread < static_cast<int>(total % threads) ? 1 : 0);
    for (std::uint64_t k = 0; k < share; ++k) {
      const auto op = static_cast<TOp>(k % kOps);
      const extended::test::TOperands x = source.For(op);
      ++counts[static_cast<std::size_t>(thread) * kOps + static_cast<std::size_t>(op)];
      const std::string line = extended::test::Differ(op, x);
      // The empty test comes first, so matches are not counted; every difference is counted, but
      // only the first 30 are printed.
      if (!line.empty() && differences++ < 30) {
        std::lock_guard<std::mutex> lock(printing);
        std::printf("%s\n", line.c_str());
      }
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(work, t);
  for (std::thread& t : pool) t.join();
  std::uint64_t compared = 0;
  for (int op = 0; op < kOps; ++op) {
    std::uint64_t n = 0;
    // The counters are plain integers: the joins above make the workers' writes visible here.
    for (int t = 0; t < threads; ++t) n += counts[static_cast<std::size_t>(t) * kOps + op];
    compared += n;
    std::printf("%-14s %" PRIu64 "\n", extended::test::OpName(static_cast<TOp>(op)), n);
  }
  std::printf("compared %" PRIu64 " operations, %" PRIu64 " differences\n", compared,
              differences.load());
  return differences == 0 ? 0 : 1;
}
