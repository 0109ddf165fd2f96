#include "relax_fast.h"

#include <sched.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "interface_rule.h"
#include "relax_fast_pipeline.h"

namespace tank {
namespace fast {

namespace {

constexpr int kMaxThreads = 8;
constexpr int kPassesPerThread = 16;  // one-vector passes per batch that make a thread worth it

// Arrays on whole cache lines (64 bytes), zeroed.
struct TFreeAligned {
  void operator()(void* p) const { ::operator delete[](p, std::align_val_t{64}); }
};
template <class T>
using TAligned = std::unique_ptr<T[], TFreeAligned>;

template <class T>
TAligned<T> AllocateZeroed(std::size_t count) {
  void* p = ::operator new[](count * sizeof(T), std::align_val_t{64});
  std::memset(p, 0, count * sizeof(T));
  return TAligned<T>(static_cast<T*>(p));
}

std::atomic<int> requestedThreads{0};
std::atomic<int> requestedVectors{0};
std::atomic<int> threadsUsed{0};

int AvailableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The CPUs the process may use that other work does not already keep busy: the machine's CPUs
// less the last minute's load average, at most those the process may run on. The pipeline's
// threads wait on each other, so one that has to share its CPU slows all of them.
int IdleCpus() {
  const int allowed = AvailableCpus();
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  double load = 0;
  if (online < 1 || getloadavg(&load, 1) != 1) return allowed;
  const long idle = online - std::lround(load);
  return static_cast<int>(std::clamp<long>(idle, 1, allowed));
}

// Everything one fast call needs, allocated once: the pipeline's tables, each thread's rows,
// and the worker threads (the calling thread is thread 0).
class TFastRun {
 public:
  TFastRun(TTank& tank, int lanes, int threads) : lanes_(lanes) {
    std::fegetenv(&environment_);
    BuildTables(tank, threads);
    progress_ = std::make_unique<TProgress[]>(static_cast<std::size_t>(threads));
    for (int j = 0; j < threads; ++j) AddThreadRows();
    threads_ = 1;
    for (int j = 1; j < threads; ++j) {
      try {
        workers_.emplace_back([this, j] { WorkerLoop(j); });
      } catch (const std::system_error&) {
        break;  // fewer threads: the same result, later
      }
      ++threads_;
    }
  }

  TFastRun(const TFastRun&) = delete;
  TFastRun& operator=(const TFastRun&) = delete;

  ~TFastRun() {
    stop_.store(true, std::memory_order_relaxed);
    round_.fetch_add(1, std::memory_order_release);
    round_.notify_all();
    for (auto& worker : workers_) worker.join();
  }

  int Threads() const { return threads_; }

  // One batch of `sweeps` sweeps; returns when Vana holds its result.
  void RunBatch(std::int64_t sweeps) {
    batch_.sweeps = sweeps;
    batch_.passes = (sweeps + lanes_ - 1) / lanes_;
    batch_.threads = threads_;
    batch_.progress = progress_.get();
    for (int j = 0; j < threads_; ++j) {
      progress_[j].steps.store(kProgressAtStart, std::memory_order_relaxed);
    }
    done_.store(0, std::memory_order_relaxed);
    round_.fetch_add(1, std::memory_order_release);
    round_.notify_all();
    RunThread(0);
    const auto workers = static_cast<std::uint32_t>(threads_ - 1);
    AwaitAtomic(done_, [workers](std::uint32_t done) { return done == workers; });
  }

 private:
  void WorkerLoop(int index) {
    std::fesetenv(&environment_);
    std::uint32_t seen = 0;
    for (;;) {
      AwaitAtomic(round_, [seen](std::uint32_t round) { return round != seen; });
      seen = round_.load(std::memory_order_acquire);
      if (stop_.load(std::memory_order_relaxed)) return;
      RunThread(index);
      done_.fetch_add(1, std::memory_order_acq_rel);
      done_.notify_all();
    }
  }

  // Thread j's share of a batch. With several threads the first pass reads the final copy and
  // the last one writes it; the thread of the last pass then moves it into Vana. That is the
  // same thread in every batch of a call, so that neither the final copy nor Vana moves between
  // the threads' caches for it.
  void RunThread(int j) {
    RunPipelineThread(plan_, batch_, j, rows_[static_cast<std::size_t>(j)]);
    if (threads_ == 1 || (batch_.passes - 1) % threads_ != j) return;
    auto& V = plan_.tank->Vana;
    for (int y = 1; y < kGridLast; ++y) {
      const std::int32_t* row = plan_.finalRows + y * kRowStride;
      for (int x = 1; x < kGridLast; ++x) V[x][y].Value = row[x];
    }
  }

