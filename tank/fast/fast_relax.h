// The fast relaxation kernel: exactly the grid of the plain in-place sweep (relax.h), far sooner.
//
// Covers(tank) says whether it can take a tank: a SIMD target runs on this machine and no sweep
// can fault for the tank's conductivities (interface_rule.h); Relax in relax.h asks, and runs the
// plain kernel otherwise. For a covered tank Run gives the plain kernel's grid after every batch,
// for every field, sweep count, batch size, target, vector count and thread count.
//
// How: the SIMD lanes each carry a different sweep two rows behind the previous one, so that
// every cell still reads its neighbours as the in-place sweep does (pipeline.h gives the
// argument); several threads each carry a group of sweeps, trailing each other row by row. A
// sweep that changes no cell is a fixed point of every later sweep, so once one is seen the rest
// of the call's sweeps are skipped: the grid is the same, and every batch is still reported.
// Likewise a field equal to the field of d ≤ 128 sweeps before (found by fingerprints in windows
// of sweeps, confirmed on the whole grid) repeats with period d: of the m sweeps that remain in a
// batch only m mod d are run, with the same grid after every batch.
//
// Stateless: everything a call uses comes in with its settings and goes when it returns; the
// target is chosen once per call. Nothing is allocated per sweep; the threads live for one call.
// batchDone runs on the calling thread with Vana holding that batch's result (with progressOnly,
// inside the run, Vana at the call's end only).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tank_state.h"

namespace tank::fast {

// What a caller asks of the kernel. 0 in any field: the kernel chooses.
struct TSettings {
  // Threads: a count is used as given, but never more than a batch has passes of sweeps (nor more
  // than the pipeline and kMaxThreads allow). 0: as many as the batches are long enough for (a
  // few hundred sweeps a batch and more), at most threadBudget.
  int threads = 0;
  // With threads 0, the most threads the kernel may use: the CPUs the caller leaves it (the front
  // ends' policy; the core never looks at the machine's load). 0 counts as 1.
  int threadBudget = 1;
  // Hardware vectors that one pipeline carries side by side, 1 to kMaxVectors. 0: as many as
  // serve the batch's length and the threads best (fewer where more threads fit that way).
  int vectors = 0;
  // A Highway target bit (HWY_AVX2, ...) among Targets(). 0: the best of them.
  std::int64_t target = 0;
  // True when batchDone only reports how far the call is and does not look at Vana: the
  // batches then run as one, through the pipeline without its fill and drain between them, and
  // batchDone(b) comes from inside that run once the first b batches' sweeps are done.
  bool progressOnly = false;
  // The call's sweeps before its first look for a cycle (256 to 2^56; later looks at twice as
  // many, up to every 16 times as many). 0: 1024; negative: no look.
  std::int64_t cycleLook = 0;
};

// What a call did.
struct TReport {
  int threads = 0;          // threads used: 0 when no sweep ran
  std::int64_t target = 0;  // the Highway target that ran the sweeps; 0 when none did
  int lanes = 0;            // the pipeline's lanes (vectors × the target's); 0 when no sweep ran
  std::int64_t sweeps = 0;  // sweeps computed: fewer than asked once the field was settled
  std::int64_t period = 0;  // the period of the cycle the field was found in; 0: none
};

// Called after each finished batch with its number, 1..batches.
using TBatchDone = std::function<void(int batch)>;

constexpr int kMaxThreads = 8;
// In WebAssembly at most two: each vector count is one more copy of the kernel in the page's
// module, and in Node three or four gave no gain that the noise would show (0.95 and 0.98 of
// two's time for the default job).
#ifdef __EMSCRIPTEN__
constexpr int kMaxVectors = 2;
#else
constexpr int kMaxVectors = 4;
#endif

// True when Run gives the plain kernel's result for this tank.
bool Covers(const TTank& tank);

// `batches` batches of `sweepsPerBatch` sweeps (none when it is 0 or negative). The tank must be
// covered.
TReport Run(TTank& tank, std::int32_t sweepsPerBatch, int batches, const TBatchDone& batchDone,
            const TSettings& settings);

// The SIMD targets that this build has and this machine runs, best first (empty: none, and
// Covers is false for every tank); and a target's name ("AVX2").
std::vector<std::int64_t> Targets();
const char* TargetName(std::int64_t target);

// A target as the command line names it: its name in lower case ("avx2", "sse4", "emu128"); and
// the target among Targets() of that name, 0 when this build or machine runs none of it.
std::string TargetOptionName(std::int64_t target);
std::int64_t TargetOfOptionName(std::string_view name);

}  // namespace tank::fast
