// Pins the locale variables of the environment for one test and puts them back afterwards, so
// that number text cannot drift with the machine's settings.
#pragma once

#include <gtest/gtest.h>

#include <locale.h>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace message::testing {

inline constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

// Sets or (for nullptr) unsets one environment variable.
inline void SetVariable(const char* name, const char* value) {
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
}

// True when this machine has the named locale's numeric part installed.
inline bool LocaleInstalled(const char* name) {
  const locale_t probe = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
  if (probe == static_cast<locale_t>(nullptr)) return false;
  freelocale(probe);
  return true;
}

// A fixture whose every test starts with LC_ALL=C and the other two variables unset.
class PinnedLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      const char* value = std::getenv(kLocaleVariables[i]);
      saved_[i] = value == nullptr ? std::nullopt : std::optional<std::string>(value);
    }
    SetVariable("LC_ALL", "C");
    SetVariable("LC_NUMERIC", nullptr);
    SetVariable("LANG", nullptr);
  }

  void TearDown() override {
    for (int i = 0; i < 3; ++i) {
      SetVariable(kLocaleVariables[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    std::setlocale(LC_ALL, "C");
  }

 private:
  std::optional<std::string> saved_[3];
};

}  // namespace message::testing
