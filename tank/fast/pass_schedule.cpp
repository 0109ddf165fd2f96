/*
 * Defines the read-only zero row that the threads share.
 */
#include "pass_schedule.h"

namespace tank::fast {

// Const alone would be file-local; the header's extern exports it.
alignas(64) const std::int32_t kZeroRow[kGridSize] = {};

}  // namespace tank::fast
