#include "decimal_text.h"

#include <locale.h>

#include <cstdio>
#include <vector>

namespace {

// printf's text of `value` in the "C" locale, set for this thread only and for this call only;
// nothing where it would be longer than `limit` characters.
std::optional<std::string> PrintedText(const char* format, int precision, long double value,
                                       std::size_t limit) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  std::vector<char> text(limit + 1);
  const locale_t previous = uselocale(cLocale);
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): printf is the form being matched
  const int length = std::snprintf(text.data(), text.size(), format, precision, value);
  uselocale(previous);
  if (length < 0 || static_cast<std::size_t>(length) > limit) return std::nullopt;
  return std::string(text.data(), static_cast<std::size_t>(length));
}

// Enough for any "%.15Lg" text: sign, 15 digits, point, "e-", five exponent digits.
constexpr std::size_t kGeneralLimit = 64;

}  // namespace

std::string GeneralText(long double value, int significant) {
  return PrintedText("%.*Lg", significant, value, kGeneralLimit).value_or(std::string());
}

std::optional<std::string> FixedText(long double value, int decimals, std::size_t limit) {
  return PrintedText("%.*Lf", decimals, value, limit);
}
