// The fast relaxation kernel, behind Relax(…, TKernel::Fast). It produces exactly the grid of
// RelaxPlain for every field, pair of conductivities and number of sweeps, faults included.
#pragma once

#include <cstdint>

#include "relax.h"

namespace tank {

// The interface rule for one cell, checked for faults step by step (the plain kernel's).
std::int32_t InterfaceValue(std::int32_t above, std::int32_t below, long double sigma1,
                            long double sigma2);

// The plain kernel, batch by batch.
void RelaxPlain(TTank& tank, std::int32_t sweepsPerBatch, int batches, const TBatchDone& batchDone);

void RelaxFast(TTank& tank, std::int32_t sweepsPerBatch, int batches, const TBatchDone& batchDone);

}  // namespace tank
