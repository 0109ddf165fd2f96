#include "number_format.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "extended.h"
#include "power_of_ten.h"

namespace message {
namespace {

using tank::PowerOfTen;

struct TLocaleSeparator {
  std::string_view locale;     // language[_territory][@modifier]
  std::string_view separator;  // cppcheck-suppress unusedStructMember
};

// The locales whose decimal separator is not a full stop, sorted by name.
constexpr TLocaleSeparator kSeparators[] = {
#include "decimal_separators.inc"
};

static_assert(std::is_sorted(std::begin(kSeparators), std::end(kSeparators),
                             [](const TLocaleSeparator& a, const TLocaleSeparator& b) {
                               return a.locale < b.locale;
                             }),
              "decimal_separators.inc must be sorted by locale name");

constexpr std::int64_t kTen15 = 1000000000000000;
constexpr std::int64_t kTen17 = 100000000000000000;
constexpr std::int64_t kTen18 = 1000000000000000000;

// magnitude × 10^p (divided by 10^−p for negative p), in steps that stay within the extended
// range, so that the smallest magnitudes scale up as well as ordinary ones.
Extended ScaleByPowerOfTen(Extended magnitude, int p) {
  constexpr int kStep = 4000;
  while (p > kStep) {
    magnitude *= PowerOfTen(kStep);
    p -= kStep;
  }
  while (p < -kStep) {
    magnitude /= PowerOfTen(kStep);
    p += kStep;
  }
  return p >= 0 ? magnitude * PowerOfTen(p) : magnitude / PowerOfTen(-p);
}

// The 18 leading digits of the magnitude, with `exponent` the power of ten of the first one. The
// first guess (floor(log10) or one less) is corrected by the digits' count. Where two exponents
// both give 18 digits (a magnitude within the scaling's rounding of a power of ten), the digits
// are 99999999999999999x and 10000000000000000x, which both write "1.00000000000000" and the
// higher exponent: the text does not depend on the guess.
std::int64_t EighteenDigits(Extended magnitude, int& exponent) {
  exponent = extended::DecimalExponent(magnitude);
  std::int64_t digits = 0;
  for (int attempt = 0; attempt < 4; ++attempt) {
    digits = RoundToInt64(ScaleByPowerOfTen(magnitude, 17 - exponent));
    if (digits >= kTen18) {
      ++exponent;
    } else if (digits < kTen17) {
      --exponent;
    } else {
      break;
    }
  }
  return digits;
}

std::string ExponentText(int exponent) {
  const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
  std::string text = exponent < 0 ? "E-" : "E+";
  text.append(digits.size() < 3 ? 3 - digits.size() : 0, '0');
  text += digits;
  return text;
}

std::string FormatFinite(Extended value, const std::string& separator) {
  if (value == 0) return "0" + separator + "00000000000000E+000";
  int exponent = 0;
  const std::int64_t eighteen = EighteenDigits(Fabs(value), exponent);
  std::int64_t fifteen = eighteen / 1000;
  if (eighteen % 1000 >= 500) ++fifteen;  // the sixteenth digit is 5 or more
  if (fifteen == kTen15) {                // carry out of the first digit
    fifteen /= 10;
    ++exponent;
  }
  const std::string digits = std::to_string(fifteen);
  std::string text;
  if (value < 0) text += '-';
  text += digits.front();
  text += separator;
  text.append(digits, 1);
  text += ExponentText(exponent);
  return text;
}

}  // namespace

std::string FormatNumber(Extended value, const std::string& separator) {
  if (IsNan(value)) return "NAN";
  if (IsInf(value)) return SignBit(value) ? "-INF" : "INF";
  // Writing a number never faults: the scaling stays in range, and its flags are dropped.
  const extended::TFlagScope quiet;
  return FormatFinite(value, separator);
}

std::string DecimalSeparator() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* name = std::getenv(variable);
    if (name != nullptr && *name != '\0') return DecimalSeparatorOf(name);
  }
  return ".";
}

std::string DecimalSeparatorOf(std::string_view localeName) {
  // language[_territory][.codeset][@modifier] without its codeset.
  const std::size_t at = localeName.find('@');
  const std::size_t dot = localeName.find('.');
  std::string key(localeName);
  if (dot < at) {
    key = localeName.substr(0, dot);
    if (at != std::string_view::npos) key += localeName.substr(at);
  }
  const auto* found = std::lower_bound(
      std::begin(kSeparators), std::end(kSeparators), key,
      [](const TLocaleSeparator& entry, const std::string& name) { return entry.locale < name; });
  if (found == std::end(kSeparators) || found->locale != key) return ".";
  return std::string(found->separator);
}

}  // namespace message
