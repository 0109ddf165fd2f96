#include "sheet_keys.h"

#include <algorithm>
#include <array>

namespace tank {
namespace {

constexpr std::array<std::string_view, 2> kHalves = {"upper", "lower"};  // Sigma 1, 2

// One row per key; the probes' rows after the electrodes' of the same name.
constexpr std::array kKeys = {
    TSheetKeyRow{"a",
                 0,
                 TProbes::kFirst - 1,
                 false,
                 TSheetIdle::NotAProbeKey,
                 TSheetValue::AsWritten,
                 [](TTank& t, int) -> Extended& { return t.TankSide; },
                 nullptr,
                 "A",
                 "m",
                 "tank side",
                 {}},
    TSheetKeyRow{"sigma", TSigmas::kFirst, TSigmas::kLast, true, TSheetIdle::NoSuchSigma,
                 TSheetValue::Hundredth, [](TTank& t, int i) -> Extended& { return t.Sigma[i]; },
                 nullptr, "sigma", "S/m", "conductivity of the {} half", kHalves},
    TSheetKeyRow{"x",
                 TElectrodes::kFirst,
                 TElectrodes::kLast,
                 true,
                 TSheetIdle::NoSuchElectrode,
                 TSheetValue::AsWritten,
                 [](TTank& t, int i) -> Extended& { return t.Electrode[i].x; },
                 nullptr,
                 "x",
                 "m",
                 "electrode {}, x",
                 {}},
    TSheetKeyRow{"y",
                 TElectrodes::kFirst,
                 TElectrodes::kLast,
                 true,
                 TSheetIdle::NoSuchElectrode,
                 TSheetValue::AsWritten,
                 [](TTank& t, int i) -> Extended& { return t.Electrode[i].y; },
                 nullptr,
                 "y",
                 "m",
                 "electrode {}, y",
                 {}},
    TSheetKeyRow{"typ",
                 TElectrodes::kFirst,
                 TElectrodes::kLast,
                 true,
                 TSheetIdle::NoSuchElectrode,
                 TSheetValue::Rounded,
                 nullptr,
                 [](TTank& t, int i) -> std::int32_t& { return t.Electrode[i].typ; },
                 "typ",
                 "",
                 "electrode {}, type",
                 {}},
    TSheetKeyRow{"alfa",
                 TElectrodes::kFirst,
                 TElectrodes::kLast,
                 true,
                 TSheetIdle::NoSuchElectrode,
                 TSheetValue::AsWritten,
                 [](TTank& t, int i) -> Extended& { return t.Electrode[i].alfa; },
                 nullptr,
                 "alfa",
                 "rad",
                 "electrode {}, angle",
                 {}},
    TSheetKeyRow{"fi",
                 TElectrodes::kFirst,
                 TElectrodes::kLast,
                 true,
                 TSheetIdle::NoSuchElectrode,
                 TSheetValue::AsWritten,
                 [](TTank& t, int i) -> Extended& { return t.Electrode[i].Fi; },
                 nullptr,
                 "Fi",
                 "V",
                 "electrode {}, potential",
                 {}},
    TSheetKeyRow{"x",
                 TProbes::kFirst,
                 TProbes::kLast,
                 true,
                 TSheetIdle::NoSuchProbe,
                 TSheetValue::AsWritten,
                 [](TTank& t, int i) -> Extended& { return t.Probe[i].x; },
                 nullptr,
                 "x",
                 "m",
                 "probe {}, x",
                 {}},
    TSheetKeyRow{"y",
                 TProbes::kFirst,
                 TProbes::kLast,
                 true,
                 TSheetIdle::NoSuchProbe,
                 TSheetValue::AsWritten,
                 [](TTank& t, int i) -> Extended& { return t.Probe[i].y; },
                 nullptr,
                 "y",
                 "m",
                 "probe {}, y",
                 {}},
};

// Every row's accessor is the one its value asks for, and the words of an index cover its range.
constexpr bool WellFormed(const TSheetKeyRow& key) {
  const bool whole = key.value == TSheetValue::Rounded;
  const bool words = key.indexWords.empty() ||
                     key.indexWords.size() == static_cast<std::size_t>(key.last - key.first + 1);
  return key.first <= key.last && (key.number == nullptr) == whole &&
         (key.whole == nullptr) != whole && words;
}
static_assert(std::all_of(kKeys.begin(), kKeys.end(), WellFormed));

}  // namespace

std::span<const TSheetKeyRow> SheetKeys() {
  return kKeys;
}

TSheetKeyMatch MatchSheetKey(std::string_view name, std::int32_t index) {
  TSheetKeyMatch match;
  for (const TSheetKeyRow& key : kKeys) {
    if (key.name != name) continue;
    if (IsProbeIndex(key.first) != IsProbeIndex(index)) {
      // A key of the other kind of index: the line sets nothing unless a later row is of its kind.
      if (match.key == nullptr) {
        match = {&key, IsProbeIndex(index) ? TSheetIdle::NotAProbeKey : key.noSuchItem};
      }
      continue;
    }
    const bool holds = index >= key.first && index <= key.last;
    return {&key, holds ? TSheetIdle::Sets : key.noSuchItem};
  }
  return match;
}

int SheetKeyPosition(const TSheetKeyRow& key) {
  return static_cast<int>(&key - kKeys.data());
}

}  // namespace tank
