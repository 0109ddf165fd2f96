#include "run.h"

#include <algorithm>

#include "fault.h"
#include "largest_change.h"
#include "picture.h"

namespace tank {
namespace {

constexpr int kBatches = 10;

void CopyInteriorToRef(TTank& tank) {
  for (int X = 1; X < kGridLast; ++X) {
    for (int Y = 1; Y < kGridLast; ++Y) tank.VanaRef[X][Y].Value = tank.Vana[X][Y].Value;
  }
}

void MarkProbes(const TTank& tank, TSurface& surface) {
  for (int p = TProbes::kFirst; p <= TProbes::kLast; ++p) {
    const std::int32_t X = ToCell(tank.Probe[p].x, tank.TankSide);
    const std::int32_t Y = ToCell(tank.Probe[p].y, tank.TankSide);
    surface.SetPixel(X, Y, kWhite);  // off the surface: not drawn
  }
}

// False when marking the probes would fault (ToCell with this TankSide).
bool ProbeMarksCannotFault(const TTank& tank) {
  try {
    for (int p = TProbes::kFirst; p <= TProbes::kLast; ++p) {
      ToCell(tank.Probe[p].x, tank.TankSide);
      ToCell(tank.Probe[p].y, tank.TankSide);
    }
  } catch (const TFault&) {
    return false;
  }
  return true;
}

// About this many sweeps to a batch of unobserved runs: long enough for the fast kernel's threads
// and its pipeline to pay (a fraction of a second's work), short enough to show progress. In
// WebAssembly a tenth of it: the engines have no on-stack replacement for WebAssembly, so a call
// that loops long stays in the unoptimised code it was entered with, and only later calls run
// the optimised code; calls of a few thousand sweeps get there after the first.
#ifdef __EMSCRIPTEN__
constexpr std::int32_t kUnobservedBatchSweeps = 3000;
#else
constexpr std::int32_t kUnobservedBatchSweeps = 30000;
#endif

std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

std::int32_t RunRelaxation(TTank& tank, TSurface& surface, std::int32_t N,
                           const TProgress& progress, const TRelaxSettings& relax) {
  ClearFloatFlags();
  CopyInteriorToRef(tank);
  if (progress) CallOut(progress, 0);
  // The progress only shows how far the run is: the batches may run as one.
  TRelaxSettings batches = relax;
  batches.fast.progressOnly = true;
  Relax(tank, N / kBatches, kBatches, progress, batches);
  DrawGrid(surface, tank);
  tank.IterTotal = WrappingAdd(tank.IterTotal, N);
  const std::int32_t largest = LargestChangeSinceRef(tank);
  MarkProbes(tank, surface);
  return largest;
}

bool RunUnobserved(TTank& tank, std::int32_t N, std::int32_t runs,
                   const std::function<void(std::int32_t runsDone)>& runsDone,
                   const TRelaxSettings& relax) {
  const std::int32_t sweepsPerRun = (N / kBatches) * kBatches;
  if (runs <= 0 || !ProbeMarksCannotFault(tank)) return false;
  if (sweepsPerRun > 0 && !SweepsCannotFault(tank)) return false;
  const std::int32_t runsPerBatch =
      sweepsPerRun > 0 ? std::max<std::int32_t>(1, kUnobservedBatchSweeps / sweepsPerRun) : runs;
  std::int32_t done = 0;
  while (done < runs) {
    const std::int32_t batchRuns = std::min(runsPerBatch, runs - done);
    if (sweepsPerRun > 0) Relax(tank, sweepsPerRun * batchRuns, 1, nullptr, relax);
    for (std::int32_t run = 0; run < batchRuns; ++run)
      tank.IterTotal = WrappingAdd(tank.IterTotal, N);
    done += batchRuns;
    if (runsDone) CallOut(runsDone, done);
  }
  return true;
}

std::string IterCountText(std::int32_t iterTotal) {
  return "Poc.Iteraci = " + std::to_string(iterTotal);
}

std::string MaxDeltaText(std::int32_t maxDelta) {
  return "Max.Odchylka = " + std::to_string(maxDelta);
}

}  // namespace tank
