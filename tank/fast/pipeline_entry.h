// The pipeline's entry points of one SIMD target, declared in its Highway namespace
// (tank::fast::N_AVX2, ...). No include guard: Highway's foreach_target.h includes this file
// once per target, and each of pipeline_simd.cpp (which defines them) and pipeline_dispatch.cpp
// (which calls them) includes it once more for the static target.

#include <cstddef>

#include "hwy/highway.h"
#include "pipeline.h"

HWY_BEFORE_NAMESPACE();
namespace tank::fast {
namespace HWY_NAMESPACE {

// The int32 lanes of one vector of this target, 0 where the pipeline does not run on it.
std::size_t LanesImpl();

// Runs thread `thread`'s passes of the batch (RunPipelineThread).
void RunThreadImpl(const TGridPlan& grid, const TBatchPlan& batch, int thread,
                   const TLaneRows& rows);

}  // namespace HWY_NAMESPACE
}  // namespace tank::fast
HWY_AFTER_NAMESPACE();
