// The two forms of the extended type under arbitrary bytes: each 8 bytes choose an operation,
// then its operands (edge values, numbers built for every rounding case, any 80-bit pattern);
// the hardware's long double and the software form must give identical bits and flags.
#include <string>

#include "differential.h"
#include "fuzz_targets.h"
#include "hard.h"
#include "operands.h"

namespace fuzz {

void ExtendedTarget(const std::uint8_t* data, std::size_t size) {
#if QUELLOR_HAS_X87_LONG_DOUBLE
  extended::test::TOperandSource source(data, size);
  while (!source.Exhausted()) {
    const extended::test::TOp op = source.Op();
    const std::string difference = extended::test::Differ(op, source.For(op));
    if (!difference.empty()) {
      Check(false, ("the two extended forms differ: " + difference).c_str());
    }
  }
#else
  (void)data;
  (void)size;
#endif
}

}  // namespace fuzz
