#include "fast_relax.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "interface_rule.h"
#include "pipeline.h"

namespace tank::fast {
namespace {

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

// Everything one fast call needs, allocated once: the pipeline's tables, each thread's rows,
// and the worker threads (the calling thread is thread 0).
class TFastRun {
 public:
  TFastRun(TTank& tank, std::int64_t target, int lanes, int threads) : lanes_(lanes) {
    std::fegetenv(&environment_);
    plan_.target = target;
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

  // One batch of `sweeps` sweeps, looking for a cycle in `windows` (the call having run
  // `before` sweeps); returns when Vana holds its result, with the sweeps computed and why the
  // batch ended early: a sweep changed nothing (the field is settled: every later sweep is the
  // same), or a sweep's fingerprint matched the one of `period` sweeps before (a candidate).
  struct TBatchRun {
    std::int64_t sweeps = 0;
    bool settled = false;
    std::int64_t period = 0;
  };
  // passDone: called on this thread as each pass is done (TBatchPlan::passDone); may be null.
  TBatchRun RunBatch(std::int64_t sweeps, const TCycleWindows& windows = {},
                     std::int64_t before = 0,
                     const std::function<void(std::int64_t pass)>* passDone = nullptr) {
    if (stale_) ReloadFinalRows();
    batch_.sweeps = sweeps;
    batch_.passes = (sweeps + lanes_ - 1) / lanes_;
    batch_.threads = threads_;
    batch_.progress = progress_.get();
    batch_.gate = &gate_;
    batch_.cycle = &cycle_;
    batch_.passDone = passDone;
    cycle_.Reset(windows, before);
    gate_.Reset();
    for (int j = 0; j < threads_; ++j) {
      progress_[j].steps.store(kProgressAtStart, std::memory_order_relaxed);
    }
    done_.store(0, std::memory_order_relaxed);
    round_.fetch_add(1, std::memory_order_release);
    round_.notify_all();
    RunThread(0);
    const auto workers = static_cast<std::uint32_t>(threads_ - 1);
    AwaitAtomic(done_, [workers](std::uint32_t done) { return done == workers; });
    const std::int64_t passesRun = gate_.PassesAdmitted();
    if (!gate_.Stopped()) return {sweeps, false, 0};
    if (passesRun < batch_.passes) {
      CopyRowsToVana(plan_.rows);
      stale_ = true;
    }
    const std::int64_t period = cycle_.period.load(std::memory_order_acquire);
    return {std::min(sweeps, passesRun * lanes_), period == 0, period};
  }

  // Vana was written outside this run's batches: the next batch reads it anew.
  void VanaChanged() { stale_ = true; }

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
  // A batch cut short by a settled field ends in the row-major copy instead: the calling thread
  // moves that into Vana once all threads are done.
  void RunThread(int j) {
    RunPipelineThread(plan_, batch_, j, rows_[static_cast<std::size_t>(j)]);
    if (threads_ == 1 || (batch_.passes - 1) % threads_ != j) return;
    if (gate_.PassesAdmitted() < batch_.passes) return;
    CopyRowsToVana(plan_.finalRows);
  }

  // With several threads the first pass reads the final copy, which a batch that ended early or
  // a change from outside has left behind Vana.
  void ReloadFinalRows() {
    stale_ = false;
    if (!final_rows_) return;
    const auto& V = plan_.tank->Vana;
    for (int y = 0; y < kGridSize; ++y) {
      for (int x = 0; x < kGridSize; ++x) final_rows_[y * kRowStride + x] = V[x][y].Value;
    }
  }

  void CopyRowsToVana(const std::int32_t* rows) {
    auto& V = plan_.tank->Vana;
    for (int y = 1; y < kGridLast; ++y) {
      const std::int32_t* row = rows + y * kRowStride;
      for (int x = 1; x < kGridLast; ++x) V[x][y].Value = row[x];
    }
  }

  void BuildTables(TTank& tank, int threads) {
    const auto& V = tank.Vana;
    const int L = lanes_;
    plan_.lanes = L;
    plan_.tank = &tank;
    plan_.interfaceRule =
        TInterfaceRow(tank.Sigma[1], tank.Sigma[2], tank.Sigma[1] + tank.Sigma[2]);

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

    // Lane rows 2k apart modulo 201: rows 0 and 200 are 100 lanes apart, so with fewer lanes at
    // most one of them and the interface row share a step.
    static_assert(kMaxVectors * 16 < 100, "more lanes on the walls and interface row at a step");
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

    // Per step, the lanes on a layer row (whose change the vector code counts).
    layer_lanes_ = AllocateZeroed<std::int32_t>(kPeriod * L);
    for (int v = 0; v < kPeriod; ++v) {
      for (int k = 0; k < L; ++k) layer_lanes_[v * L + k] = layerRow(wrap(v - 2 * k)) ? -1 : 0;
    }
    plan_.layerLanes = layer_lanes_.get();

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
  TAligned<std::int32_t> layer_lanes_;
  TAligned<std::int32_t> edges_;
  TAligned<std::uint8_t> interface_free_;
  std::vector<TAligned<std::int32_t>> blocks_;
  std::vector<TLaneRows> rows_;
  std::unique_ptr<TProgress[]> progress_;
  TPassGate gate_;
  TCycleLook cycle_;
  bool stale_ = false;  // the final copy is behind Vana
  std::atomic<std::uint32_t> round_{0};
  std::atomic<std::uint32_t> done_{0};  // workers done with the batch
  std::atomic<bool> stop_{false};
  std::vector<std::thread> workers_;
};

}  // namespace

bool Covers(const TTank& tank) {
  return !Targets().empty() && InterfaceCannotFault(tank.Sigma[1], tank.Sigma[2]);
}

namespace {

// What one call runs: the target (read once), the pipeline's lanes and the threads.
struct TMachine {
  std::int64_t target = 0;
  int lanes = 0;
  int threads = 1;
};

// The relative cost of one pipeline step of 1 to 4 vectors, in twentieths of a step of one: more
// vectors keep more independent chains going for about the same wait on each, until the core's
// vector units are full. Measured on one thread (bench/README.md): vectors of 4 or 8 lanes, and of
// 16 (AVX-512, whose vectors take twice the units).
constexpr int kStepCost[2][4] = {{20, 24, 32, 40}, {20, 27, 42, 54}};

// The cost of a batch of `sweeps` on `threads` pipelines of `vectors` vectors of `vectorLanes`:
// the steps of each thread's share, the pipeline's fill and drain (2 (L − 1) steps), the threads'
// stagger (LeadSteps each), times the cost of a step.
std::int64_t BatchCost(std::int64_t sweeps, int vectorLanes, int vectors, int threads) {
  const int lanes = vectorLanes * vectors;
  const std::int64_t passes = (sweeps + lanes - 1) / lanes;
  const std::int64_t threadPasses = (passes + threads - 1) / threads;
  const std::int64_t steps =
      threadPasses * kPeriod + 2 * (lanes - 1) + std::int64_t{threads - 1} * LeadSteps(lanes);
  return steps * kStepCost[vectorLanes >= 16 ? 1 : 0][vectors - 1];
}

// The threads a pipeline of `lanes` runs on for a batch of `sweeps`, `wanted` at most. A thread
// waits until its predecessor has published up to LeadSteps more than itself; with at most
// kPeriod / LeadSteps threads those leads fit in one pass, so that the first thread's next pass
// never waits on a thread that waits on it.
int ThreadsFor(std::int64_t sweeps, int lanes, std::int64_t wanted) {
  const std::int64_t passes = (sweeps + lanes - 1) / lanes;
  const int pipelineCap = kPeriod / LeadSteps(lanes);
  return static_cast<int>(
      std::min<std::int64_t>({wanted, passes, std::int64_t{pipelineCap}, kMaxThreads}));
}

// Threads hand rows to each other once per step and meet at every batch's end; that pays only
// for batches of many passes. The vectors, where the caller leaves them to the kernel, are those of
// the least BatchCost: the lanes follow the batch's length (a batch of 30 sweeps fills one pass of
// 32 lanes, not two of 16), and fewer vectors where more threads fit that way.
TMachine ChooseMachine(std::int64_t sweeps, const TSettings& settings) {
  TMachine machine;
  const std::vector<std::int64_t> targets = Targets();
  const bool runs = std::find(targets.begin(), targets.end(), settings.target) != targets.end();
  machine.target = runs ? settings.target : targets.front();
  const auto vectorLanes = static_cast<int>(PipelineLanes(machine.target));
  const std::int64_t narrowPasses = (sweeps + vectorLanes - 1) / vectorLanes;
  const std::int64_t worthIt = narrowPasses / kPassesPerThread;
  std::int64_t wanted = 1;
  if (settings.threads > 0) {
    wanted = settings.threads;
  } else if (worthIt > 1) {
    wanted = std::min<std::int64_t>(std::max(1, settings.threadBudget), worthIt);
  }
  int vectors = std::clamp(settings.vectors, 1, kMaxVectors);
  if (settings.vectors <= 0) {
    std::int64_t best = -1;
    for (int v = 1; v <= kMaxVectors; ++v) {
      const int threads = ThreadsFor(sweeps, vectorLanes * v, wanted);
      const std::int64_t cost = BatchCost(sweeps, vectorLanes, v, threads);
      if (best < 0 || cost < best) {
        best = cost;
        vectors = v;
      }
    }
  }
  machine.lanes = vectorLanes * vectors;
  machine.threads = ThreadsFor(sweeps, machine.lanes, wanted);
  return machine;
}

}  // namespace

namespace {

// The windows of a call's look for a cycle (cycle_look.h): the first after kCycleLookFirst sweeps
// of the call, then at twice as many sweeps, and so on up to one every kCycleLookGrowth times the
// first. A window costs about one pass of extra work.
constexpr std::int64_t kCycleLookFirst = 1024;
constexpr std::int64_t kCycleLookGrowth = 16;

TCycleWindows CycleWindows(const TSettings& settings) {
  if (settings.cycleLook < 0) return {};
  // At most 2^56, so that the most (16 times as many) stays far inside 64 bits.
  constexpr std::int64_t kLatest = std::int64_t{1} << 56;
  const std::int64_t first =
      settings.cycleLook == 0
          ? kCycleLookFirst
          : std::clamp<std::int64_t>(settings.cycleLook, 2 * kCycleSpan, kLatest);
  return {first, first * kCycleLookGrowth};
}

std::vector<std::int32_t> GridValues(const TTank& tank) {
  std::vector<std::int32_t> values;
  values.reserve(static_cast<std::size_t>(kGridSize) * kGridSize);
  for (int x = 0; x < kGridSize; ++x) {
    for (int y = 0; y < kGridSize; ++y) values.push_back(tank.Vana[x][y].Value);
  }
  return values;
}

void PutGridValues(TTank& tank, const std::vector<std::int32_t>& values) {
  std::size_t i = 0;
  for (int x = 0; x < kGridSize; ++x) {
    for (int y = 0; y < kGridSize; ++y) tank.Vana[x][y].Value = values[i++];
  }
}

// One call's sweeps, batch by batch, with both early stops: a settled field skips every later
// sweep; a field that is confirmed to repeat with period d after n sweeps runs, of the m sweeps
// that remain, only m mod d: every later field is one of the cycle's.
class TCallRun {
 public:
  TCallRun(TTank& tank, const TMachine& machine, const TSettings& settings, TReport& report)
      : tank_(tank),
        machine_(machine),
        main_(tank, machine.target, machine.lanes, machine.threads),
        windows_(CycleWindows(settings)),
        report_(report) {
    report.threads = main_.Threads();
    report.target = machine.target;
    report.lanes = machine.lanes;
  }

