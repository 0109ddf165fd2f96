#include "sheet_tip.h"

#include <cstdint>

#include "decimal_text.h"
#include "line_length.h"
#include "native.h"

namespace {

using tank::TSheetIdle;
using tank::TSheetValue;

std::string NumberText(Extended value) {
  return GeneralText(extended::ToLongDouble(value), 15);
}

// The key's words with "{}" read as the index: "electrode {}, x" → "electrode 1, x".
std::string WhatWords(const tank::TSheetKeyRow& key, int index) {
  std::string what(key.what);
  const auto place = what.find("{}");
  if (place == std::string::npos) return what;
  const std::string indexWords = key.indexWords.empty()
                                     ? std::to_string(index)
                                     : std::string(key.indexWords[index - key.first]);
  return what.replace(place, 2, indexWords);
}

std::string WhatItSets(const tank::TSheetEffect& effect) {
  const tank::TSheetKeyRow& key = *effect.key;
  std::string text(key.shown);
  if (key.indexed) text += std::to_string(effect.line.index);
  // A number the tank keeps converted reads as written (conductivities in S/m).
  const bool asWritten = key.value == TSheetValue::Hundredth;
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on " = " + std::string.
  text += " = ";
  text += NumberText(asWritten ? effect.line.value : effect.stored);
  if (!key.unit.empty()) {
    text += ' ';
    text += key.unit;
  }
  if (key.value == TSheetValue::Rounded && effect.stored != effect.line.value) {
    text += " (";
    text += NumberText(effect.line.value);
    text += " rounded)";
  }
  text += ": ";
  text += WhatWords(key, effect.line.index);
  return text;
}

std::string WhyNothing(const tank::TSheetEffect& effect) {
  const std::string index = std::to_string(effect.line.index);
  switch (effect.idle) {
    case TSheetIdle::NoName:
      return "no key";
    case TSheetIdle::UnknownName:
      return "no key '" + effect.line.name + "'";
    case TSheetIdle::IndexTooLong:
      return "an index beyond 32 bits";
    case TSheetIdle::NoSuchSigma:
      return "no sigma" + index + " (sigma1 or sigma2)";
    case TSheetIdle::NoSuchElectrode:
      return "no electrode " + index + " (1 to 4)";
    case TSheetIdle::NoSuchProbe:
      return "no probe " + index + " (10 to 19)";
    case TSheetIdle::NotAProbeKey:
      return "index " + index + " names a probe, which takes only x and y";
    case TSheetIdle::TypBeyond32Bits:
      return "type " + NumberText(effect.line.value) + " does not fit 32 bits";
    case TSheetIdle::TypFaults:
      return "type " + NumberText(effect.line.value) +
             " lies beyond the 64-bit range, and ReSet stops here with a fault";
    case TSheetIdle::Blank:
    case TSheetIdle::Sets:
      break;
  }
  return {};
}

// The number as the line's key reads it, with its unit: "4 m", "2".
std::string ReadNumberText(const tank::TSheetEffect& effect) {
  std::string text = NumberText(effect.line.value);
  if (!effect.key->unit.empty()) {
    text += ' ';
    text += effect.key->unit;
  }
  return text;
}

bool IsBlankChar(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlankChar(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankChar(text.back())) text.remove_suffix(1);
  return text;
}

// The length of the UTF-8 sequence that starts `text`, 0 where it is not a valid one.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint8_t low = 0x80;  // the second byte's range, narrowed against overlong forms
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  }
  return length;
}

// Outside text as the words quote it: at most kQuotedChars characters, then "…"; control
// characters and bytes that are no UTF-8 as \xNN, so that the words are always valid UTF-8 text.
constexpr int kQuotedChars = 24;

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  int chars = 0;
  while (!text.empty()) {
    if (chars == kQuotedChars) {
      quoted += "\xE2\x80\xA6";  // U+2026, an ellipsis
      break;
    }
    const std::size_t length = Utf8Length(text);
    const auto lead = static_cast<std::uint8_t>(text.front());
    if (length == 0 || lead < 0x20 || lead == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      quoted += "\\x";
      quoted += kHex[lead >> 4U];
      quoted += kHex[lead & 0xFU];
      text.remove_prefix(1);
    } else {
      quoted += text.substr(0, length);
      text.remove_prefix(length);
    }
    ++chars;
  }
  quoted += '\'';
  return quoted;
}

// What follows the number that the set-up does not read: the rest of the line up to a unit in
// brackets, without the blanks around it.
std::string_view UnreadAfterNumber(const tank::TSheetLine& read, std::string_view line) {
  std::string_view rest = tank::CountedPartOfLine(line).substr(read.numberEnd);
  rest = rest.substr(0, rest.find('['));
  return Trimmed(rest);
}

// True where the number's form breaks and its first digits, read as one whole number, differ
// from the well-formed part before the break: "4.6.0" reads 46, not 4.6; "2--" reads 2 as meant.
bool FormBreaks(const tank::TSheetLine& read) {
  const std::size_t wellFormed = tank::WellFormedLength(read.number);
  if (wellFormed == read.number.size()) return false;
  const Extended meant = tank::TextToExtended(std::string_view(read.number).substr(0, wellFormed));
  return !(meant == read.value);
}

}  // namespace

std::string SheetLinePartialTip(const tank::TSheetEffect& effect, std::string_view line) {
  if (!effect.Sets()) return {};
  const tank::TSheetLine& read = effect.line;
  const std::string_view unread = UnreadAfterNumber(read, line);
  const bool formBreaks = FormBreaks(read);
  if (unread.empty() && !formBreaks) return {};
  std::string text = "read as " + ReadNumberText(effect);
  if (formBreaks) {
    const std::string_view written = Trimmed(
        tank::CountedPartOfLine(line).substr(read.numberBegin, read.numberEnd - read.numberBegin));
    text += "; ";
    text += Quoted(written);
    text +=
        " is not a well-formed number, and its first digits are read without point, sign or "
        "exponent";
  }
  if (!unread.empty()) {
    text += "; ";
    text += Quoted(unread);
    text += read.number.empty() ? " is not read as a number" : " after the number is not read";
  }
  return text;
}

std::string SheetLineTip(const tank::TSheetEffect& effect, int overriddenBy) {
  if (effect.idle == TSheetIdle::Blank) return {};
  if (!effect.Sets()) return "sets nothing: " + WhyNothing(effect);
  std::string text = WhatItSets(effect);
  if (overriddenBy > 0) text += "; overridden by line " + std::to_string(overriddenBy);
  return text;
}
