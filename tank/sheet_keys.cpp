/*
 * Holds one constant row per key, whose captureless lambdas return a reference to the tank item,
 * and finds rows by a linear scan over name and index. MatchSheetKey hands out pointers into this
 * table and SheetKeyPosition turns such a pointer back into a row number, so both rely on the rows
 * never being copied. A compile-time check keeps each row's accessors and words consistent with
 * its other fields.
 */
#include "sheet_keys.h"

#include <algorithm>
#include <array>

namespace tank {
namespace {

// The sigma row keeps only a span over these words, so the array must outlive the table, which its
// namespace scope ensures. Entry 0 belongs to the row's first index: sigma 1 reads "upper", sigma
// 2 "lower".
constexpr std::array<std::string_view, 2> kHalves = {"upper", "lower"};  // Sigma 1, 2

// One row per key; the probes' rows after the electrodes' of the same name.
constexpr std::array kKeys = {
    TSheetKeyRow{.name = "a",
                 .first = 0,
                 .last = TProbes::kFirst - 1,
                 .indexed = false,
                 .noSuchItem = TSheetIdle::NotAProbeKey,
                 .value = TSheetValue::AsWritten,
                 .number = [](TTank& t, int) -> Extended& { return t.TankSide; },
                 .shown = "A",
                 .unit = "m",
                 .what = "tank side"},
    TSheetKeyRow{.name = "sigma",
                 .first = TSigmas::kFirst,
                 .last = TSigmas::kLast,
                 .indexed = true,
                 .noSuchItem = TSheetIdle::NoSuchSigma,
                 .value = TSheetValue::Hundredth,
                 .number = [](TTank& t, int i) -> Extended& { return t.Sigma[i]; },
                 .shown = "sigma",
                 .unit = "S/m",
                 .what = "conductivity of the {} half",
                 .indexWords = kHalves},
    TSheetKeyRow{.name = "x",
                 .first = TElectrodes::kFirst,
                 .last = TElectrodes::kLast,
                 .indexed = true,
                 .noSuchItem = TSheetIdle::NoSuchElectrode,
                 .value = TSheetValue::AsWritten,
                 .number = [](TTank& t, int i) -> Extended& { return t.Electrode[i].x; },
                 .shown = "x",
                 .unit = "m",
                 .what = "electrode {}, x"},
    TSheetKeyRow{.name = "y",
                 .first = TElectrodes::kFirst,
                 .last = TElectrodes::kLast,
                 .indexed = true,
                 .noSuchItem = TSheetIdle::NoSuchElectrode,
                 .value = TSheetValue::AsWritten,
                 .number = [](TTank& t, int i) -> Extended& { return t.Electrode[i].y; },
                 .shown = "y",
                 .unit = "m",
                 .what = "electrode {}, y"},
    TSheetKeyRow{.name = "typ",
                 .first = TElectrodes::kFirst,
                 .last = TElectrodes::kLast,
                 .indexed = true,
                 .noSuchItem = TSheetIdle::NoSuchElectrode,
                 .value = TSheetValue::Rounded,
                 .whole = [](TTank& t, int i) -> std::int32_t& { return t.Electrode[i].typ; },
                 .shown = "typ",
                 .unit = "",
                 .what = "electrode {}, type"},
    TSheetKeyRow{.name = "alfa",
                 .first = TElectrodes::kFirst,
                 .last = TElectrodes::kLast,
                 .indexed = true,
                 .noSuchItem = TSheetIdle::NoSuchElectrode,
                 .value = TSheetValue::AsWritten,
                 .number = [](TTank& t, int i) -> Extended& { return t.Electrode[i].alfa; },
                 .shown = "alfa",
                 .unit = "rad",
                 .what = "electrode {}, angle"},
    TSheetKeyRow{.name = "fi",
                 .first = TElectrodes::kFirst,
                 .last = TElectrodes::kLast,
                 .indexed = true,
                 .noSuchItem = TSheetIdle::NoSuchElectrode,
                 .value = TSheetValue::AsWritten,
                 .number = [](TTank& t, int i) -> Extended& { return t.Electrode[i].Fi; },
                 .shown = "Fi",
                 .unit = "V",
                 .what = "electrode {}, potential"},
    TSheetKeyRow{.name = "x",
                 .first = TProbes::kFirst,
                 .last = TProbes::kLast,
                 .indexed = true,
                 .noSuchItem = TSheetIdle::NoSuchProbe,
                 .value = TSheetValue::AsWritten,
                 .number = [](TTank& t, int i) -> Extended& { return t.Probe[i].x; },
                 .shown = "x",
                 .unit = "m",
                 .what = "probe {}, x"},
    TSheetKeyRow{.name = "y",
                 .first = TProbes::kFirst,
                 .last = TProbes::kLast,
                 .indexed = true,
                 .noSuchItem = TSheetIdle::NoSuchProbe,
                 .value = TSheetValue::AsWritten,
                 .number = [](TTank& t, int i) -> Extended& { return t.Probe[i].y; },
                 .shown = "y",
                 .unit = "m",
                 .what = "probe {}, y"},
};

// Every row's accessor is the one its value asks for, and the words of an index cover its range.
constexpr bool WellFormed(const TSheetKeyRow& key) {
  // Rounded is the one kind of value that goes through `whole`, the 32-bit accessor; the other two
  // go through `number`.
  const bool whole = key.value == TSheetValue::Rounded;
  // Sigma runs from 1 to 2 and so needs 2 - 1 + 1 = 2 words. With fewer, indexWords[index - first]
  // would read past the end of the span.
  const bool words = key.indexWords.empty() ||
                     key.indexWords.size() == static_cast<std::size_t>(key.last - key.first + 1);
  // The two null tests together demand exactly one accessor: a Rounded row has `whole` and no
  // `number`, any other row the reverse. Code that picks the accessor by `value` therefore needs
  // no null test.
  return key.first <= key.last && (key.number == nullptr) == whole &&
         (key.whole == nullptr) != whole && words;
}
// A row that breaks these rules stops the build. Rows are checked one at a time, so it remains the
// table's own duty that two rows of one name differ in their kind of index.
static_assert(std::all_of(kKeys.begin(), kKeys.end(), WellFormed));

}  // namespace

std::span<const TSheetKeyRow> SheetKeys() {
  // The span views the constant table itself, so it and pointers to its rows stay valid for the
  // whole run.
  return kKeys;
}

// A row's kind is judged by its `first` alone, so a row's range must lie wholly below
// TProbes::kFirst or wholly from it upwards; this is why the range of "a" ends at kFirst - 1,
// which is 9.
TSheetKeyMatch MatchSheetKey(std::string_view name, std::int32_t index) {
  TSheetKeyMatch match;
  for (const TSheetKeyRow& key : kKeys) {
    if (key.name != name) continue;
    if (IsProbeIndex(key.first) != IsProbeIndex(index)) {
      // A key of the other kind of index: the line sets nothing unless a later row is of its kind.
      if (match.key == nullptr) {
        // The row is remembered rather than returned, because a later row may still fit: ("x", 13)
        // meets the electrode row first and must go on to the probe row. ("fi", 12) finds no later
        // row, so this entry becomes its answer.
        match = {&key, IsProbeIndex(index) ? TSheetIdle::NotAProbeKey : key.noSuchItem};
      }
      continue;
    }
    // The first row of the right name and kind settles the matter, in range or not: ("x", 7) gives
    // the electrode row with NoSuchElectrode. A non-null key thus does not mean that the line sets
    // anything; `idle` must be tested as well.
    const bool holds = index >= key.first && index <= key.last;
    return {&key, holds ? TSheetIdle::Sets : key.noSuchItem};
  }
  return match;
}

int SheetKeyPosition(const TSheetKeyRow& key) {
  // The subtraction is defined only for a row inside kKeys, so pass a reference obtained from
  // SheetKeys or MatchSheetKey, not a copy. Electrode x is at 2 and probe x at 7; reordering the
  // rows changes these numbers.
  return static_cast<int>(&key - kKeys.data());
}

}  // namespace tank
