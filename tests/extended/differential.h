// One operation of the extended type run in both forms, the hardware's long double (Hard) and
// the software one (Soft), on the same operands: the bits of the results and the flags raised
// must be identical. The differential tests, the fuzz target and the long soak run share it.
#pragma once

#include <cstdint>
#include <string>

#include "bits.h"

namespace extended::test {

enum class TOp : std::uint8_t {
  Add,
  Subtract,
  Multiply,
  Divide,
  Equal,
  NotEqual,
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  Negate,
  Fabs,
  RoundToInt64,
  RoundToInt32,
  FromInt64,
  FromInt32,
  Ldexp,
  Sin,
  Cos,
  InterfaceMean,
  Count
};
const char* OpName(TOp op);

struct TOperands {
  TBits a;
  TBits b;
  TBits c;             // the third number of InterfaceMean (sigmaSum)
  std::int64_t n = 0;  // the integer of FromInt64/FromInt32/Ldexp, the neighbours of
  std::int64_t m = 0;  // InterfaceMean (n above, m below)
};

// What one form gave: the result's bits (a comparison's truth in significand), and its flags.
struct TOutcome {
  TBits bits;
  unsigned flags = 0;
  friend bool operator==(const TOutcome&, const TOutcome&) = default;
};

// RunHard exists where long double is the x87 format (QUELLOR_HAS_X87_LONG_DOUBLE).
TOutcome RunHard(TOp op, const TOperands& x);
TOutcome RunSoft(TOp op, const TOperands& x);

// Empty when both forms agree, else a line that shows the operands and both outcomes.
std::string Differ(TOp op, const TOperands& x);

std::string Show(TBits bits);

}  // namespace extended::test
