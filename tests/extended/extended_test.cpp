// The software form against the hardware (identical bits and flags on edge and random operands),
// the rules themselves on a table of cases, the fast interface mean against the plain one, and
// the sine and cosine against quad precision.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <utility>

#include "differential.h"
#include "extended.h"
#include "interface_mean.h"
#include "operands.h"

#if QUELLOR_HAS_QUADMATH
#include "trig_reference.h"
#endif

namespace {

using extended::kDivByZero;
using extended::kIndefinite;
using extended::kInvalid;
using extended::kOverflow;
using extended::Soft;
using extended::TBits;
using extended::test::TOp;
using extended::test::TOperands;

// A finite number here is significand × 2^(e − 16383 − 63), where e is the low 15 bits of the
// second member and bit 15 is the sign. The leading 1 of the significand is stored, not implied,
// so 1 is written as 2^63 with e = 0x3FFF, and a change of e by one doubles or halves the value.
constexpr TBits kOne{0x8000000000000000ULL, 0x3FFF};
constexpr TBits kTwo{0x8000000000000000ULL, 0x4000};
constexpr TBits kHalf{0x8000000000000000ULL, 0x3FFE};
constexpr TBits kZero{0, 0};
constexpr TBits kMinusZero{0, 0x8000};
constexpr TBits kInfinity{0x8000000000000000ULL, 0x7FFF};
constexpr TBits kMinusInfinity{0x8000000000000000ULL, 0xFFFF};
constexpr TBits kMax{~0ULL, 0x7FFE};
// Bit 62 of the significand tells the two kinds of NaN apart: set here, clear in the signalling
// one below. Both carry payload 1, so quieting the signalling NaN gives exactly these bits.
constexpr TBits kQuietNan{0xC000000000000001ULL, 0x7FFF};
constexpr TBits kSignallingNan{0x8000000000000001ULL, 0x7FFF};
// With e = 0 the scale is that of e = 1, so the lowest significand bit is worth 2^−16445.
constexpr TBits kSmallestDenormal{1, 0};
constexpr TBits kSmallestNormal{0x8000000000000000ULL, 0x0001};
// The exponent is that of 1 but the stored leading bit is clear. The format does not accept such
// an encoding as an operand, although its digits would read as 1/2.
constexpr TBits kUnnormal{0x4000000000000000ULL, 0x3FFF};

// One row of the table: an operation, its operands, and the exact bits and flags it must give.
// Operations with one operand leave b at zero, and n matters to the conversions from integers and
// to Ldexp.
struct TRuleCase {
  TOp op;
  TBits a;
  TBits b;
  std::int64_t n;
  TBits expected;  // a comparison's truth or an integer in significand
  unsigned flags;
  const char* what;
  const char* name;  // the test's name: the case in a few words
};

// Listings show a row as what it shows, not as its bytes.
void PrintTo(const TRuleCase& rule, std::ostream* os) {
  *os << '"' << rule.what << '"';
}

// Comparisons report through the same TBits as numbers do, so the truth goes into the significand
// and the sign and exponent stay zero.
TBits Truth(bool value) {
  return {value ? 1U : 0U, 0};
}
// The cast keeps the two's complement pattern, so −4 is expected as 0xFFFFFFFFFFFFFFFC with a zero
// signExponent, not as an extended number.
TBits Integer(std::int64_t value) {
  return {static_cast<std::uint64_t>(value), 0};
}

// Expected values are bit patterns, so the sign of a zero and the payload of a NaN count. To check
// a row, take the significand as a fraction of 2^63 and scale it: 0xA000000000000000 is 1.25, and
// with exponent 0x4000 it is 1.25 × 2 = 2.5. Likewise 0xFFFFFFFF00000000 with exponent 0x3FFF + 30
// is (2^32 − 1) / 2 = 2^31 − 1/2, a tie whose even neighbour 2^31 no longer fits 32 bits.
const TRuleCase kRules[] = {
    {TOp::Divide, kOne, kZero, 0, kInfinity, kDivByZero, "1 / 0 is infinite, division by zero",
     "OneOverZeroIsInfinite"},
    {TOp::Divide, kOne, kMinusZero, 0, kMinusInfinity, kDivByZero, "1 / -0 is -infinity",
     "OneOverMinusZeroIsMinusInfinite"},
    {TOp::Divide, kZero, kZero, 0, kIndefinite, kInvalid, "0 / 0 is the indefinite, invalid",
     "ZeroOverZeroIsInvalid"},
    {TOp::Divide, kInfinity, kZero, 0, kInfinity, 0, "infinity / 0 raises nothing",
     "InfinityOverZeroRaisesNothing"},
    {TOp::Multiply, kMax, kTwo, 0, kInfinity, kOverflow, "beyond the largest finite overflows",
     "ProductBeyondLargestOverflows"},
    {TOp::Multiply, kInfinity, kZero, 0, kIndefinite, kInvalid, "infinity × 0 is invalid",
     "InfinityTimesZeroIsInvalid"},
    {TOp::Multiply,
     kSmallestNormal,
     kHalf,
     0,
     {0x4000000000000000ULL, 0},
     0,
     "gradual underflow gives a denormal silently",
     "GradualUnderflowGivesDenormal"},
    {TOp::Multiply, kSmallestDenormal, kHalf, 0, kZero, 0, "half the smallest denormal ties to 0",
     "HalfSmallestDenormalTiesToZero"},
    {TOp::Add, kInfinity, kMinusInfinity, 0, kIndefinite, kInvalid, "∞ − ∞ is invalid",
     "InfinityMinusInfinityIsInvalid"},
    {TOp::Add, kMinusZero, kMinusZero, 0, kMinusZero, 0, "-0 + -0 keeps the sign",
     "MinusZeroPlusMinusZeroKeepsSign"},
    {TOp::Subtract, kOne, kOne, 0, kZero, 0, "x − x is +0", "XMinusXIsPlusZero"},
    {TOp::Add,
     kOne,
     {0x8000000000000000ULL, 0x3FFF - 64},
     0,
     kOne,
     0,
     "1 + 2^-64 ties to even: 1",
     "OnePlusHalfUlpTiesToEven"},
    {TOp::Add,
     {0x8000000000000001ULL, 0x3FFF},
     {0x8000000000000000ULL, 0x3FFF - 64},
     0,
     {0x8000000000000002ULL, 0x3FFF},
     0,
     "an odd significand plus half an ulp rounds up",
     "OddPlusHalfUlpRoundsUp"},
    {TOp::Add, kQuietNan, kOne, 0, kQuietNan, 0, "a quiet NaN passes silently",
     "QuietNanPassesSilently"},
    {TOp::Add,
     kSignallingNan,
     kOne,
     0,
     {0xC000000000000001ULL, 0x7FFF},
     kInvalid,
     "a signalling NaN comes out quiet, invalid",
     "SignallingNanComesOutQuiet"},
    {TOp::Add, kUnnormal, kOne, 0, kIndefinite, kInvalid, "an unnormal is an invalid operand",
     "UnnormalIsInvalidOperand"},
    {TOp::Less, kQuietNan, kOne, 0, Truth(false), kInvalid, "< signals on a quiet NaN",
     "LessSignalsOnQuietNan"},
    {TOp::Equal, kQuietNan, kQuietNan, 0, Truth(false), 0, "== is quiet on a quiet NaN",
     "EqualIsQuietOnQuietNan"},
    {TOp::NotEqual, kSignallingNan, kOne, 0, Truth(true), kInvalid,
     "!= signals on a signalling NaN", "NotEqualSignalsOnSignallingNan"},
    {TOp::Equal, kZero, kMinusZero, 0, Truth(true), 0, "+0 == -0", "PlusZeroEqualsMinusZero"},
    {TOp::LessEqual, kSmallestDenormal, kSmallestNormal, 0, Truth(true), 0, "denormals order",
     "DenormalsOrderBelowNormals"},
    {TOp::Equal,
     {0x8000000000000000ULL, 0},
     kSmallestNormal,
     0,
     Truth(true),
     0,
     "a pseudo-denormal equals the normal it denotes",
     "PseudoDenormalEqualsItsNormal"},
    {TOp::RoundToInt64,
     {0xA000000000000000ULL, 0x4000},
     kZero,
     0,
     Integer(2),
     0,
     "2.5 ties to even: 2",
     "TwoAndAHalfTiesToTwo"},
    {TOp::RoundToInt64,
     {0xE000000000000000ULL, 0xC000},
     kZero,
     0,
     Integer(-4),
     0,
     "-3.5 ties to even: -4",
     "MinusThreeAndAHalfTiesToMinusFour"},
    {TOp::RoundToInt64,
     {0x8000000000000000ULL, 0x3FFF + 63},
     kZero,
     0,
     Integer(INT64_MIN),
     kInvalid,
     "2^63 is beyond 64 bits: invalid, the integer indefinite",
     "TwoToThe63IsBeyondInt64"},
    {TOp::RoundToInt64,
     {0x8000000000000000ULL, 0xBFFF + 63},
     kZero,
     0,
     Integer(INT64_MIN),
     0,
     "-2^63 fits",
     "MinusTwoToThe63FitsInt64"},
    {TOp::RoundToInt64, kQuietNan, kZero, 0, Integer(INT64_MIN), kInvalid, "a NaN is invalid",
     "NanToInt64IsInvalid"},
    {TOp::RoundToInt32,
     {0x8000000000000000ULL, 0x3FFF + 31},
     kZero,
     0,
     Integer(INT32_MIN),
     kInvalid,
     "2^31 is beyond 32 bits",
     "TwoToThe31IsBeyondInt32"},
    {TOp::RoundToInt32,
     {0xFFFFFFFF00000000ULL, 0x3FFF + 30},
     kZero,
     0,
     Integer(INT32_MIN),
     kInvalid,
     "2^31 − 1/2 ties up to 2^31: invalid",
     "JustBelowTwoToThe31TiesUpBeyondInt32"},
    {TOp::FromInt64,
     kZero,
     kZero,
     INT64_MIN,
     {0x8000000000000000ULL, 0xBFFF + 63},
     0,
     "INT64_MIN converts exactly",
     "Int64MinConvertsExactly"},
    {TOp::Negate,
     kSignallingNan,
     kZero,
     0,
     {0x8000000000000001ULL, 0xFFFF},
     0,
     "negation flips the sign only, raising nothing",
     "NegationFlipsSignOnly"},
    {TOp::Ldexp, kMax, kZero, 1, kInfinity, kOverflow, "ldexp overflows as a product does",
     "LdexpOverflowsAsProductDoes"},
    {TOp::Ldexp, kOne, kZero, -16445, kSmallestDenormal, 0, "ldexp reaches the smallest denormal",
     "LdexpReachesSmallestDenormal"},
    {TOp::Sin, kInfinity, kZero, 0, kIndefinite, kInvalid, "sin ∞ is invalid",
     "SineOfInfinityIsInvalid"},
    {TOp::Cos, kMinusInfinity, kZero, 0, kIndefinite, kInvalid, "cos −∞ is invalid",
     "CosineOfMinusInfinityIsInvalid"},
    {TOp::Sin, kMinusZero, kZero, 0, kMinusZero, 0, "sin −0 is −0", "SineOfMinusZeroIsMinusZero"},
    {TOp::Cos, kMinusZero, kZero, 0, kOne, 0, "cos −0 is 1", "CosineOfMinusZeroIsOne"},
    {TOp::Sin, kSmallestDenormal, kZero, 0, kSmallestDenormal, 0, "sin x is x for tiny x",
     "SineOfTinyIsItself"},
    {TOp::Cos,
     kSignallingNan,
     kZero,
     0,
     {0xC000000000000001ULL, 0x7FFF},
     kInvalid,
     "cos of a signalling NaN is it quiet, invalid",
     "CosineOfSignallingNanIsQuietNan"},
};

// Carries no state of its own; it binds the table to the tests below, so each row runs as a
// separate named test.
class ExtendedRules : public testing::TestWithParam<TRuleCase> {};

// The software form is held to the written table, not to the hardware, so this test also has a
// meaning on platforms without x87.
TEST_P(ExtendedRules, SoftwareFormFollowsTheRule) {
  const TRuleCase& rule = GetParam();
  const TOperands x{rule.a, rule.b, kZero, rule.n, 0};
  const extended::test::TOutcome soft = extended::test::RunSoft(rule.op, x);
  // Comparing the shown text instead of the structs makes a failure print both numbers readably.
  EXPECT_EQ(extended::test::Show(soft.bits), extended::test::Show(rule.expected)) << rule.what;
  // The whole flag word is compared, so an extra flag fails as surely as a missing one.
  EXPECT_EQ(soft.flags, rule.flags) << rule.what;
}

#if QUELLOR_HAS_X87_LONG_DOUBLE
// Differ sets the two forms against each other and does not look at the expected value. Together
// with the test above, a pass means that the hardware gives the table's answer too.
TEST_P(ExtendedRules, HardwareAgrees) {
  const TRuleCase& rule = GetParam();
  const TOperands x{rule.a, rule.b, kZero, rule.n, 0};
  EXPECT_EQ(extended::test::Differ(rule.op, x), "") << rule.what;
}
#endif

// GoogleTest needs names that are unique within the suite and made of letters, digits and
// underscores. A new row must therefore bring its own name in that form, apart from its free text
// in what.
INSTANTIATE_TEST_SUITE_P(Table, ExtendedRules, testing::ValuesIn(kRules),
                         [](const testing::TestParamInfo<TRuleCase>& info) {
                           return std::string(info.param.name);
                         });

#if QUELLOR_HAS_X87_LONG_DOUBLE

// Every operation on every pair of edge values (zeros, denormals, extremes, infinities, NaNs,
// invalid encodings, the integer boundaries).
TEST(ExtendedDifferential, EdgeValuesAgreeInEveryOperation) {
  // There are 86 edge values, so 20 operations × 86 × 86 pairs × 6 integers make 887,520
  // comparisons. Each value added to the list lengthens this loop quadratically.
  const auto& edges = extended::test::EdgeValues();
  int failures = 0;
  for (int o = 0; o < static_cast<int>(TOp::Count); ++o) {
    const auto op = static_cast<TOp>(o);
    for (const TBits& a : edges) {
      for (const TBits& b : edges) {
        // The integers cover no shift, a single step, a full significand's width, a step as long
        // as the way from 1 down to the smallest denormal, and the lowest value of each integer
        // width.
        for (std::int64_t n : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-64},
                               std::int64_t{16445}, std::int64_t{INT32_MIN}, INT64_MIN}) {
          // The negation is done unsigned because −INT64_MIN does not exist in 64 signed bits;
          // here it wraps back to INT64_MIN.
          const auto m = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(n));  // wraps
          // The third number follows from n: 16445 & 31 is 29, which picks 2^62; 1 picks the
          // smallest denormal; the other four integers pick +0. The mask keeps the index below 32,
          // within the list.
          const TOperands x{a, b, edges[static_cast<std::size_t>(n & 31)], n, m};
          const std::string line = extended::test::Differ(op, x);
          // Every mismatch is counted but the first ten are printed, so a broad failure stays
          // readable and the check after the loops still reports the total.
          if (!line.empty() && ++failures <= 10) ADD_FAILURE() << line;
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// A fast subset of the long soak (tests/extended/soak.cpp): 2 × 10^6 operations.
TEST(ExtendedDifferential, RandomOperandsAgreeInEveryOperation) {
  // The seed is fixed, so a failing operand comes up again at the same k on the next run.
  extended::test::TOperandSource source(20000);
  int failures = 0;
  for (int k = 0; k < 2000000; ++k) {
    // Taking the operations in turn gives each of the 20 exactly 100,000 cases.
    const auto op = static_cast<TOp>(k % static_cast<int>(TOp::Count));
    const std::string line = extended::test::Differ(op, source.For(op));
    if (!line.empty() && ++failures <= 10) ADD_FAILURE() << line;
  }
  EXPECT_EQ(failures, 0);
}

// Checks a chain of operations rather than a single one: a difference in any rounding or flag on
// the way to 10^k can show in the final bits or the accumulated flags.
TEST(ExtendedDifferential, PowersOfTenAgreeWithTheirFlags) {
  using extended::Hard;
  // 10^27 is the last power that is exact, since 5^27 still fits 64 bits and 5^28 does not.
  // 10^4931 is finite, while 10^4933 lies beyond the largest finite value, about 1.19 × 10^4932.
  for (std::uint64_t k : {0ULL, 1ULL, 17ULL, 27ULL, 28ULL, 4000ULL, 4931ULL, 4933ULL, 20000ULL}) {
    // Flags accumulate until they are cleared, so without this an overflow at one k would be seen
    // again at the next.
    Soft::ClearFlags();
    Hard::ClearFlags();
    Hard hard = extended::PowerOfTen<Hard>(k);
    extended::Settle(hard);
    const Soft soft = extended::PowerOfTen<Soft>(k);
    EXPECT_EQ(soft.Bits(), hard.Bits()) << "10^" << k;
    EXPECT_EQ(Soft::TestFlags(), Hard::TestFlags()) << "10^" << k;
  }
}

#endif  // QUELLOR_HAS_X87_LONG_DOUBLE

// The division by zero before the block leaves a flag behind. The scope must hide it on entry,
// collect the overflow raised inside, and on exit drop that overflow and bring the earlier flag
// back.
TEST(ExtendedFlags, ScopeDropsWhatItsOperationsRaise) {
  Soft::ClearFlags();
  (void)(Soft(1) / Soft(0));
  {
    const Soft::TFlagScope quiet;
    EXPECT_EQ(Soft::TestFlags(), 0U);
    (void)(Soft::Max() * Soft(2));
    EXPECT_EQ(Soft::TestFlags(), kOverflow);
  }
  // Equality with this single flag checks both halves: the outer flag has returned and the inner
  // overflow is gone.
  EXPECT_EQ(Soft::TestFlags(), kDivByZero);
  Soft::ClearFlags();
}

// Allows an error of one either way, so callers must treat the result as an estimate: for a value
// of 1, where the floor is 0, the answers −1, 0 and 1 all pass.
TEST(ExtendedDecimalExponent, IsWithinOneOfTheFloorOfLog10) {
  std::mt19937_64 random(7);
  for (int k = 0; k < 100000; ++k) {
    // The exponent runs from −16380 to 16379, which is 3 to 32762 once biased. With the leading
    // bit set below, each number is a positive finite normal, and its logarithm exists.
    const int exponent = static_cast<int>(random() % 32760) - 16380;
    const TBits bits{random() | 0x8000000000000000ULL,
                     static_cast<std::uint16_t>(exponent + 16383)};
    const Soft x = Soft::FromBits(bits);
    // log10 |x| from the bits: log10(m / 2^63) + exponent × log10 2.
    const double log10 = std::log10(static_cast<double>(bits.significand) / 9223372036854775808.0) +
                         exponent * 0.30102999566398120;
    const int estimate = extended::DecimalExponent(x);
    EXPECT_LE(std::abs(estimate - static_cast<int>(std::floor(log10))), 1)
        << extended::test::Show(bits);
  }
}

// The fast path keeps every rounding of the plain expression, on the same operands.
TEST(ExtendedInterfaceMean, FastPathGivesThePlainIntegerAndFlags) {
  // Each case is computed twice from the same bits, by the plain expression and by the prepared
  // object, with the flags cleared before each so that neither sees the other's.
  extended::test::TOperandSource source(31);
  int fast = 0;
  for (int k = 0; k < 300000; ++k) {
    const TOperands x = source.For(TOp::InterfaceMean);
    const Soft s1 = Soft::FromBits(x.a);
    const Soft s2 = Soft::FromBits(x.b);
    const Soft sum = Soft::FromBits(x.c);
    // The source has already narrowed n and m to 32 bits for this operation, so the casts lose
    // nothing.
    const auto above = static_cast<std::int32_t>(x.n);
    const auto below = static_cast<std::int32_t>(x.m);
    Soft::ClearFlags();
    const std::int64_t plain = extended::InterfaceMeanPlain(above, below, s1, s2, sum);
    const unsigned plainFlags = Soft::TestFlags();
    // Cleared before the object is built, not merely before it is called, so a flag raised while
    // it prepares its values counts as well.
    Soft::ClearFlags();
    const extended::TInterfaceMean<Soft> mean(s1, s2, sum);
    fast += mean.CannotFault() ? 1 : 0;
    ASSERT_EQ(mean(above, below), plain) << extended::test::Differ(TOp::InterfaceMean, x);
    ASSERT_EQ(Soft::TestFlags(), plainFlags);
    // CannotFault is a promise that the plain expression raises nothing on these conductivities,
    // whatever the neighbours. A false promise would let the fast path lose a flag.
    if (mean.CannotFault()) {
      ASSERT_EQ(plainFlags, 0U);
    }
  }
  // At least a third of the cases must qualify; otherwise the comparison above could pass while
  // hardly touching the fast path.
  EXPECT_GT(fast, 100000) << "the operands reach the fast path too rarely to test it";
}

// Where the quotient lies at or near a half, the binary64 estimate must leave the integer to the
// exact path: conductivity pairs whose quotients are exact halves (equal conductivities, 1 and
// 3), thirds and quarters, a prime denominator (the default sheet's), extreme ratios and
// negative pairs, with neighbours over the whole 32-bit range and around every sign change.
TEST(ExtendedInterfaceMean, EstimateGivesThePlainIntegerAtAndNearHalves) {
  // 253 and 1540 share the factor 11, so their sum 1793 reduces to the prime denominator 163. The
  // last pair has the ratio of 1 and 3 at a scale of 2^−900, so the same quotients must come out
  // of very small numbers.
  const std::pair<Soft, Soft> pairs[] = {{Soft(1), Soft(1)},
                                         {Soft(1), Soft(3)},
                                         {Soft(2), Soft(1)},
                                         {Soft(253), Soft(1540)},
                                         {Soft(-5), Soft(-7)},
                                         {Soft(1) / 3, Soft(2) / 3},
                                         {Soft(1), Soft(1) / 1000000000},
                                         {Ldexp(Soft(1), -900), Ldexp(Soft(3), -900)}};
  std::mt19937_64 random(11);
  for (const auto& [s1, s2] : pairs) {
    const Soft sum = s1 + s2;
    const extended::TInterfaceMean<Soft> mean(s1, s2, sum);
    // If this failed, the comparisons below would no longer test the fast path.
    ASSERT_TRUE(mean.CannotFault());
    // An ASSERT inside a lambda leaves the lambda alone, so the loops go on and later mismatches
    // are reported too.
    auto check = [&](std::int32_t above, std::int32_t below) {
      ASSERT_EQ(mean(above, below), extended::InterfaceMeanPlain(above, below, s1, s2, sum))
          << above << ", " << below;
    };
    // All 601 × 601 pairs of small neighbours, which cover each combination of signs and zeros
    // densely.
    for (std::int32_t above = -300; above <= 300; ++above) {
      for (std::int32_t below = -300; below <= 300; ++below) check(above, below);
    }
    // Each round makes three checks: two unrelated neighbours, two that differ by one, and two at
    // opposite ends of the range. The step of one is added unsigned, so INT32_MAX wraps to
    // INT32_MIN without signed overflow, and the masks keep the offsets in 0 to 255.
    for (int k = 0; k < 200000; ++k) {
      const auto above = static_cast<std::int32_t>(static_cast<std::uint32_t>(random()));
      const auto below = static_cast<std::int32_t>(static_cast<std::uint32_t>(random()));
      check(above, below);
      check(above, static_cast<std::int32_t>(static_cast<std::uint32_t>(above) + 1U));
      check(INT32_MAX - (above & 0xFF), INT32_MIN + (below & 0xFF));
    }
  }
  Soft::ClearFlags();
}

// Conductivities of opposite signs whose sum is far smaller than either: the quotient is then
// up to 2^25 times a neighbour, and binary64 ratios of it miss the integer by more than the
// estimate's margin. These cells must come from the exact path (the estimate keeps to one sign).
struct TOppositeSignCell {
  Soft sigma1;
  Soft sigma2;
  std::int32_t above;
  std::int32_t below;
  std::int64_t expected;  // the plain expression's integer
  const char* name;
};

// These are 1 + 2^−19 and 1 + 2^−25 + 2^−45; the exponents are negative though the names do not
// show it. Both fit a 64-bit significand exactly. They must stay above the table, since objects in
// one source file are initialised from top to bottom.
const Soft kOnePlus2To19 = Soft(1) + Ldexp(Soft(1), -19);
const Soft kOnePlus2To25 = Soft(1) + Ldexp(Soft(1), -25) + Ldexp(Soft(1), -45);

// The fourth row by hand: the sum is s = 2^−25 + 2^−45 and the neighbours differ by 1, so the
// quotient is above + 1/s. 1/s is about 33554400, and 1482436267 + 33554400 = 1515990667. In the
// fifth row they differ by 7, giving −741960621 + 7/s, or −507079821.
const TOppositeSignCell kOppositeSignCells[] = {
    {Soft(1000002) / 1000000, Soft(-1), -824411966, -289527531, -267443041911959,
     "SheetValueJustAboveOneAgainstMinusOne"},
    {kOnePlus2To19, Soft(-1) - Ldexp(Soft(1), -60), 1753551726, 1017497960, 385905910420509,
     "OnePlus2ToMinus19AgainstJustBelowMinusOne"},
    {Soft(-1), kOnePlus2To19 + Ldexp(Soft(1), -45), 112330295, 1111807366, 524014938599399,
     "MinusOneAgainstJustAboveOnePlus2ToMinus19"},
    {kOnePlus2To25, Soft(-1), 1482436267, 1482436266, 1515990667,
     "NeighboursOneApartMissedByThree"},
    {kOnePlus2To25, Soft(-1), -741960621, -741960628, -507079821, "NegativeNeighboursSevenApart"},
};

// GoogleTest finds this through the argument's type, so it must stay in the same namespace as the
// struct.
void PrintTo(const TOppositeSignCell& cell, std::ostream* os) {
  *os << cell.above << ", " << cell.below << " -> " << cell.expected;
}

class InterfaceMeanOppositeSigns : public testing::TestWithParam<TOppositeSignCell> {};

TEST_P(InterfaceMeanOppositeSigns, FastPathGivesThePlainInteger) {
  const TOppositeSignCell& cell = GetParam();
  const Soft sum = cell.sigma1 + cell.sigma2;
  const extended::TInterfaceMean<Soft> mean(cell.sigma1, cell.sigma2, sum);
  // Holds even for opposite signs: it speaks of flags, not of whether the estimate is precise
  // enough to use.
  ASSERT_TRUE(mean.CannotFault());
  // The plain expression is checked against the stored integer first, so an error shared by both
  // paths would not go unnoticed.
  EXPECT_EQ(extended::InterfaceMeanPlain(cell.above, cell.below, cell.sigma1, cell.sigma2, sum),
            cell.expected);
  EXPECT_EQ(mean(cell.above, cell.below), cell.expected);
  Soft::ClearFlags();
}

INSTANTIATE_TEST_SUITE_P(Cells, InterfaceMeanOppositeSigns, testing::ValuesIn(kOppositeSignCells),
                         [](const testing::TestParamInfo<TOppositeSignCell>& info) {
                           return std::string(info.param.name);
                         });

#if QUELLOR_HAS_QUADMATH
// Within half an ulp (and the reference's own error) on angles of every size; the bound of the
// header is 1 ulp.
TEST(ExtendedTrig, SineAndCosineAreCorrectlyRoundedAgainstQuadPrecision) {
  std::mt19937_64 random(11);
  double worst = 0;
  for (int k = 0; k < 200000; ++k) {
    // Even rounds take exponents −40 to 39, where ordinary angles lie; odd rounds take −16382 to
    // 16382, nearly the whole normal range, where reducing a huge angle is the hard part.
    const int exponent = k % 2 == 0 ? static_cast<int>(random() % 80) - 40
                                    : static_cast<int>(random() % 32765) - 16382;
    const TBits x{random() | 0x8000000000000000ULL,
                  static_cast<std::uint16_t>(((random() & 1) << 15) | (exponent + 16383))};
    // Quad precision has 113 significand bits and an exponent of the same width, so it can hold
    // each of these angles without rounding.
    const __float128 q = extended::test::ToQuad(x);
    worst = std::max(worst, extended::test::UlpError(Sin(Soft::FromBits(x)).Bits(), sinq(q)));
    worst = std::max(worst, extended::test::UlpError(Cos(Soft::FromBits(x)).Bits(), cosq(q)));
  }
  // A correctly rounded result is at most half an ulp off. One quad ulp is 2^−49 of an extended
  // one, so the added 1e-9 leaves ample room for the reference's error without hiding a wrong
  // rounding.
  EXPECT_LE(worst, 0.5 + 1e-9);
}
#endif

}  // namespace
