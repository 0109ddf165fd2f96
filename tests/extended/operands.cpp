/*
 * Supplies test numbers in two ways: a fixed list of edge values, built once, and a source that
 * turns a stream of 64-bit words into operands. The words come from a seeded generator or from a
 * caller's bytes, and everything drawn is decoded from them, so the same seed or bytes give the
 * same operands. For builds a complete set from the simpler draws and then reshapes it for the
 * interface mean. Changing the order or number of draws, or the length of the edge list, changes
 * what an existing seed or byte sequence produces.
 */
#include "operands.h"

#include <cstring>

#include "soft_arith.h"

namespace extended::test {
namespace {

// The stored leading bit of the significand; a normal number must have it set.
constexpr std::uint64_t kTop = 0x8000000000000000ULL;

TBits Make(bool negative, unsigned biased, std::uint64_t m) {
  return {m, static_cast<std::uint16_t>((negative ? 0x8000U : 0U) | biased)};
}

// 2^k as bits, k a normal exponent.
TBits Power(int k, bool negative = false) {
  return Make(negative, static_cast<unsigned>(k + kExponentBias), kTop);
}

}  // namespace

const std::vector<TBits>& EdgeValues() {
  // Built on the first call and kept for the whole run, so callers may hold the reference. Callers
  // also pick entries by index, so a new value is best appended with that in mind.
  static const std::vector<TBits> values = [] {
    std::vector<TBits> v;
    for (bool negative : {false, true}) {
      v.push_back(Make(negative, 0, 0));         // zero
      v.push_back(Make(negative, 0, 1));         // smallest denormal
      v.push_back(Make(negative, 0, kTop - 1));  // largest denormal
      v.push_back(Make(negative, 0, kTop));      // pseudo-denormal
      v.push_back(Make(negative, 0, ~0ULL));     // largest pseudo-denormal
      v.push_back(Make(negative, 1, kTop));      // smallest normal
      v.push_back(Make(negative, 1, kTop | 1));
      v.push_back(Make(negative, 0x7FFE, ~0ULL));  // largest finite
      v.push_back(Make(negative, 0x7FFE, kTop));
      v.push_back(Make(negative, kExponentBias, kTop));                       // 1
      v.push_back(Make(negative, kExponentBias - 1, kTop));                   // 1/2
      v.push_back(Make(negative, kExponentBias + 1, 0xC000000000000000ULL));  // 3
      v.push_back(Make(negative, kExponentBias, 0xC000000000000000ULL));      // 1.5
      v.push_back(Make(negative, kExponentBias + 1, 0xA000000000000000ULL));  // 2.5
      v.push_back(Make(negative, 0x7FFF, kTop));                              // infinity
      v.push_back(Make(negative, 0x7FFF, 0xC000000000000000ULL));  // quiet NaN (indefinite)
      v.push_back(Make(negative, 0x7FFF, 0xC000000000000001ULL));  // quiet NaN, payload
      v.push_back(Make(negative, 0x7FFF, 0x8000000000000001ULL));  // signalling NaN
      v.push_back(Make(negative, 0x7FFF, 0xBFFFFFFFFFFFFFFFULL));  // signalling, large payload
      v.push_back(Make(negative, 0x7FFF, 0));                      // pseudo-infinity
      v.push_back(Make(negative, 0x7FFF, 0x4000000000000000ULL));  // pseudo-NaN
      v.push_back(Make(negative, kExponentBias, 0x4000000000000000ULL));  // unnormal
      v.push_back(Make(negative, 5, 0));                                  // unnormal zero
      for (int k : {31, 32, 62, 63, 64}) {                                // integer boundaries
        // For each k: 2^k, the largest number below it and the smallest above it. At k = 31 these
        // are 2^31, 2^31 − 2^−33 and 2^31 + 2^−32.
        v.push_back(Power(k, negative));
        v.push_back(Make(negative, static_cast<unsigned>(k - 1 + kExponentBias), ~0ULL));
        v.push_back(Make(negative, static_cast<unsigned>(k + kExponentBias), kTop | 1));
      }
      // 2^31 − 1/2, 2^63 − 1/2 and 2^63 − 1 (exact), 2^31 − 1 + 1/2
      v.push_back(Make(negative, 30 + kExponentBias, 0xFFFFFFFF00000000ULL));
      v.push_back(Make(negative, 62 + kExponentBias, ~0ULL));
      v.push_back(Make(negative, 30 + kExponentBias, 0xFFFFFFFE00000000ULL | (1ULL << 32)));
      v.push_back(Power(-16382 - 63 + 1, negative));  // a denormal's halves
      v.push_back(Power(16383, negative));            // 2^16383
    }
    return v;
  }();
  return values;
}

std::uint64_t TOperandSource::Draw() {
  if (data_ == nullptr) return random_();
  std::uint64_t value = 0;
  // When fewer than eight bytes remain, the rest of the word stays zero; past the end each draw
  // gives 0, so decoding always finishes.
  const std::size_t n = pos_ < size_ ? std::min<std::size_t>(8, size_ - pos_) : 0;
  if (n != 0) std::memcpy(&value, data_ + pos_, n);
  // Advances by a full word even on a short read, which is what makes Exhausted true afterwards.
  pos_ += 8;
  return value;
}

// The first word is cut into fields: bits 0 to 3 choose the kind, bit 4 the sign, and higher bits
// the edge index or exponent. The second supplies the significand and is drawn even when the kind
// does not use it.
TBits TOperandSource::Number() {
  const std::uint64_t r = Draw();
  const unsigned kind = r & 15U;
  const bool negative = (r >> 4) & 1U;
  const std::uint64_t m = Draw();
  const auto exponentBits = static_cast<unsigned>(r >> 16);
  switch (kind) {
    case 0:
    case 1: {
      const std::vector<TBits>& edges = EdgeValues();
      return edges[(r >> 8) % edges.size()];
    }
    case 2:  // any 80-bit pattern
      return {m, static_cast<std::uint16_t>(r >> 48)};
    case 3:  // denormals and the bottom of the normal range
      // Exponent 0 takes a significand shifted right by 0 to 63, so denormals of every length
      // occur; exponents 1 and 2 get the leading bit and are normal.
      return Make(negative, exponentBits % 3,
                  exponentBits % 3 == 0 ? m >> (exponentBits % 64) : m | kTop);
    case 4:  // the top of the range
      return Make(negative, 0x7FFE - exponentBits % 40, m | kTop);
    case 5:
    case 6: {  // few significant bits: exact results and halfway cases
      // Keeps 1 to 40 leading bits, so the shift is 24 to 63 and never the undefined 64. Short
      // significands make exact sums and products, and ties, far likelier than 64 random bits
      // would.
      const unsigned bits = 1 + exponentBits % 40;
      const std::uint64_t shortM = (m >> (64 - bits)) << (64 - bits);
      return Make(negative, kExponentBias - 70 + (exponentBits >> 8) % 140, shortM | kTop);
    }
    case 7:  // around the integer-conversion boundaries
      return Make(negative, kExponentBias + 28 + exponentBits % 40, m | kTop);
    case 8:  // angles: a few turns, and huge ones
      return Make(negative, kExponentBias - 4 + exponentBits % 8, m | kTop);
    case 9:
      return Make(negative, 1 + exponentBits % 0x7FFE, m | kTop);
    default:  // ordinary magnitudes
      return Make(negative, kExponentBias - 64 + exponentBits % 128, m | kTop);
  }
}

TBits TOperandSource::Near(TBits a) {
  const std::uint64_t r = Draw();
  const unsigned biased = a.signExponent & kExponentMask;
  // Zeros, denormals, the top exponent, infinities and NaNs have no useful neighbourhood here, so
  // they get an unrelated number, as does a quarter of the other cases.
  if (biased == 0 || biased >= 0x7FFE || (r & 3U) == 0) return Number();
  const bool negative =
      ((r >> 2) & 1U) != 0 ? !(a.signExponent & 0x8000U) : (a.signExponent & 0x8000U) != 0;
  // Going beyond 64 places matters for sums: at 64 below, a power of two is worth half an ulp of a
  // power of two above it, and further down it acts as a mere remainder.
  const int shift = static_cast<int>((r >> 3) % 70);  // exponent 0..69 below a's
  const int target = static_cast<int>(biased) - shift;
  if (target <= 0) return Number();
  std::uint64_t m = a.significand;
  switch ((r >> 10) & 3U) {
    case 0:
      m ^= (r >> 16) & 0xFF;
      break;  // the last bits changed
    case 1:
      m = kTop | (r >> 12);
      break;  // a short tail
    case 2:
      m = kTop;
      break;  // a power of two
    default:
      m = Draw() | kTop;
      break;
  }
  // Setting the leading bit again also turns a significand taken from an unnormal into a valid
  // one.
  return Make(negative, static_cast<unsigned>(target), m | kTop);
}

std::int64_t TOperandSource::Integer() {
  const std::uint64_t r = Draw();
  const std::uint64_t v = Draw();
  switch (r & 7U) {
    case 0:
      return static_cast<std::int64_t>(v);
    case 1:
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    case 2:
      return static_cast<std::int64_t>(v % 33) - 16;
    case 3:
      return static_cast<std::int64_t>(static_cast<std::uint64_t>(INT64_MIN) + v % 8);
    case 4:
      return INT64_MAX - static_cast<std::int64_t>(v % 8);
    case 5:
      // From one end of the range to the other is about 32,829 doublings, so these steps can carry
      // even the smallest denormal to overflow.
      return static_cast<std::int64_t>(v % 70000) - 35000;  // ldexp steps
    default:
      return static_cast<std::int16_t>(v);
  }
}

TOp TOperandSource::Op() {
  return static_cast<TOp>(Draw() % static_cast<std::uint64_t>(TOp::Count));
}

// Half of the second operands lie near the first, for cancellation and ties. All fields are filled
// whether or not the operation reads them.
TOperands TOperandSource::For(TOp op) {
  TOperands x;
  x.a = Number();
  x.b = (Draw() & 1U) != 0 ? Near(x.a) : Number();
  x.c = Number();
  x.n = Integer();
  x.m = Integer();
  if (op == TOp::InterfaceMean) {
    // Conductivities of one scale mostly, their sum as the rule forms it, 32-bit neighbours.
    const std::uint64_t r = Draw();
    if ((r & 3U) != 0) {  // ordinary conductivities: the fast path
      const unsigned scale = kExponentBias - 40 + static_cast<unsigned>(r >> 8) % 80;
      // Negative when bit 2 is set and bits 3 and 4 are clear, one case in eight; the next line
      // does the same with other bits. Mixed signs thus occur, but positive pairs prevail.
      x.a = Make((r & 4U) != 0 && (r & 24U) == 0, scale + (r >> 20) % 3, Draw() | kTop);
      x.b = Make((r & 32U) != 0 && (r & 192U) == 0, scale + (r >> 24) % 5, Draw() | kTop);
      // One time in eight the second becomes a power of two plus at most 24 low bits, just above a
      // round value.
      if ((r >> 30) % 8 == 0) x.b = Make(false, scale, kTop | (Draw() >> 40));
    }
    unsigned ignored = 0;
    // In three cases of four the third number is the true rounded sum; otherwise it stays
    // unrelated, which tests the expression on inconsistent input. Flags from this addition are
    // not part of the outcome.
    if ((r & 0x300000000ULL) != 0) x.c = soft::Add(x.a, x.b, ignored);
    x.n = static_cast<std::int32_t>(static_cast<std::uint32_t>(x.n));
    x.m = static_cast<std::int32_t>(static_cast<std::uint32_t>(x.m));
  }
  return x;
}

}  // namespace extended::test
