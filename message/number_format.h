// The one number form of the result message: 15 significant digits, "d.dddddddddddddd", the
// letter E, the exponent's sign and at least three exponent digits.
//
// The digits come from two roundings: the magnitude is scaled by a power of ten to 18 digits
// before the point and rounded to an integer (ties to even), then cut to 15 digits, rounding half
// up. Zero (of either sign) is "0.00000000000000E+000"; a negative value starts with "-".
// 8000000 µV / 10^6 → "8.00000000000000E+000"; 250 µV / 10^6 → "2.50000000000000E-004".
#pragma once

#include <string>
#include <string_view>

#include "extended.h"

namespace message {

// `separator` is the decimal separator, "." or the locale's (see DecimalSeparator()).
std::string FormatNumber(Extended value, const std::string& separator = ".");

// The decimal separator of the environment's numeric locale: the locale that the first of
// LC_ALL, LC_NUMERIC and LANG that is set and not empty names (POSIX's order), by
// DecimalSeparatorOf. The decision is the program's own, from the environment alone, so that the
// same environment gives the same bytes in every build (WebAssembly's C library has no locale
// data) and whether or not this machine has the locale installed.
std::string DecimalSeparator();

// The decimal separator of a locale named language[_territory][.codeset][@modifier]: the C
// library's own for that language, territory and modifier, as its locale sources give it
// (decimal_separators.inc, made by make_decimal_separators.py), whatever the codeset; "." for
// "C", "POSIX" and every name that is not one of the C library's locales.
// "cs_CZ.UTF-8" → ","; "de_DE@euro" → ","; "en_US.UTF-8" → "."; "xx_YY" → ".".
std::string DecimalSeparatorOf(std::string_view localeName);

}  // namespace message
