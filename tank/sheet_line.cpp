/*
 * Works out a line's effect without touching a tank: the line is cut, parsed and matched to a key,
 * and only then is its number converted as the key asks. The first test that fails decides the
 * reason reported.
 */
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

// The rounding of a typ value as ApplySheet does it (nearest, ties to even), without its fault.
TSheetIdle RoundTyp(Extended value, Extended& stored) {
  // The scope must open before the rounding, whose invalid flag is the sign that the value is
  // beyond 64 bits.
  const extended::TFlagScope quiet;
  const std::int64_t rounded = RoundToInt64(value);
  if ((extended::TestFlags() & extended::kInvalid) != 0) return TSheetIdle::TypFaults;
  if (rounded < INT32_MIN || rounded > INT32_MAX) return TSheetIdle::TypBeyond32Bits;
  stored = Extended(rounded);
  return TSheetIdle::Sets;
}

Extended HundredthStored(Extended value) {
  const extended::TFlagScope quiet;
  Extended stored = value / 100;
  Settle(stored);
  return stored;
}

// Item codes: one block of indices per key.
constexpr int kIndicesPerKey = 32;
// An index below 32 keeps the blocks of codes apart: electrode x3 gives 2 × 32 + 3 = 67, probe x13
// gives 7 × 32 + 13 = 237.
static_assert(TProbes::kLast < kIndicesPerKey);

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
  const TSheetKeyMatch match = MatchSheetKey(line.name, line.index);
  effect.key = match.key;
  if (effect.key == nullptr) {
    effect.idle = TSheetIdle::UnknownName;
    return effect;
  }
  // This must come before match.idle is used: an oversized index reads as 0, which "a" accepts, so
  // the line would seem to set the tank side.
  if (!line.indexFits) {
    effect.idle = TSheetIdle::IndexTooLong;
    return effect;
  }
  effect.idle = match.idle;
  if (!effect.Sets()) return effect;
  switch (effect.key->value) {
    case TSheetValue::AsWritten:
      effect.stored = line.value;
      break;
    case TSheetValue::Hundredth:
      effect.stored = HundredthStored(line.value);
      break;
    case TSheetValue::Rounded:
      effect.idle = RoundTyp(line.value, effect.stored);
      break;
  }
  return effect;
}

int SheetTargetCode(const TSheetEffect& effect) {
  if (!effect.Sets()) return -1;
  // "a" and "a7" both store the tank side, so the index is dropped and both give code 0.
  const int index = effect.key->indexed ? effect.line.index : 0;
  return SheetKeyPosition(*effect.key) * kIndicesPerKey + index;
}

}  // namespace tank