  void BuildTables(TTank& tank, int threads) {
    const auto& V = tank.Vana;
    const int L = lanes_;
    plan_.lanes = L;
    plan_.tank = &tank;
    plan_.sigma1 = tank.Sigma[1];
    plan_.sigma2 = tank.Sigma[2];
    plan_.sigmaSum = plan_.sigma1 + plan_.sigma2;

    // The row-major copy: its wall rows are read by lane 0 like any other row.
    rows_copy_ = AllocateZeroed<std::int32_t>(kGridSize * kRowStride);
    for (int x = 0; x < kGridSize; ++x) {
      rows_copy_[x] = V[x][0].Value;
      rows_copy_[kGridLast * kRowStride + x] = V[x][kGridLast].Value;
    }
    plan_.rows = rows_copy_.get();

    // Rows 1..199 but the interface row; the walls and the interface row are fixed for the
    // vector code.
    auto layerRow = [](int row) { return row >= 1 && row < kGridLast && row != kInterfaceRow; };
    auto wrap = [](int row) { return ((row % kPeriod) + kPeriod) % kPeriod; };

    // Free bytes per column, laid out so that one 16-byte load serves all lanes of a step.
    const int window = 2 * (L - 1);
    plan_.windowStride = static_cast<std::size_t>((kPeriod + window + 16 + 15) / 16 * 16);
    windows_ = AllocateZeroed<std::uint8_t>(kGridSize * plan_.windowStride);
    for (int x = 1; x < kGridLast; ++x) {  // the wall columns stay 0
      std::uint8_t* column = windows_.get() + x * plan_.windowStride;
      int row = wrap(-window);
      for (std::size_t i = 0; i < plan_.windowStride; ++i) {
        column[i] = layerRow(row) && V[x][row].Free ? 0xFF : 0;
        if (++row == kPeriod) row = 0;
      }
    }
    plan_.freeWindows = windows_.get();

    // The side walls as each step's lanes see them.
    constexpr int kWallSteps = kPeriod;
    wall_left_ = AllocateZeroed<std::int32_t>(kWallSteps * L);
    wall_right_ = AllocateZeroed<std::int32_t>(kWallSteps * L);
    for (int v = 0; v < kWallSteps; ++v) {
      for (int k = 0; k < L; ++k) {
        const int row = wrap(v - 2 * k);
        wall_left_[v * L + k] = V[0][row].Value;
        wall_right_[v * L + k] = V[kGridLast][row].Value;
      }
    }
    plan_.wallLeft = wall_left_.get();
    plan_.wallRight = wall_right_.get();

    // Per step, the columns where some lane has a fixed cell of a layer row.
    int rowFirst[kGridSize];
    int rowLast[kGridSize];
    std::fill_n(rowFirst, kGridSize, kGridLast);
    std::fill_n(rowLast, kGridSize, 0);
    for (int x = 1; x < kGridLast; ++x) {  // column by column: Vana's order in memory
      for (int row = 1; row < kGridLast; ++row) {
        if (V[x][row].Free || !layerRow(row)) continue;
        rowFirst[row] = std::min(rowFirst[row], x);
        rowLast[row] = x;
      }
    }
    masked_first_ = AllocateZeroed<std::int16_t>(kPeriod);
    masked_last_ = AllocateZeroed<std::int16_t>(kPeriod);
    for (int v = 0; v < kPeriod; ++v) {
      int first = kGridLast;
      int last = 0;
      for (int k = 0; k < L; ++k) {
        const int row = wrap(v - 2 * k);
        first = std::min(first, rowFirst[row]);
        last = std::max(last, rowLast[row]);
      }
      masked_first_[v] = static_cast<std::int16_t>(first);
      masked_last_[v] = static_cast<std::int16_t>(last);
    }
    plan_.maskedFirst = masked_first_.get();
    plan_.maskedLast = masked_last_.get();

    special_lanes_ = AllocateZeroed<std::int8_t>(kPeriod * kSpecialLanes);
    for (int v = 0; v < kPeriod; ++v) {
      int count = 0;
      for (int k = 0; k < L; ++k) {
        const int row = wrap(v - 2 * k);
        if (row == 0 || row == kInterfaceRow || row == kGridLast) {
          special_lanes_[v * kSpecialLanes + count++] = static_cast<std::int8_t>(k);
        }
      }
      while (count < kSpecialLanes) special_lanes_[v * kSpecialLanes + count++] = -1;
    }
    plan_.specialLanes = special_lanes_.get();

    // The rows whose values lanes take whole: the top and bottom walls, the interface row's fixed
    // cells (copied: other threads write Vana while these are read).
    edges_ = AllocateZeroed<std::int32_t>(3 * kGridSize);
    interface_free_ = AllocateZeroed<std::uint8_t>(kGridSize);
    for (int x = 0; x < kGridSize; ++x) {
      edges_[x] = V[x][0].Value;
      edges_[kGridSize + x] = V[x][kGridLast].Value;
      edges_[2 * kGridSize + x] = V[x][kInterfaceRow].Value;
      interface_free_[x] = V[x][kInterfaceRow].Free ? 1 : 0;
    }
    plan_.topWall = edges_.get();
    plan_.bottomWall = edges_.get() + kGridSize;
    plan_.interfaceFixed = edges_.get() + 2 * kGridSize;
    plan_.interfaceFree = interface_free_.get();

    // The final copy starts as Vana (the first pass reads it when several threads run).
    if (threads > 1) {
      final_rows_ = AllocateZeroed<std::int32_t>(kGridSize * kRowStride);
      for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) final_rows_[y * kRowStride + x] = V[x][y].Value;
      }
      plan_.finalRows = final_rows_.get();
    }
  }

