// The sheet reader under arbitrary bytes: TextToExtended, ParseSheetLine and ApplySheet, and the
// marks that the window and the page show of a sheet.
#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fault.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"
#include "line_length.h"
#include "native.h"
#include "sheet.h"
#include "sheet_line.h"
#include "sheet_marks.h"
#include "sheet_tip.h"

namespace fuzz {
namespace {

using tank::TSheetLine;
using tank::TTank;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The parts of a value text as the conversion reads them: [sign] digits [. digits] [e [sign]
// digits]. `mantissa` holds every digit read into N, `used` how far the reading got.
struct TValueReading {
  std::string mantissa;
  std::int64_t fractionDigits = 0;
  std::int64_t exponent = 0;  // saturates far beyond any exponent used here
  bool wellFormed = false;
};

TValueReading ReadValueText(std::string_view text) {
  TValueReading reading;
  std::size_t pos = 0;
  const bool signed_ = !text.empty() && (text[0] == '+' || text[0] == '-');
  if (signed_) ++pos;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) reading.mantissa += text[pos];
  if (pos < text.size() && text[pos] == '.') {
    for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos) {
      reading.mantissa += text[pos];
      ++reading.fractionDigits;
    }
  }
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t p = pos + 1;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    if (p == text.size() || !IsDigit(text[p])) return reading;  // "e" without digits
    for (; p < text.size() && IsDigit(text[p]); ++p) {
      if (reading.exponent < 1000000) reading.exponent = reading.exponent * 10 + (text[p] - '0');
    }
    if (negative) reading.exponent = -reading.exponent;
    pos = p;
  }
  reading.wellFormed = pos == text.size() && !(signed_ && text.size() == 1);
  return reading;
}

// The mantissa digits as an integer when it has at most 19 significant digits (below 2^64, so
// exact in extended precision).
std::optional<long double> ExactMantissa(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0.0L;
  if (digits.size() - first > 19) return std::nullopt;
  std::uint64_t n = 0;
  for (std::size_t k = first; k < digits.size(); ++k) {
    n = n * 10 + static_cast<std::uint64_t>(digits[k] - '0');
  }
  return static_cast<long double>(n);
}

long double CLocaleStrtold(const std::string& text) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtold_l(text.c_str(), nullptr, cLocale);
}

// Where the conversion is exact (at most 19 significant digits and |k| <= 27) a well-formed text
// gives the nearest extended number, as glibc's strtold does; a malformed one gives its mantissa
// digits as one integer. Either way no flag is left raised and no NaN comes out. (The model is
// the C library's x87 long double, compared as such in both forms.)
void CheckValueConversion(const std::string& text) {
  tank::ClearFloatFlags();
  const Extended extendedValue = tank::TextToExtended(text);
  Check(!tank::FloatFlagsRaised(), "TextToExtended leaves a floating-point flag raised");
  Check(!IsNan(extendedValue), "TextToExtended gives a NaN");
  const long double value = extended::ToLongDouble(extendedValue);
  const TValueReading reading = ReadValueText(text);
  const std::optional<long double> mantissa = ExactMantissa(reading.mantissa);
  if (!mantissa) return;
  if (!reading.wellFormed) {
    Check(value == *mantissa, "a malformed value text does not give its digits read so far");
    return;
  }
  const std::int64_t k = reading.exponent - reading.fractionDigits;
  if (k < -27 || k > 27) return;
  Check(value == CLocaleStrtold(text), "a well-formed value text is not the nearest extended");
}

bool SameLine(const TSheetLine& a, const TSheetLine& b) {
  return a.name == b.name && a.index == b.index && a.indexFits == b.indexFits &&
         SameExtended(a.value, b.value);
}

// Blanks are skipped in every phase and letters are lower-cased first, so a blank inserted
// anywhere, or every letter's case turned, reads the same; the blank only where the line stays
// within the bytes that count, as it would push the last of them out.
void CheckParse(const std::string& text, std::size_t blankAt) {
  tank::ClearFloatFlags();
  const TSheetLine line = tank::ParseSheetLine(text);
  Check(!tank::FloatFlagsRaised(), "ParseSheetLine leaves a floating-point flag raised");
  for (char c : line.name) Check(c >= 'a' && c <= 'z', "a name holds a character outside a..z");
  Check(line.index >= 0, "an index of digits is negative");
  Check(line.indexFits || line.index == 0, "an index beyond 32 bits is not 0");
  const std::size_t counted = tank::CountedPartOfLine(text).size();
  Check(line.numberBegin <= line.numberEnd && line.numberEnd <= counted,
        "the number's place lies outside the line's counted part");
  Check(line.number.size() <= line.numberEnd - line.numberBegin,
        "the number holds more characters than its place");
  Check(tank::WellFormedLength(line.number) <= line.number.size(),
        "the well-formed part is longer than the number");

  if (text.size() < tank::kSheetLineBytes) {
    std::string blanked = text;
    blanked.insert(blankAt % (text.size() + 1), 1, ' ');
    Check(SameLine(tank::ParseSheetLine(blanked), line), "an inserted blank changes the line");
  }

  std::string turned = text;
  for (char& c : turned) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  Check(SameLine(tank::ParseSheetLine(turned), line), "the letters' case changes the line");
}

