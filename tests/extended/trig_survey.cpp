// The project's sine and cosine surveyed: the largest error against quad precision, and how
// often the bits differ from the C library's sinl/cosl, on random angles and on the angles a
// sheet carries. trig_survey [ANGLES] (default 10^6).
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "extended.h"
#include "trig_reference.h"

namespace {

using extended::Hard;
using extended::TBits;

struct TTally {
  std::uint64_t angles = 0;
  std::uint64_t sinDiffers = 0;
  std::uint64_t cosDiffers = 0;
  double sinWorst = 0;
  double cosWorst = 0;
  TBits sinWorstAt{};
  TBits cosWorstAt{};

  void Add(long double x) {
    const Hard h(x);
    const TBits sin = Sin(h).Bits();
    const TBits cos = Cos(h).Bits();
    ++angles;
    if (!(sin == Hard(sinl(x)).Bits())) ++sinDiffers;
    if (!(cos == Hard(cosl(x)).Bits())) ++cosDiffers;
    const __float128 q = extended::test::ToQuad(h.Bits());
    const double es = extended::test::UlpError(sin, sinq(q));
    const double ec = extended::test::UlpError(cos, cosq(q));
    if (es > sinWorst) sinWorst = es, sinWorstAt = h.Bits();
    if (ec > cosWorst) cosWorst = ec, cosWorstAt = h.Bits();
  }
  void Print(const char* what) const {
    std::printf("%s: %" PRIu64 " angles; bits differ from sinl %" PRIu64 ", from cosl %" PRIu64
                "; largest error sin %.9f ulp (at %04x:%016" PRIx64 "), cos %.9f ulp\n",
                what, angles, sinDiffers, cosDiffers, sinWorst, sinWorstAt.signExponent,
                sinWorstAt.significand, cosWorst);
  }
};

long double RandomWithExponent(std::mt19937_64& random, int exponent) {
  const std::uint64_t m = random() | 0x8000000000000000ULL;
  const auto negative = (random() & 1U) != 0;
  const auto bits =
      TBits{m, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (exponent + 16383))};
  return Hard::FromBits(bits).Native();
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  std::mt19937_64 random(2000);
  std::uniform_real_distribution<long double> turn(-2 * M_PIl, 2 * M_PIl);
  TTally uniform;
  for (std::uint64_t k = 0; k < n; ++k) uniform.Add(turn(random));
  uniform.Print("uniform in [-2pi, 2pi]");
  TTally wide;
  for (std::uint64_t k = 0; k < n; ++k) {
    wide.Add(RandomWithExponent(random, static_cast<int>(random() % 32765) - 16382));
  }
  wide.Print("any normal exponent");
  TTally moderate;
  for (std::uint64_t k = 0; k < n; ++k) {
    moderate.Add(RandomWithExponent(random, static_cast<int>(random() % 140) - 40));
  }
  moderate.Print("exponents -40..99");
  // The angles of a sheet: k × π/2 written to three decimals, read as the sheet reads them
  // (the digits as an integer, divided by 10^3), and 0.
  TTally sheet;
  sheet.Add(0.0L);
  for (int k = -64; k <= 64; ++k) {
    if (k == 0) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", k * M_PI / 2);
    const long long digits = std::llabs(std::llround(std::strtod(text, nullptr) * 1000));
    long double value = static_cast<long double>(digits) / 1000;
    sheet.Add(k < 0 ? -value : value);
  }
  sheet.Print("sheet angles k pi/2 to 3 decimals, |k| <= 64, and 0");
  return 0;
}