  void AddThreadRows() {
    // Slots of L + 2 values for cells 0..200 and one beyond (see kSlot in the SIMD code).
    const std::size_t row =
        static_cast<std::size_t>(kGridSize + 1) * static_cast<std::size_t>(lanes_ + 2) +
        static_cast<std::size_t>(lanes_);
    auto block = AllocateZeroed<std::int32_t>(2 * row);
    TLaneRows rows;
    rows.slots[0] = block.get();
    rows.slots[1] = block.get() + row;
    rows_.push_back(rows);
    blocks_.push_back(std::move(block));
  }

  int lanes_;
  int threads_ = 1;
  std::fenv_t environment_{};
  TGridPlan plan_;
  TBatchPlan batch_;
  TAligned<std::int32_t> rows_copy_;
  TAligned<std::int32_t> final_rows_;
  TAligned<std::uint8_t> windows_;
  TAligned<std::int32_t> wall_left_;
  TAligned<std::int32_t> wall_right_;
  TAligned<std::int16_t> masked_first_;
  TAligned<std::int16_t> masked_last_;
  TAligned<std::int8_t> special_lanes_;
  TAligned<std::int32_t> edges_;
  TAligned<std::uint8_t> interface_free_;
  std::vector<TAligned<std::int32_t>> blocks_;
  std::vector<TLaneRows> rows_;
  std::unique_ptr<TProgress[]> progress_;
  std::atomic<std::uint32_t> round_{0};
  std::atomic<std::uint32_t> done_{0};  // workers done with the batch
  std::atomic<bool> stop_{false};
  std::vector<std::thread> workers_;
};

}  // namespace

void SetPipelineVectors(int count) {
  requestedVectors.store(std::clamp(count, 0, 2));
}

}  // namespace fast

void SetFastThreads(int count) {
  fast::requestedThreads.store(std::max(0, count));
}

int FastThreadsUsed() {
  return fast::threadsUsed.load();
}

bool SweepsCannotFault(const TTank& tank) {
  return InterfaceCannotFault(tank.Sigma[1], tank.Sigma[2]);
}

int FastThreads() {
  const int requested = fast::requestedThreads.load();
  const int wanted = requested > 0 ? requested : fast::IdleCpus();
  return std::clamp(wanted, 1, fast::kMaxThreads);
}

void RelaxFast(TTank& tank, std::int32_t sweepsPerBatch, int batches, const TBatchDone& batchDone) {
  const auto vectorLanes = static_cast<int>(fast::PipelineLanes());
  if (sweepsPerBatch <= 0 || batches <= 0 || vectorLanes == 0 ||
      !InterfaceCannotFault(tank.Sigma[1], tank.Sigma[2])) {
    fast::threadsUsed.store(0);
    RelaxPlain(tank, sweepsPerBatch, batches, batchDone);
    return;
  }
  // Threads hand rows to each other once per step and meet at every batch's end; that pays only
  // for batches of many passes. One thread runs pipelines of two vectors (two chains per cell);
  // several run one-vector pipelines, which more threads can trail in one pass.
  const int requested = fast::requestedThreads.load();
  const std::int64_t narrowPasses = (std::int64_t{sweepsPerBatch} + vectorLanes - 1) / vectorLanes;
  const std::int64_t worthIt = narrowPasses / fast::kPassesPerThread;
  std::int64_t threads = 1;
  if (requested > 0) {
    threads = requested;
  } else if (worthIt > 1) {
    threads = std::min<std::int64_t>(FastThreads(), worthIt);  // reads the load average
  }
  const int vectors = fast::requestedVectors.load() > 0 ? fast::requestedVectors.load()
                      : threads == 1                    ? 2
                                                        : 1;
  const int lanes = vectorLanes * vectors;
  // A thread waits until its predecessor has published up to LeadSteps more than itself; with
  // at most kPeriod / LeadSteps threads those leads fit in one pass, so that the first thread's
  // next pass never waits on a thread that waits on it.
  const std::int64_t passes = (std::int64_t{sweepsPerBatch} + lanes - 1) / lanes;
  const int pipelineCap = fast::kPeriod / fast::LeadSteps(lanes);
  threads = std::min<std::int64_t>(
      {threads, passes, std::int64_t{pipelineCap}, std::int64_t{fast::kMaxThreads}});
  fast::TFastRun run(tank, lanes, static_cast<int>(threads));
  fast::threadsUsed.store(run.Threads());
  for (int batch = 1; batch <= batches; ++batch) {
    run.RunBatch(sweepsPerBatch);
    if (batchDone) batchDone(batch);
  }
}

}  // namespace tank
