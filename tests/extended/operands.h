// Operands for the differential comparison of the two forms: the edge values of the format and
// numbers drawn so that every rounding case comes up often (exact results, halfway cases, carries
// out of the significand, gradual underflow, overflow, the integer-conversion boundaries).
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "bits.h"
#include "differential.h"

namespace extended::test {

// Zeros of both signs, the smallest denormal and the largest, the smallest and largest normal,
// 1, the infinities, quiet and signalling NaNs (with payloads), the real indefinite, the
// integer-conversion boundaries ±2^31, ±2^63 and their neighbours, halves, pseudo-denormals,
// unnormals, pseudo-infinities and pseudo-NaNs.
const std::vector<TBits>& EdgeValues();

// Draws operands from 64 random bits at a time (a mix of edge values, numbers with few
// significant bits, numbers near each other, any exponent, any 80-bit pattern).
class TOperandSource {
 public:
  explicit TOperandSource(std::uint64_t seed) : random_(seed) {}
  // From fuzzer bytes instead: each draw takes 8 of them.
  TOperandSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  TBits Number();
  // A second operand near the first (the same exponent or close, for cancellation and ties).
  TBits Near(TBits a);
  std::int64_t Integer();
  TOperands For(TOp op);
  // An operation chosen by the next draw.
  TOp Op();
  // The fuzzer's bytes are used up (never for a random source).
  bool Exhausted() const { return data_ != nullptr && pos_ >= size_; }

 private:
  std::uint64_t Draw();

  std::mt19937_64 random_;
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
};

}  // namespace extended::test