  // batchDone(b) as soon as the call's first b · every sweeps are done, b = 1..count, from inside
  // the runs; FinishMarks() gives those that are left once the sweeps are (a field that settled
  // or cycles skips sweeps).
  void Mark(std::int64_t every, int count, const TBatchDone& batchDone) {
    marks_ = {every, count, 0, &batchDone};
  }
  void FinishMarks() { Reach(std::numeric_limits<std::int64_t>::max()); }

  // One batch of `sweeps`, with `later` sweeps of the call after it.
  void RunBatch(std::int64_t sweeps, std::int64_t later) {
    if (settled_) {
      // Once a sweep has changed nothing, every later one leaves Vana as it is.
    } else if (period_ > 0) {
      RunAlone(sweeps % period_);
    } else {
      RunLooking(sweeps, later);
    }
    done_ += sweeps;
  }

 private:
  void RunLooking(std::int64_t sweeps, std::int64_t later) {
    std::int64_t left = sweeps;
    while (left > 0) {
      const TCycleWindows windows = looking_ ? windows_ : TCycleWindows{};
      const std::int64_t before = done_ + sweeps - left;
      const std::int64_t lanes = machine_.lanes;
      // Inside the pipeline nothing may throw: the other threads wait on this one. What
      // batchDone throws comes out once the run is over.
      const std::function<void(std::int64_t)> passDone = [this, before, left,
                                                          lanes](std::int64_t pass) {
        if (thrown_) return;
        try {
          Reach(before + std::min(left, (pass + 1) * lanes));
        } catch (...) {
          thrown_ = std::current_exception();
        }
      };
      const TFastRun::TBatchRun ran =
          main_.RunBatch(left, windows, before, marks_.done != nullptr ? &passDone : nullptr);
      if (thrown_) std::rethrow_exception(thrown_);
      report_.sweeps += ran.sweeps;
      left -= ran.sweeps;
      if (ran.settled) {
        settled_ = true;
        return;
      }
      if (ran.period == 0) return;
      // A candidate: confirmed on the whole grid, where the sweeps it could skip outweigh the
      // sweeps of the confirmation.
      if (left + later <= 2 * ran.period) {
        looking_ = false;
        continue;
      }
      const std::vector<std::int32_t> start = GridValues(tank_);
      RunAlone(ran.period);
      if (GridValues(tank_) == start) {
        period_ = ran.period;
        report_.period = period_;
        RunAlone(left % period_);
        return;
      }
      // Fingerprints alike, fields not: back to the grid of the cut, and no more looking.
      PutGridValues(tank_, start);
      main_.VanaChanged();
      looking_ = false;
    }
  }

