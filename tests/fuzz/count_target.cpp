// The count conversion under arbitrary bytes, against a second reading of its rules.
#include <string>
#include <string_view>

#include "count.h"
#include "fuzz_targets.h"

namespace fuzz {
namespace {

int DigitValue(char c, int base) {
  int value = 99;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// The leading run of digits of `base` in `text`, as far as the reading takes it: before each
// further digit the value so far must not exceed `limit`. `complete` tells whether that run
// reached the end of the text.
std::int64_t ReadRun(std::string_view text, int base, std::int64_t limit, bool& complete) {
  std::int64_t value = 0;
  std::size_t used = 0;
  while (used < text.size() && DigitValue(text[used], base) >= 0 && value <= limit) {
    value = value * base + DigitValue(text[used], base);
    ++used;
  }
  complete = used == text.size();
  return value;
}

std::int32_t Low32(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// The count rules read once more, in 64-bit arithmetic: the value itself, its low 32 bits at the
// end. Only a complete decimal reading applies its minus sign.
std::int32_t ReferenceCount(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  bool complete = false;
  for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (text.starts_with(prefix)) {
      return Low32(ReadRun(text.substr(prefix.size()), 16, 268435455, complete));
    }
  }
  const bool minus = text.starts_with('-');
  if (minus || text.starts_with('+')) text.remove_prefix(1);
  const std::int64_t value = ReadRun(text, 10, 214748364, complete);
  return Low32(complete && minus ? -value : value);
}

}  // namespace

void CountTarget(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::int32_t count = tank::TextToCount(text);
  Check(count == ReferenceCount(text), "TextToCount differs from the rules read in 64 bits");
  Check(tank::TextToCount("  " + text) == count, "leading spaces change the count");
}

}  // namespace fuzz
