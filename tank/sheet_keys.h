// The sheet's keys, in one table: each key's name, the indices it takes, the tank item it is
// stored into and how its number becomes the stored value, and the words and unit that describe
// it. ApplySheet stores by it, DescribeSheetLine explains by it and the sheet's tooltip speaks by
// it, so that a new key is one row of kSheetKeys and the three cannot disagree.
//
// A line's index chooses between the probes (an index of 10 or more) and the rest: of the rows
// with the line's name, the one of the index's kind is the line's key, and the line sets its item
// where that row's range holds the index. "x3" is electrode 3's x, "x13" probe 13's x, "x23" and
// "x7" set nothing; "a7" sets the tank side, "a12" nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "tank_state.h"

namespace tank {

// Why a line sets nothing.
enum class TSheetIdle {
  Sets,             // it does set its item
  Blank,            // empty, or blanks only
  NoName,           // no letter before the first other character
  UnknownName,      // a name that is no key ("siqma")
  IndexTooLong,     // index digits beyond 32 bits
  NoSuchSigma,      // sigma with an index other than 1 or 2
  NoSuchElectrode,  // x, y, typ, alfa or fi with an index of 0 or 5..9
  NoSuchProbe,      // x or y with an index of 20 or more
  NotAProbeKey,     // a, sigma, typ, alfa or fi with an index of 10 or more
  TypBeyond32Bits,  // a typ whose rounded value does not fit 32 bits: ignored
  TypFaults,        // a typ beyond the 64-bit range: the set-up faults at this line
};

// How a line's number becomes the value stored.
enum class TSheetValue {
  AsWritten,  // the number itself, into an Extended item
  Hundredth,  // the number / 100, into an Extended item (conductivities: the tank keeps S/m / 100)
  Rounded,    // rounded to nearest, ties to even, into a 32-bit item; faults beyond 64 bits,
              // ignored beyond 32
};

struct TSheetKeyRow {
  std::string_view name;  // lower case, as ParseSheetLine reads it
  int first;              // the indices it takes, first..last
  int last;
  bool indexed;           // the index chooses the item; false: any index of the range, one item
  TSheetIdle noSuchItem;  // why an index of its kind outside first..last sets nothing
  TSheetValue value;
  // The item at `index` (first..last): `number` for AsWritten and Hundredth, `whole` for Rounded.
  Extended& (*number)(TTank& tank, int index) = nullptr;
  std::int32_t& (*whole)(TTank& tank, int index) = nullptr;
  // Words: the name as the default sheet writes it ("Fi"), the unit ("" for none), and what the
  // item is, "{}" standing for the index, or for indexWords[index - first] where there are some.
  std::string_view shown;
  std::string_view unit;
  std::string_view what;
  std::span<const std::string_view> indexWords = {};
};

// Every key of the sheet.
std::span<const TSheetKeyRow> SheetKeys();

// True for an index that names a probe.
constexpr bool IsProbeIndex(std::int64_t index) {
  return index >= TProbes::kFirst;
}

struct TSheetKeyMatch {
  const TSheetKeyRow* key = nullptr;  // the row the name and the index's kind select; null: none
  TSheetIdle idle = TSheetIdle::UnknownName;  // Sets when `key` takes the index
};

// The key of a name and an index, as ApplySheet and DescribeSheetLine both choose it:
// ("x", 3) → {electrode x, Sets}; ("x", 23) → {probe x, NoSuchProbe}; ("fi", 12) → {fi,
// NotAProbeKey}; ("siqma", 1) → {null, UnknownName}.
TSheetKeyMatch MatchSheetKey(std::string_view name, std::int32_t index);

// The key's place in SheetKeys(), 0 onwards.
int SheetKeyPosition(const TSheetKeyRow& key);

}  // namespace tank
