#include "sheet_tip.h"

#include "decimal_text.h"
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

}  // namespace

std::string SheetLineTip(const tank::TSheetEffect& effect, int overriddenBy) {
  if (effect.idle == TSheetIdle::Blank) return {};
  if (!effect.Sets()) return "sets nothing: " + WhyNothing(effect);
  std::string text = WhatItSets(effect);
  if (overriddenBy > 0) text += "; overridden by line " + std::to_string(overriddenBy);
  return text;
}
