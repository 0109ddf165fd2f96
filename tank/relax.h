// The relaxation sweeps: Gauss–Seidel averaging of the grid in place.
//
// One sweep updates the free cells in this order: rows 1..99, then the interface row 100, then
// rows 101..199, each row X = 1..199. A cell of the two layers gets the sum of its four
// neighbours (32-bit) divided by 4, truncating toward zero; a cell of the interface row gets
// Round((V(X,101) × Sigma[2] + V(X,99) × Sigma[1]) / (Sigma[1] + Sigma[2])) in extended
// precision, ties to even. Fixed cells are never written. The only faults come from the interface
// rule (interface_rule.h names them: Sigma[1] + Sigma[2] = 0 gives a division by zero, or an
// invalid operation when the weighted sum is 0 as well; a huge conductivity an overflow); a fault
// is thrown before that cell is written, the rest of the row and the sweep not done. Potentials are meant to stay within ±536 870 911 µV, where the four-term sum
// cannot leave 32 bits; beyond that the sum wraps.
#pragma once

#include <cstdint>
#include <functional>

#include "tank_state.h"

namespace tank {

enum class TKernel {
  Plain,  // the literal in-place sweep over Vana[X][Y]
  Fast,   // the fast kernel; identical grids for every input
};

// Called after each finished batch with its number, 1..batches.
using TBatchDone = std::function<void(int batch)>;

// One sweep, exactly as the rule reads.
void SweepPlain(TTank& tank);

// True when no sweep can fault for these conductivities, whatever the grid holds: the interface
// rule's products, sum, quotient and rounding all stay in range.
bool SweepsCannotFault(const TTank& tank);

// `batches` batches of `sweepsPerBatch` sweeps each (none when it is 0 or negative), calling
// batchDone after each batch. The result is the same for every kernel.
void Relax(TTank& tank, std::int32_t sweepsPerBatch, int batches, const TBatchDone& batchDone,
           TKernel kernel = TKernel::Fast);

}  // namespace tank