// The key table, read line by line into a copy of the parameters: the expected ApplySheet.
// Returns false where a "typ" rounding faults (beyond 64 bits), which ends the sheet.
bool ModelApplyLine(TTank& tank, const TSheetLine& line) {
  if (!line.indexFits) return true;
  const std::int32_t i = line.index;
  const std::string& name = line.name;
  if (i >= 10) {
    if (i > 19) return true;
    if (name == "x") tank.Probe[i].x = line.value;
    if (name == "y") tank.Probe[i].y = line.value;
    return true;
  }
  if (name == "a") tank.TankSide = line.value;
  if (name == "sigma" && (i == 1 || i == 2)) tank.Sigma[i] = line.value / 100;
  if (i < 1 || i > 4) return true;
  tank::TElectrode& e = tank.Electrode[i];
  if (name == "x") e.x = line.value;
  if (name == "y") e.y = line.value;
  if (name == "alfa") e.alfa = line.value;
  if (name == "fi") e.Fi = line.value;
  if (name == "typ") {
    const long double rounded = std::nearbyint(extended::ToLongDouble(line.value));  // ties to even
    constexpr long double kTwoTo63 = 9223372036854775808.0L;
    if (!(rounded >= -kTwoTo63 && rounded < kTwoTo63)) return false;
    if (rounded >= INT32_MIN && rounded <= INT32_MAX) e.typ = static_cast<std::int32_t>(rounded);
  }
  return true;
}

bool SameParameters(const TTank& a, const TTank& b) {
  bool same = SameExtended(a.TankSide, b.TankSide) && SameExtended(a.Sigma[1], b.Sigma[1]) &&
              SameExtended(a.Sigma[2], b.Sigma[2]);
  for (int j = 1; j <= 4; ++j) {
    const tank::TElectrode& p = a.Electrode[j];
    const tank::TElectrode& q = b.Electrode[j];
    same = same && p.typ == q.typ && SameExtended(p.x, q.x) && SameExtended(p.y, q.y) &&
           SameExtended(p.alfa, q.alfa) && SameExtended(p.Fi, q.Fi);
  }
  for (int p = 10; p <= 19; ++p) {
    same = same && SameExtended(a.Probe[p].x, b.Probe[p].x) &&
           SameExtended(a.Probe[p].y, b.Probe[p].y);
  }
  return same;
}

// The items that a sheet sets.
void CopyParameters(const TTank& from, TTank& to) {
  to.TankSide = from.TankSide;
  to.Sigma = from.Sigma;
  to.Electrode = from.Electrode;
  to.Probe = from.Probe;
}

// ApplySheet over the default sheet's parameters, against the model. The tanks are large and
// made once: each input copies only their parameters.
void CheckApply(const std::vector<std::string>& lines) {
  static const auto start = [] {
    auto tank = std::make_unique<TTank>();
    tank::ApplySheet(*tank, tank::DefaultSheet());
    return tank;
  }();
  static const auto expected = std::make_unique<TTank>();
  static const auto actual = std::make_unique<TTank>();
  CopyParameters(*start, *expected);
  bool faultExpected = false;
  for (const std::string& text : lines) {
    if (!ModelApplyLine(*expected, tank::ParseSheetLine(text))) {
      faultExpected = true;
      break;
    }
  }
  CopyParameters(*start, *actual);
  bool faulted = false;
  try {
    tank::ApplySheet(*actual, lines);
  } catch (const tank::TFault& fault) {
    Check(fault.Kind() == tank::TFault::TKind::Invalid, "ApplySheet faults other than invalid");
    faulted = true;
  }
  Check(faulted == faultExpected, "ApplySheet faults where the typ rounding does not, or v.v.");
  Check(SameParameters(*actual, *expected), "ApplySheet stores other values than the key table");
}

// True for bytes that are UTF-8 text (no overlong form, no surrogate, nothing beyond U+10FFFF).
bool IsUtf8(std::string_view text) {
  for (std::size_t k = 0; k < text.size();) {
    const auto lead = static_cast<unsigned char>(text[k]);
    std::size_t length = 1;
    char32_t code = lead;
    if (lead >= 0x80) {
      length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      if (lead < 0xC2 || lead > 0xF4 || k + length > text.size()) return false;
      code = lead & (0x7FU >> length);
      for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[k + i]);
        if ((next & 0xC0U) != 0x80U) return false;
        code = (code << 6U) | (next & 0x3FU);
      }
      const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
      if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    }
    k += length;
  }
  return true;
}

// The marks of any sheet are UTF-8 text, whatever bytes it holds, and a partial read is told
// only of a line that sets its item.
void CheckMarks(const std::vector<std::string>& lines) {
  for (const std::string& text : lines) {
    const tank::TSheetEffect effect = tank::DescribeSheetLine(text);
    const std::string partial = SheetLinePartialTip(effect, text);
    Check(partial.empty() || effect.Sets(), "a line that sets nothing has a partial mark");
    Check(partial.empty() || partial.starts_with("read as "), "a partial mark's words are odd");
  }
  const std::vector<TSheetMark> marks = SheetMarks(lines);
  for (const TSheetMark& mark : marks) {
    Check(mark.line >= 1 && static_cast<std::size_t>(mark.line) <= lines.size(),
          "a mark names no line of the sheet");
    Check(IsUtf8(mark.title), "a mark's words are not UTF-8 text");
  }
  Check(IsUtf8(SheetMarksJson(marks)), "the marks' JSON is not UTF-8 text");
}

}  // namespace

void SheetTarget(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines = SplitLines(data, size);
  std::size_t blankAt = size;
  for (const std::string& text : lines) {
    CheckValueConversion(text);
    CheckParse(text, blankAt);
    blankAt = blankAt * 31 + text.size();
  }
  CheckApply(lines);
  CheckMarks(lines);
}

}  // namespace fuzz
