// The sheet's key table held to the tank: each key reaches the item its words name, and a line
// described as setting an item (DescribeSheetLine) is one that ApplySheet stores there, with the
// same value, while a line described as setting nothing leaves the whole tank as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sheet.h"
#include "sheet_keys.h"
#include "sheet_line.h"
#include "tank_state.h"
#include "test_support.h"

namespace tank {
namespace {

using testing::MakeTank;

// One parameter item of the tank, written out from tank_state.h (not from the key table): its
// place, and its name as the sheet's words give it.
struct TItem {
  const void* address;
  std::string words;
};

std::vector<TItem> Items(const TTank& tank) {
  std::vector<TItem> items = {{&tank.TankSide, "tank side"},
                              {&tank.Sigma[1], "conductivity of the upper half"},
                              {&tank.Sigma[2], "conductivity of the lower half"}};
  for (int e = 1; e <= 4; ++e) {
    const TElectrode& electrode = tank.Electrode[e];
    const std::string name = "electrode " + std::to_string(e) + ", ";
    items.push_back({&electrode.typ, name + "type"});
    items.push_back({&electrode.x, name + "x"});
    items.push_back({&electrode.y, name + "y"});
    items.push_back({&electrode.alfa, name + "angle"});
    items.push_back({&electrode.Fi, name + "potential"});
  }
  for (int p = 10; p <= 19; ++p) {
    const std::string name = "probe " + std::to_string(p) + ", ";
    items.push_back({&tank.Probe[p].x, name + "x"});
    items.push_back({&tank.Probe[p].y, name + "y"});
  }
  return items;
}

// The item that a key reaches at an index.
const void* KeyItem(const TSheetKeyRow& key, TTank& tank, int index) {
  if (key.value == TSheetValue::Rounded) return &key.whole(tank, index);
  return &key.number(tank, index);
}

// The key's words at an index, "{}" read as the index or its words.
std::string KeyWords(const TSheetKeyRow& key, int index) {
  std::string what(key.what);
  const auto place = what.find("{}");
  if (place == std::string::npos) return what;
  return what.replace(place, 2,
                      key.indexWords.empty() ? std::to_string(index)
                                             : std::string(key.indexWords[index - key.first]));
}

// Every key at every index it takes reaches the item that its words name, and every item of the
// tank is reached.
TEST(SheetKeys, EachKeyReachesTheItemItsWordsName) {
  auto tank = MakeTank();
  const std::vector<TItem> items = Items(*tank);
  std::vector<bool> reached(items.size(), false);
  for (const TSheetKeyRow& key : SheetKeys()) {
    for (int index = key.first; index <= key.last; ++index) {
      const void* item = KeyItem(key, *tank, index);
      bool found = false;
      for (std::size_t k = 0; k < items.size(); ++k) {
        if (items[k].address != item) continue;
        found = true;
        reached[k] = true;
        EXPECT_EQ(KeyWords(key, index), items[k].words) << key.name << index;
      }
      EXPECT_TRUE(found) << key.name << index << " reaches no parameter item";
    }
  }
  for (std::size_t k = 0; k < items.size(); ++k) {
    EXPECT_TRUE(reached[k]) << items[k].words << " has no key";
  }
}

// The value an item holds, as an Extended (the type a whole item holds exactly).
Extended ItemValue(const TTank& tank, const void* item) {
  for (int e = 1; e <= 4; ++e) {
    if (item == &tank.Electrode[e].typ) return tank.Electrode[e].typ;
  }
  return *static_cast<const Extended*>(item);
}

class SheetLineAgreesWithApplySheet : public ::testing::TestWithParam<const char*> {};

TEST_P(SheetLineAgreesWithApplySheet, StoresWhatItDescribes) {
  const std::string text = GetParam();
  const TSheetEffect effect = DescribeSheetLine(text);
  // Every parameter at 77 beforehand, so that a stored value of 0 shows as a change.
  auto before = MakeTank();
  before->TankSide = 77;
  for (int i = 1; i <= 2; ++i) before->Sigma[i] = 77;
  for (int i = 1; i <= 4; ++i) before->Electrode[i] = {77, 77, 77, 77, 77};
  for (int i = 10; i <= 19; ++i) before->Probe[i] = {77, 77};
  auto after = std::make_unique<TTank>(*before);
  ApplySheet(*after, std::vector<std::string>{text});
  const void* described = effect.Sets() ? KeyItem(*effect.key, *after, effect.line.index) : nullptr;
  const std::vector<TItem> itemsBefore = Items(*before);
  const std::vector<TItem> itemsAfter = Items(*after);
  for (std::size_t k = 0; k < itemsAfter.size(); ++k) {
    const Extended was = ItemValue(*before, itemsBefore[k].address);
    const Extended is = ItemValue(*after, itemsAfter[k].address);
    if (itemsAfter[k].address == described) {
      EXPECT_EQ(is.Bits(), effect.stored.Bits()) << itemsAfter[k].words;
    } else {
      EXPECT_EQ(is.Bits(), was.Bits()) << itemsAfter[k].words << " changed, not described";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SheetLineAgreesWithApplySheet,
    ::testing::Values("A = 4.60E+0000[m]", "a12 = 1", "A99999999999 = 1", "a7 = 3",
                      "sigma1 = 2.53E+0004[S/m]", "sigma2 = 7", "sigma0 = 1", "sigma3 = 1",
                      "sigma10 = 1", "x1 = 9.89E-0001[m]", "y4 = -2", "x0 = 1", "x5 = 1",
                      "typ3 = 3.5", "typ4 = -2.5", "typ1 = 3.0E+0009", "typ2 = -2147483648",
                      "alfa2 = 4.712", "Fi3 = 1.00E+0001[V]", "fi9 = 1", "x10 = 0.253",
                      "y19 = 2.231", "x20 = 1", "y9 = 1", "fi12 = 1", "sigma15 = 1", "siqma1 = 1",
                      "", "   ", "= 1", "x 1 = 2 . 5", "X0004 = 1", "x1 =", "x1 = 2,5",
                      "Fi1 = 1e99999", "sigma1 = 1e-4940"),
    [](const ::testing::TestParamInfo<const char*>& info) {
      const std::string_view line = info.param;
      if (line.empty()) return std::string("empty");
      if (line.find_first_not_of(' ') == std::string_view::npos) return std::string("blanks");
      return testing::CaseName(line);
    });

}  // namespace
}  // namespace tank
