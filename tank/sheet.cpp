#include "sheet.h"

#include <algorithm>
#include <utility>

#include "ascii_case.h"
#include "fault.h"
#include "line_length.h"
#include "power_of_ten.h"
#include "sheet_keys.h"

namespace tank {

// The bytes of default.sheet, built into the core (see CMakeLists.txt).
extern const std::string_view kDefaultSheetText;

namespace {

bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsValueChar(char c) {
  return c == '+' || c == '-' || c == '.' || c == 'e' || IsDigit(c);
}

// Index digits to a 32-bit value; false when they exceed it.
bool IndexValue(std::string_view digits, std::int32_t& index) {
  std::uint32_t value = 0;
  for (char c : digits) {
    const auto digit = static_cast<std::uint32_t>(c - '0');
    if (value > (0x7FFFFFFFU - digit) / 10U) return false;
    value = value * 10U + digit;
  }
  index = static_cast<std::int32_t>(value);
  return true;
}

// Exponents beyond this give infinity or 0 for any finite N of the extended range.
constexpr std::int64_t kExponentLimit = 20000;

Extended Scale(Extended n, std::int64_t k) {
  if (n == 0 || IsInf(n)) return n;
  if (k >= 0) return n * PowerOfTen(k);
  return n / PowerOfTen(-k);
}

// Reads "[sign] digits [. digits] [e [sign] digits]"; see TextToExtended. `stop`: where the form
// ends, the text's length for a well-formed one.
Extended ConvertValueText(std::string_view text, std::size_t& stop) {
  std::size_t pos = 0;
  const std::size_t end = text.size();
  bool negative = false;
  if (pos < end && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  Extended n = 0;
  std::int64_t fractionDigits = 0;
  auto readDigits = [&](bool countThem) {
    while (pos < end && IsDigit(text[pos])) {
      n = n * 10 + Extended(text[pos] - '0');
      if (countThem) ++fractionDigits;
      ++pos;
    }
  };
  readDigits(false);
  if (pos < end && text[pos] == '.') {
    ++pos;
    readDigits(true);
  }
  std::int64_t exponent = 0;
  if (pos < end && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t p = pos + 1;
    bool negativeExponent = false;
    if (p < end && (text[p] == '+' || text[p] == '-')) negativeExponent = text[p++] == '-';
    if (p >= end || !IsDigit(text[p])) {  // no exponent digits: malformed
      stop = pos;
      return n;
    }
    for (; p < end && IsDigit(text[p]); ++p) {
      exponent = std::min<std::int64_t>(exponent * 10 + (text[p] - '0'), kExponentLimit);
    }
    if (negativeExponent) exponent = -exponent;
    pos = p;
  }
  const bool signOnly = pos == 1 && end == 1 && (text[0] == '+' || text[0] == '-');
  stop = signOnly ? 0 : pos;
  if (pos != end || signOnly) return n;  // malformed: the digits so far, unsigned, unscaled
  const std::int64_t k =
      std::clamp<std::int64_t>(exponent - fractionDigits, -kExponentLimit, kExponentLimit);
  const Extended magnitude = Scale(n, k);
  return negative ? -magnitude : magnitude;
}

// Stores a line's number into its key's item, converted as the key's value says.
void StoreValue(TTank& tank, const TSheetKeyRow& key, std::int32_t index, Extended value) {
  switch (key.value) {
    case TSheetValue::AsWritten:
      key.number(tank, index) = value;
      return;
    case TSheetValue::Hundredth:
      key.number(tank, index) = value / 100;
      return;
    case TSheetValue::Rounded: {
      const std::int64_t rounded = CheckedRoundToInt64(value);  // faults beyond 64 bits
      if (rounded >= INT32_MIN && rounded <= INT32_MAX) {
        key.whole(tank, index) = static_cast<std::int32_t>(rounded);
      }
      return;
    }
  }
}

void ApplyLine(TTank& tank, const TSheetLine& line) {
  if (!line.indexFits) return;
  const TSheetKeyMatch match = MatchSheetKey(line.name, line.index);
  if (match.idle == TSheetIdle::Sets) StoreValue(tank, *match.key, line.index, line.value);
}

// Lines end at "\n"; the one after the last "\n" counts only when it is not empty.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

Extended TextToExtended(std::string_view text) {
  // Out-of-range magnitudes saturate to infinity or 0 silently: the sheet reports nothing.
  const extended::TFlagScope quiet;
  std::size_t stop = 0;
  Extended value = ConvertValueText(text, stop);
  Settle(value);
  return value;
}

std::size_t WellFormedLength(std::string_view text) {
  const extended::TFlagScope quiet;
  std::size_t stop = 0;
  ConvertValueText(text, stop);
  return stop;
}

TSheetLine ParseSheetLine(std::string_view wholeLine) {
  const std::string_view text = CountedPartOfLine(wholeLine);
  TSheetLine line;
  std::size_t pos = 0;
  const std::size_t end = text.size();
  for (; pos < end; ++pos) {
    const char c = LowerAscii(text[pos]);
    if (c == ' ') continue;
    if (!IsLower(c)) break;
    line.name += c;
  }
  std::string indexText;
  for (; pos < end; ++pos) {
    const char c = text[pos];
    if (c == ' ') continue;
    if (!IsDigit(c)) break;
    indexText += c;
  }
  std::string valueText;
  std::size_t valueBegin = std::string_view::npos;
  for (; pos < end; ++pos) {
    const char c = LowerAscii(text[pos]);
    if (c == ' ' || c == '=') continue;
    if (!IsValueChar(c)) break;
    if (valueText.empty()) valueBegin = pos;
    valueText += c;
  }
  line.indexFits = IndexValue(indexText, line.index);
  if (!line.indexFits) line.index = 0;
  line.value = TextToExtended(valueText);
  line.number = std::move(valueText);
  line.numberBegin = valueBegin == std::string_view::npos ? pos : valueBegin;
  line.numberEnd = pos;
  return line;
}

void ApplySheet(TTank& tank, std::span<const std::string> lines) {
  ClearFloatFlags();
  for (const std::string& text : lines) ApplyLine(tank, ParseSheetLine(text));
}

const std::vector<std::string>& DefaultSheet() {
  static const std::vector<std::string> sheet = SplitLines(kDefaultSheetText);
  return sheet;
}

}  // namespace tank
