#include "sheet_line.h"

#include <climits>
#include <string>

#include "fault.h"
#include "line_length.h"

namespace tank {
namespace {

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// The key a name matches, as ApplySheet tells them apart; probe indices take only x and y.
TSheetKey KeyOfName(const std::string& name, bool probe) {
  if (name == "x") return probe ? TSheetKey::ProbeX : TSheetKey::ElectrodeX;
  if (name == "y") return probe ? TSheetKey::ProbeY : TSheetKey::ElectrodeY;
  if (name == "a") return TSheetKey::TankSide;
  if (name == "sigma") return TSheetKey::Sigma;
  if (name == "typ") return TSheetKey::ElectrodeTyp;
  if (name == "alfa") return TSheetKey::ElectrodeAlfa;
  if (name == "fi") return TSheetKey::ElectrodeFi;
  return TSheetKey::None;
}

// Whether the key takes this index, and why not.
TSheetIdle IndexIdle(TSheetKey key, std::int32_t index) {
  const bool probeIndex = index >= 10;
  switch (key) {
    case TSheetKey::ProbeX:
    case TSheetKey::ProbeY:
      return TProbes::Holds(index) ? TSheetIdle::Sets : TSheetIdle::NoSuchProbe;
    case TSheetKey::TankSide:
      return probeIndex ? TSheetIdle::NotAProbeKey : TSheetIdle::Sets;
    case TSheetKey::Sigma:
      if (probeIndex) return TSheetIdle::NotAProbeKey;
      return TSigmas::Holds(index) ? TSheetIdle::Sets : TSheetIdle::NoSuchSigma;
    default:
      if (probeIndex) return TSheetIdle::NotAProbeKey;
      return TElectrodes::Holds(index) ? TSheetIdle::Sets : TSheetIdle::NoSuchElectrode;
  }
}

// The rounding of a typ value as ApplySheet does it (nearest, ties to even), without its fault.
TSheetIdle RoundTyp(Extended value, Extended& stored) {
  const extended::TFlagScope quiet;
  const std::int64_t rounded = RoundToInt64(value);
  if ((extended::TestFlags() & extended::kInvalid) != 0) return TSheetIdle::TypFaults;
  if (rounded < INT32_MIN || rounded > INT32_MAX) return TSheetIdle::TypBeyond32Bits;
  stored = Extended(rounded);
  return TSheetIdle::Sets;
}

Extended SigmaStored(Extended value) {
  const extended::TFlagScope quiet;
  Extended stored = value / 100;
  Settle(stored);
  return stored;
}

}  // namespace

TSheetEffect DescribeSheetLine(std::string_view wholeLine) {
  const std::string_view text = CountedPartOfLine(wholeLine);  // a blank counted part is blank
  TSheetEffect effect;
  effect.line = ParseSheetLine(text);
  if (IsBlank(text)) return effect;
  const TSheetLine& line = effect.line;
  if (line.name.empty()) {
    effect.idle = TSheetIdle::NoName;
    return effect;
  }
  effect.key = KeyOfName(line.name, line.index >= 10);
  if (effect.key == TSheetKey::None) {
    effect.idle = TSheetIdle::UnknownName;
    return effect;
  }
  if (!line.indexFits) {
    effect.idle = TSheetIdle::IndexTooLong;
    return effect;
  }
  effect.idle = IndexIdle(effect.key, line.index);
  if (!effect.Sets()) return effect;
  effect.stored = line.value;
  if (effect.key == TSheetKey::Sigma) effect.stored = SigmaStored(line.value);
  if (effect.key == TSheetKey::ElectrodeTyp) effect.idle = RoundTyp(line.value, effect.stored);
  return effect;
}

int SheetTargetCode(const TSheetEffect& effect) {
  if (!effect.Sets()) return -1;
  const int index = effect.key == TSheetKey::TankSide ? 0 : effect.line.index;
  return static_cast<int>(effect.key) * 32 + index;
}

}  // namespace tank