  // A few sweeps on one thread of one vector, Vana to Vana.
  void RunAlone(std::int64_t sweeps) {
    if (sweeps <= 0) return;
    if (!alone_) {
      const auto lanes = static_cast<int>(PipelineLanes(machine_.target));
      alone_ = std::make_unique<TFastRun>(tank_, machine_.target, lanes, 1);
    }
    report_.sweeps += alone_->RunBatch(sweeps).sweeps;
    main_.VanaChanged();
  }

  // The marks up to the call's first `sweeps` sweeps.
  void Reach(std::int64_t sweeps) {
    while (marks_.given < marks_.count && sweeps / marks_.every > marks_.given) {
      (*marks_.done)(++marks_.given);
    }
  }

  struct TMarks {
    std::int64_t every = 1;
    int count = 0;
    int given = 0;
    const TBatchDone* done = nullptr;
  };

  TTank& tank_;
  TMachine machine_;
  TFastRun main_;
  TMarks marks_;
  std::exception_ptr thrown_;
  std::unique_ptr<TFastRun> alone_;
  TCycleWindows windows_;
  TReport& report_;
  std::int64_t done_ = 0;  // the call's sweeps so far, as the plain kernel counts them
  bool settled_ = false;
  bool looking_ = true;      // false after a candidate that was not confirmed
  std::int64_t period_ = 0;  // the confirmed period
};

}  // namespace

TReport Run(TTank& tank, std::int32_t sweepsPerBatch, int batches, const TBatchDone& batchDone,
            const TSettings& settings) {
  TReport report;
  if (sweepsPerBatch <= 0 || batches <= 0) {
    for (int batch = 1; batch <= batches; ++batch) {
      if (batchDone) batchDone(batch);
    }
    return report;
  }
  if (settings.progressOnly && batches > 1) {
    // One batch of them all: the pipeline runs through, and the batches' ends are marked inside.
    const std::int64_t sweeps = std::int64_t{sweepsPerBatch} * batches;
    TCallRun call(tank, ChooseMachine(sweeps, settings), settings, report);
    if (batchDone) call.Mark(sweepsPerBatch, batches, batchDone);
    call.RunBatch(sweeps, 0);
    call.FinishMarks();
    return report;
  }
  TCallRun call(tank, ChooseMachine(sweepsPerBatch, settings), settings, report);
  for (int batch = 1; batch <= batches; ++batch) {
    call.RunBatch(sweepsPerBatch, std::int64_t{sweepsPerBatch} * (batches - batch));
    if (batchDone) batchDone(batch);
  }
  return report;
}

}  // namespace tank::fast
