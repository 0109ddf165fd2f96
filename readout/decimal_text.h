// Numbers of the read-outs as decimal text, the same bytes in every build: exactly as the C
// library's printf writes them in the "C" locale (correctly rounded, a full stop as the decimal
// point), whatever locale the program runs in. The window's Qt has set the environment's locale,
// and WebAssembly's C++ library has no floating-point std::to_chars; native, the text is the one
// std::to_chars gives with the same form and precision.
// GeneralText(0.989L, 15) → "0.989"; FixedText(0.92L, 3, 128) → "0.920".
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// printf's "%.{significant}Lg".
std::string GeneralText(long double value, int significant);

// printf's "%.{decimals}Lf"; nothing where the text would be longer than `limit` characters.
std::optional<std::string> FixedText(long double value, int decimals, std::size_t limit);
