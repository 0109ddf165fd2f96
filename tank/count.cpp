#include "count.h"

namespace tank {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::int32_t BitPattern(std::uint32_t value) {
  return static_cast<std::int32_t>(value);
}

// Digits after a hexadecimal prefix; reading stops at a non-digit or once the value exceeds
// 0x0FFFFFFF, and whatever was read is given as its bit pattern.
std::int32_t ReadHex(std::string_view text, std::size_t pos) {
  std::uint32_t value = 0;
  for (; pos < text.size(); ++pos) {
    const int digit = HexDigit(text[pos]);
    if (digit < 0 || value > 0x0FFFFFFFU) break;
    value = value * 16U + static_cast<std::uint32_t>(digit);
  }
  return BitPattern(value);
}

}  // namespace

std::int32_t TextToCount(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos < text.size() && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X')) {
    return ReadHex(text, pos + 1);
  }
  if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
    return ReadHex(text, pos + 2);
  }
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  // At most 214748364 × 10 + 9 before the reading stops, so 32 unsigned bits always hold it.
  std::uint32_t value = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c < '0' || c > '9') return BitPattern(value);  // stopped: no sign
    if (value > 214748364U) return BitPattern(value);
    value = value * 10U + static_cast<std::uint32_t>(c - '0');
  }
  return BitPattern(negative ? 0U - value : value);
}

}  // namespace tank
