// The fast relaxation kernel, behind Relax(…, TKernel::Fast). It produces exactly the grid of
// RelaxPlain for every field, pair of conductivities, number of sweeps, batch size and thread
// count, faults included.
//
// How: the SIMD lanes each carry a different sweep two rows behind the previous one, so that
// every cell still reads its neighbours as the in-place sweep does (relax_fast_pipeline.h gives
// the argument); several threads each carry a group of sweeps, trailing each other row by row.
// The SIMD code is chosen at run time for the machine (SSSE3, SSE4 or AVX2); without any of them,
// or when the conductivities are such that the interface rule could fault, the plain kernel runs
// the whole call, so that a fault leaves exactly the plain kernel's state and message.
// Nothing is allocated per sweep; the threads live for one call and are at most the machine's
// CPUs (and 8), fewer on a busy machine. batchDone runs on the calling thread with Vana holding
// that batch's result.
#pragma once

#include <cstdint>

#include "relax.h"

namespace tank {

// The plain kernel, batch by batch.
void RelaxPlain(TTank& tank, std::int32_t sweepsPerBatch, int batches, const TBatchDone& batchDone);

void RelaxFast(TTank& tank, std::int32_t sweepsPerBatch, int batches, const TBatchDone& batchDone);

// Threads for the fast kernel, for tests and benchmarks: 0 (the default) lets a call use the
// CPUs available to the process that other work leaves idle, at most 8, and only as many as its
// batches are long enough for (batches of a few hundred sweeps and more); another count is used
// as given. A call
// never uses more threads than it has passes of sweeps per batch, nor more than fit in a pass.
void SetFastThreads(int count);

// The threads that a call with long batches would use now.
int FastThreads();

// The threads that the latest fast call used (0 when the plain kernel ran it), for benchmarks.
int FastThreadsUsed();

}  // namespace tank
