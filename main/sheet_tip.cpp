/*
 * Words the tip for one sheet line from an effect that the caller has already worked out.
 * SheetLineTip gives an empty string for a blank line, the reason from WhyNothing for a line that
 * sets nothing, and otherwise the assignment as WhatItSets spells it. NumberText and WordsOf
 * supply the numbers and the names; no state is kept between calls.
 */
#include "sheet_tip.h"

#include <charconv>
#include <cstdint>

#include "native.h"

namespace {

using tank::TSheetIdle;
using tank::TSheetKey;

std::string NumberText(Extended value) {
  char text[64];
  const auto result = std::to_chars(std::begin(text), std::end(text), extended::ToLongDouble(value),
                                    std::chars_format::general, 15);
  // to_chars writes no terminating null, so the end comes from result.ptr. With 15 significant
  // digits in the general format the text stays well within the 64 characters.
  return std::string(text, result.ptr);
}

struct TKeyWords {
  const char* name;  // as the default sheet writes it
  const char* unit;  // empty for none
  const char* what;  // the item, after "electrode N, " or "probe N, " where it has an index
};

// Electrode and probe coordinates share their words; WhatItSets tells them apart with the index.
// Keys without words get empty strings, not null pointers, since the caller reads the first
// character of unit.
TKeyWords WordsOf(TSheetKey key) {
  switch (key) {
    case TSheetKey::TankSide:
      return {"A", "m", "tank side"};
    case TSheetKey::Sigma:
      return {"sigma", "S/m", "conductivity"};
    case TSheetKey::ElectrodeX:
    case TSheetKey::ProbeX:
      return {"x", "m", "x"};
    case TSheetKey::ElectrodeY:
    case TSheetKey::ProbeY:
      return {"y", "m", "y"};
    case TSheetKey::ElectrodeTyp:
      return {"typ", "", "type"};
    case TSheetKey::ElectrodeAlfa:
      return {"alfa", "rad", "angle"};
    case TSheetKey::ElectrodeFi:
      return {"Fi", "V", "potential"};
    case TSheetKey::None:
      break;
  }
  return {"", "", ""};
}

std::string WhatItSets(const tank::TSheetEffect& effect) {
  const TKeyWords words = WordsOf(effect.key);
  const std::string index = std::to_string(effect.line.index);
  std::string text = words.name;
  // The tank side is the one key without an index: "A = ..." against "sigma1 = ...".
  if (effect.key != TSheetKey::TankSide) text += index;
  // Conductivities as written, in S/m (the tank keeps them divided by 100).
  const bool asWritten = effect.key == TSheetKey::Sigma;
  text += " = " + NumberText(asWritten ? effect.line.value : effect.stored);
  if (*words.unit != '\0') text += std::string(" ") + words.unit;
  // The written number is added only where storing changed it: 2.7 stored as 3 reads "typ1 = 3
  // (2.7 rounded): electrode 1, type".
  if (effect.key == TSheetKey::ElectrodeTyp && effect.stored != effect.line.value) {
    text += " (" + NumberText(effect.line.value) + " rounded)";
  }
  text += ": ";
  switch (effect.key) {
    case TSheetKey::TankSide:
      return text + words.what;
    case TSheetKey::Sigma:
      // Only index 1 is tested, so this counts on a sigma line that sets something having index 1
      // or 2.
      return text + (effect.line.index == 1 ? "conductivity of the upper half"
                                            : "conductivity of the lower half");
    case TSheetKey::ProbeX:
    case TSheetKey::ProbeY:
      return text + "probe " + index + ", " + words.what;
    default:
      return text + "electrode " + index + ", " + words.what;
  }
}

// Gives the words that follow "sets nothing: ". Blank and Sets have no reason and fall through to
// the empty string.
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
