// The iteration count typed by the user: every text gives a 32-bit count.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "count.h"
#include "test_support.h"

namespace tank {
namespace {

using testing::PrintTo;
using testing::RowName;

// Feeds typed texts to TextToCount and compares the signed 32-bit result, one test per row. Two
// instantiations share the one test body: the first holds the count table, the second further
// cases that follow from the same reading rules. Together they fix how leading spaces, signs and
// hexadecimal prefixes are read, where reading stops, and what happens to counts too large for 32
// bits. No row expects an error, since a text without a usable number gives 0.
struct CountRow {
  std::string text;
  // Signed, so a ten-digit text can wrap: 2147483649 less 4294967296 is -2147483647, and with a
  // minus sign in front the same digits give 2147483647.
  std::int32_t count;
  const char* what;  // cppcheck-suppress unusedStructMember
};

// Adds nothing to the gtest base; it exists so that both instantiations can attach their rows to
// the same test under different prefixes.
class TextToCountTest : public ::testing::TestWithParam<CountRow> {};

// The least obvious rows concern dropped digits. In "3000000000" the first nine digits make
// 300000000, already above 214748364, so the tenth is dropped; in "2147483648" they make exactly
// 214748364, so the tenth is taken and the value wraps. A dropped digit counts as an incomplete
// reading and loses the sign, which is why "-3000000000" gives plus 300000000. Hexadecimal texts
// keep eight digits in the same way: "$100000000" stops at 10000000, which is 268435456.
TEST_P(TextToCountTest, GivesTheCount) {
  const CountRow& row = GetParam();
  // The text is quoted in the message because rows differ by spaces alone, such as "12 " and "
  // 12", and one is empty.
  EXPECT_EQ(TextToCount(row.text), row.count) << '"' << row.text << '"';
}

// The rows of the count table, in its order.
INSTANTIATE_TEST_SUITE_P(
    Table, TextToCountTest,
    ::testing::Values(CountRow{"300", 300, "the start count 300"}, CountRow{"", 0, "an empty text"},
                      CountRow{"abc", 0, "letters only"}, CountRow{"   ", 0, "three spaces"},
                      CountRow{"12x", 12, "digits then a letter"},
                      CountRow{" 12", 12, "a leading space is skipped"},
                      CountRow{"12 ", 12, "a trailing space stops the reading"},
                      CountRow{"+5", 5, "a plus sign"}, CountRow{"-5", -5, "a minus sign"},
                      CountRow{"-12x", 12, "an incomplete reading drops its sign"},
                      CountRow{"3.7", 3, "a point stops the reading"},
                      CountRow{"$10", 16, "dollar hexadecimal"},
                      CountRow{"x10", 16, "x hexadecimal"}, CountRow{"0x10", 16, "0x hexadecimal"},
                      CountRow{"2147483647", 2147483647, "the largest 32 bit count"},
                      CountRow{"2147483648", INT32_MIN, "2 to the 31 wraps to the smallest"},
                      CountRow{"3000000000", 300000000, "a tenth digit after 300000000 is dropped"},
                      CountRow{"-2147483648", INT32_MIN, "the smallest 32 bit count"},
                      CountRow{"-2147483649", 2147483647, "one below the smallest wraps"},
                      CountRow{"$FFFFFFFF", -1, "eight hexadecimal F give minus 1"}),
    RowName{});

// Further consequences of the reading rules.
INSTANTIATE_TEST_SUITE_P(
    Rules, TextToCountTest,
    ::testing::Values(CountRow{"\t12", 0, "a tab is not skipped"},
                      CountRow{"  -5", -5, "spaces then a sign"},
                      CountRow{"- 5", 0, "a space after the sign stops the reading"},
                      CountRow{"++5", 0, "a second sign"}, CountRow{"-", 0, "a lone minus sign"},
                      CountRow{"007", 7, "leading zeros"},
                      CountRow{"2147483649", -2147483647, "a ten digit count wraps into 32 bits"},
                      CountRow{"2147483650", 214748365,
                               "the last digit is dropped once the value exceeds 214748364"},
                      CountRow{"99999999999", 999999999, "an eleven digit count keeps nine"},
                      CountRow{"-3000000000", 300000000, "a dropped digit drops the sign too"},
                      CountRow{"X10", 16, "capital X hexadecimal"},
                      CountRow{"0X1f", 31, "capital 0X with mixed case digits"},
                      CountRow{"$ff", 255, "lower case hexadecimal digits"},
                      CountRow{"  $10", 16, "spaces before a hexadecimal prefix"},
                      CountRow{"$", 0, "a dollar prefix alone"},
                      CountRow{"0x", 0, "a 0x prefix alone"}, CountRow{"x", 0, "an x prefix alone"},
                      CountRow{"$1g", 1, "a non hexadecimal character stops the reading"},
                      CountRow{"-$10", 0, "a sign cannot be followed by a prefix"},
                      CountRow{"+x10", 0, "a plus sign cannot be followed by a prefix"},
                      CountRow{"$7FFFFFFF", 2147483647, "the largest positive hexadecimal count"},
                      CountRow{"$80000000", INT32_MIN, "hexadecimal 2 to the 31 keeps its bits"},
                      CountRow{"$100000000", 268435456,
                               "a ninth hexadecimal digit after 10000000 is dropped"}),
    RowName{});

}  // namespace
}  // namespace tank
