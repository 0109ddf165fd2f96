// The relaxation sweeps: Gauss–Seidel averaging of the grid in place.
//
// One sweep updates the free cells in this order: rows 1..99, then the interface row 100, then
// rows 101..199, each row X = 1..199. A cell of the two layers gets the sum of its four
// neighbours (32-bit) divided by 4, truncating toward zero; a cell of the interface row gets
// Round((V(X,101) × Sigma[2] + V(X,99) × Sigma[1]) / (Sigma[1] + Sigma[2])) in extended
// precision, ties to even. Fixed cells are never written. The only faults come from the interface
// rule (interface_rule.h names them: Sigma[1] + Sigma[2] = 0 gives a division by zero, or an
// invalid operation when the weighted sum is 0 as well; a huge conductivity an overflow); a fault
// is thrown before that cell is written, the rest of the row and the sweep not done. Potentials
// are meant to stay within ±536 870 911 µV, where the four-term sum cannot leave 32 bits; beyond
// that the sum wraps.
#pragma once

#include <cstdint>
#include <functional>

#include "fast/fast_relax.h"
#include "tank_state.h"

namespace tank {

enum class TKernel {
  Plain,  // the literal in-place sweep over Vana[X][Y]
  Fast,   // the fast kernel (fast/fast_relax.h) where it covers the tank; identical grids
};

// Which kernel, and what the fast one is given (threads, vectors, SIMD target; all its own
// choice by default). A kernel alone converts to settings.
struct TRelaxSettings {
  TKernel kernel = TKernel::Fast;
  fast::TSettings fast{};

  TRelaxSettings() = default;
  // cppcheck-suppress noExplicitConstructor
  TRelaxSettings(TKernel k) : kernel(k) {}  // NOLINT(google-explicit-constructor)
  TRelaxSettings(TKernel k, const fast::TSettings& f) : kernel(k), fast(f) {}
};

// What a Relax call ran: the kernel, and the fast kernel's report (all 0 when the plain one ran).
struct TRelaxReport {
  TKernel kernel = TKernel::Plain;
  fast::TReport fast{};
};

// Called after each finished batch with its number, 1..batches.
using TBatchDone = fast::TBatchDone;

// One sweep, exactly as the rule reads.
void SweepPlain(TTank& tank);

// True when no sweep can fault for these conductivities, whatever the grid holds
// (InterfaceCannotFault in interface_rule.h).
bool SweepsCannotFault(const TTank& tank);

// `batches` batches of `sweepsPerBatch` sweeps each (none when it is 0 or negative), calling
// batchDone after each batch. The result is the same for every kernel and every setting. The
// fast kernel runs where settings ask for it and it covers the tank; the plain one otherwise,
// and wherever a sweep could fault, so that a fault leaves exactly the plain kernel's state.
TRelaxReport Relax(TTank& tank, std::int32_t sweepsPerBatch, int batches,
                   const TBatchDone& batchDone, const TRelaxSettings& settings = {});

}  // namespace tank
