#include "relax_fast.h"

namespace tank {

void RelaxFast(TTank& tank, std::int32_t sweepsPerBatch, int batches, const TBatchDone& batchDone) {
  RelaxPlain(tank, sweepsPerBatch, batches, batchDone);
}

}  // namespace tank
