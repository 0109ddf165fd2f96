// The one number form of the result message: 15 significant digits, "d.dddddddddddddd", the
// letter E, the exponent's sign and at least three exponent digits.
//
// The digits come from two roundings: the magnitude is scaled by a power of ten to 18 digits
// before the point and rounded to an integer (ties to even), then cut to 15 digits, rounding half
// up. Zero (of either sign) is "0.00000000000000E+000"; a negative value starts with "-".
// 8000000 µV / 10^6 → "8.00000000000000E+000"; 250 µV / 10^6 → "2.50000000000000E-004".
#pragma once

#include <string>

#include "extended.h"

namespace message {

// `separator` is the decimal separator, "." or the locale's (see DecimalSeparator()).
std::string FormatNumber(Extended value, const std::string& separator = ".");

// The decimal separator of the environment's numeric locale (LC_ALL, then LC_NUMERIC, then
// LANG), or "." where it gives none or names a locale this machine lacks.
std::string DecimalSeparator();

}  // namespace message
