// The message's one number form, and the decimal separator taken from the environment.
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string>

#include "locale_pin.h"
#include "native.h"
#include "number_format.h"
#include "test_support.h"

namespace message {
namespace {

using namespace extended::literals;

using tank::testing::PrintTo;
using tank::testing::RowName;
using testing::PinnedLocale;
using testing::SetVariable;

// Three functions are pinned here: FormatNumber turns an extended value into text,
// DecimalSeparator picks the separator from the environment, and DecimalSeparatorOf picks it from
// a locale name. The number tables share one parameterised test and pass the separator in, so they
// do not depend on the environment. The environment table sets the locale variables first and then
// asks. The last test holds DecimalSeparatorOf against the C library for the locales installed on
// the machine.
const Extended kMicro = 1000000;

// The field of a 4.6 m tank with a difference of d microvolts across two cells:
// (d / 1 000 000) / ((4.6 × 2) / 200), in this order.
Extended Field(Extended d) {
  // Each extended operation may round, so regrouping the formula could change the last written
  // digits. Two cells of a 4.6 m side span 4.6 × 2 / 200 = 0.046 m, and a d of 1000000 gives 1 /
  // 0.046 = 21.7391304347826087.
  return (d / kMicro) / ((4.6_x * 2) / 200);
}

// The test body compares value with text and does not read what. The suites hand RowName{} to
// GoogleTest as the name generator, and generated names must be unique within one instantiation.
struct FormatRow {
  Extended value;
  const char* text;
  const char* what;  // cppcheck-suppress unusedStructMember
};

// PinnedLocale already brings the GoogleTest base class, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second testing::Test base and make its members
// ambiguous.
class FormatNumberTest : public PinnedLocale, public ::testing::WithParamInterface<FormatRow> {};

TEST_P(FormatNumberTest, WritesFifteenDigitsAndTheExponent) {
  const FormatRow& row = GetParam();
  EXPECT_EQ(FormatNumber(row.value, "."), row.text);
}

// kMicro is an Extended, so the integer literals are divided in extended arithmetic: 250 / kMicro
// is 0.00025, where an integer division would give 0. The smallest value is written as an extended
// literal because 2147483648, before its minus sign, does not fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    CellValues, FormatNumberTest,
    ::testing::Values(
        FormatRow{8000000 / kMicro, "8.00000000000000E+000", "8000000 uV"},
        FormatRow{10000000 / kMicro, "1.00000000000000E+001", "10000000 uV"},
        FormatRow{-1234567 / kMicro, "-1.23456700000000E+000", "minus 1234567 uV"},
        FormatRow{250 / kMicro, "2.50000000000000E-004", "250 uV"},
        FormatRow{1 / kMicro, "1.00000000000000E-006", "1 uV"},
        FormatRow{0 / kMicro, "0.00000000000000E+000", "0 uV"},
        FormatRow{999999 / kMicro, "9.99999000000000E-001", "999999 uV"},
        FormatRow{123456789 / kMicro, "1.23456789000000E+002", "123456789 uV"},
        FormatRow{2147483647 / kMicro, "2.14748364700000E+003", "the largest cell value"},
        FormatRow{-2147483648.0_x / kMicro, "-2.14748364800000E+003", "the smallest cell value"}),
    RowName{});

// The first row is 21.7391304347826087: its sixteenth digit is 0, so the text ends in 826. The
// largest d gives 2147.483647 / 0.046 = 46684.4271086956522, where the sixteenth digit is 5 and
// the last written digit goes from 6 to 7.
INSTANTIATE_TEST_SUITE_P(
    Field, FormatNumberTest,
    ::testing::Values(
        FormatRow{Field(1000000), "2.17391304347826E+001", "side 4.6 with d of 1000000 uV"},
        FormatRow{Field(-1000000), "-2.17391304347826E+001", "side 4.6 with d of minus 1000000 uV"},
        FormatRow{Field(2147483647), "4.66844271086957E+004",
                  "side 4.6 with the largest d rounds up at the sixteenth digit"}),
    RowName{});

// These rows fix a rounding in two stages, first to eighteen significant digits and then to
// fifteen. 1.234567890123454999 has nineteen digits: the first stage makes it 1.23456789012345500,
// and the second carries that 5 and ends in 346. A single rounding to fifteen digits would end in
// 345. The first stage also matters for decimal halves such as 9.999999999999995, which binary
// cannot hold exactly and may store slightly below the half.
INSTANTIATE_TEST_SUITE_P(
    Rounding, FormatNumberTest,
    ::testing::Values(
        FormatRow{0.0_x, "0.00000000000000E+000", "zero"},
        FormatRow{-0.0_x, "0.00000000000000E+000", "negative zero has no sign"},
        FormatRow{0.1_x, "1.00000000000000E-001", "a tenth"},
        FormatRow{123.456_x, "1.23456000000000E+002", "zeros follow the digits of the value"},
        FormatRow{1.2345678901234549_x, "1.23456789012345E+000", "a sixteenth digit 4 is cut"},
        FormatRow{1.234567890123495_x, "1.23456789012350E+000",
                  "a sixteenth digit 5 carries into the fourteenth"},
        FormatRow{1.234567890123454999_x, "1.23456789012346E+000",
                  "the eighteen digit rounding turns 4999 into 5000 before the cut"},
        FormatRow{9.999999999999995_x, "1.00000000000000E+001",
                  "a carry out of the first digit raises the exponent"},
        FormatRow{-9.999999999999995_x, "-1.00000000000000E+001",
                  "a negative carry out of the first digit"},
        FormatRow{9.999999999999995e-5_x, "1.00000000000000E-004",
                  "a carry raises a negative exponent"},
        FormatRow{9.99999999999994e-5_x, "9.99999999999994E-005", "no carry below the half"}),
    RowName{});

// Three is the least number of exponent digits, not a fixed width, so the text grows by a
// character at 1e1000. That value is beyond the range of double, so it is read as a long double at
// run time and then converted.
INSTANTIATE_TEST_SUITE_P(
    Exponents, FormatNumberTest,
    ::testing::Values(FormatRow{1e-10_x, "1.00000000000000E-010", "two exponent digits get a zero"},
                      FormatRow{1e100_x, "1.00000000000000E+100", "three exponent digits"},
                      FormatRow{1.5e-300_x, "1.50000000000000E-300", "a tiny value"},
                      FormatRow{extended::FromLongDouble(std::strtold("1e1000", nullptr)),
                                "1.00000000000000E+1000", "four exponent digits where needed"}),
    RowName{});

// Only the character between the first and second digit follows the argument; sign, digits and
// exponent stay the same. The last call leaves the argument out to fix its default.
TEST_F(PinnedLocale, FormatNumberUsesTheGivenSeparator) {
  EXPECT_EQ(FormatNumber(8.0_x, ","), "8,00000000000000E+000");
  EXPECT_EQ(FormatNumber(-1.234567_x, ","), "-1,23456700000000E+000");
  EXPECT_EQ(FormatNumber(0.0_x, ","), "0,00000000000000E+000");
  EXPECT_EQ(FormatNumber(8.0_x), "8.00000000000000E+000") << "a full stop by default";
}

// --- the decimal separator of the environment -----------------------------------------------

struct SeparatorRow {
  // In all three variables nullptr and "" are different inputs: the first removes the variable,
  // the second sets it to an empty text. The rows expect both to pass the decision on to the next
  // variable.
  const char* lcAll;  // nullptr: unset
  const char* lcNumeric;
  const char* lang;
  const char* separator;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class DecimalSeparatorTest : public PinnedLocale,
                             public ::testing::WithParamInterface<SeparatorRow> {};

constexpr const char* kComma = "cs_CZ.UTF-8";

// The decision is the program's own, from the names alone: no row needs the locale installed.
TEST_P(DecimalSeparatorTest, FollowsTheNumericLocale) {
  const SeparatorRow& row = GetParam();
  // All three variables are written for each row, the unset ones too, so a LANG or LC_ALL of the
  // shell that runs the tests cannot decide the result.
  SetVariable("LC_ALL", row.lcAll);
  SetVariable("LC_NUMERIC", row.lcNumeric);
  SetVariable("LANG", row.lang);
  EXPECT_EQ(DecimalSeparator(), row.separator);
}

// The first variable that is set and not empty decides, in the order LC_ALL, LC_NUMERIC, LANG. A C
// locale counts as a decision: with LC_NUMERIC at C and a Czech LANG the answer is a full stop,
// and LANG is not consulted.
INSTANTIATE_TEST_SUITE_P(
    Environment, DecimalSeparatorTest,
    ::testing::Values(
        SeparatorRow{"C", nullptr, nullptr, ".", "LC_ALL C gives a full stop"},
        SeparatorRow{kComma, nullptr, nullptr, ",", "a Czech LC_ALL gives a comma"},
        SeparatorRow{"cs_CZ.utf8", nullptr, nullptr, ",", "the short spelling of the codeset"},
        SeparatorRow{nullptr, kComma, "C", ",", "LC_NUMERIC comes before LANG"},
        SeparatorRow{nullptr, nullptr, kComma, ",", "LANG alone"},
        SeparatorRow{"C", kComma, kComma, ".", "LC_ALL comes before LC_NUMERIC"},
        SeparatorRow{nullptr, "C", kComma, ".", "a C LC_NUMERIC comes before a Czech LANG"},
        SeparatorRow{"", kComma, nullptr, ",", "an empty LC_ALL counts as unset"},
        SeparatorRow{nullptr, nullptr, nullptr, ".", "no locale variable gives a full stop"},
        SeparatorRow{nullptr, nullptr, "C.UTF-8", ".", "the C UTF-8 locale"},
        SeparatorRow{"xx_YY.UTF-8", nullptr, nullptr, ".",
                     "a locale the C library does not know gives a full stop"},
        SeparatorRow{"", "", kComma, ",", "empty LC_ALL and LC_NUMERIC leave LANG"},
        SeparatorRow{"", "", "", ".", "all three empty: a full stop"},
        SeparatorRow{nullptr, "C", "de_DE.UTF-8", ".", "a C LC_NUMERIC before a German LANG"}),
    RowName{});

// --- the decimal separator of a locale's name ------------------------------------------------

struct NamedSeparatorRow {
  const char* name;
  // The separator is a text and not a single char, because the one for ps_AF takes two bytes in
  // UTF-8.
  const char* separator;
  const char* what;  // cppcheck-suppress unusedStructMember
};

// The name is passed as an argument and no variable is set here, so this fixture does without
// PinnedLocale.
class DecimalSeparatorOfTest : public ::testing::TestWithParam<NamedSeparatorRow> {};

TEST_P(DecimalSeparatorOfTest, IsTheCLibrarysForThatLocale) {
  EXPECT_EQ(DecimalSeparatorOf(GetParam().name), GetParam().separator) << GetParam().what;
}

// Language and territory decide together: es_ES gives a comma and es_MX a full stop. A codeset or
// a known modifier may follow without changing the answer. What does not match, such as a wrong
// letter case, a missing territory or a path, falls back to the full stop and is not an error.
INSTANTIATE_TEST_SUITE_P(
    Names, DecimalSeparatorOfTest,
    ::testing::Values(
        NamedSeparatorRow{"cs_CZ.UTF-8", ",", "Czech in UTF-8"},
        NamedSeparatorRow{"cs_CZ", ",", "without a codeset"},
        NamedSeparatorRow{"cs_CZ.ISO-8859-2", ",", "in another codeset"},
        NamedSeparatorRow{"de_DE.UTF-8", ",", "German"},
        NamedSeparatorRow{"de_DE@euro", ",", "a modifier"},
        NamedSeparatorRow{"de_DE.ISO-8859-15@euro", ",", "a codeset before the modifier"},
        NamedSeparatorRow{"sr_RS@latin", ",", "a modifier that names a script"},
        NamedSeparatorRow{"de_CH.UTF-8", ".", "Swiss German writes a full stop"},
        NamedSeparatorRow{"es_MX.UTF-8", ".", "Mexican Spanish too, Spanish of Spain not"},
        NamedSeparatorRow{"es_ES.UTF-8", ",", "Spanish of Spain"},
        NamedSeparatorRow{"eo.UTF-8", ",", "a language without a territory"},
        NamedSeparatorRow{"ps_AF.UTF-8", "\xd9\xab", "a separator beyond ASCII, in UTF-8"},
        NamedSeparatorRow{"en_US.UTF-8", ".", "English of the United States"},
        NamedSeparatorRow{"C", ".", "the C locale"},
        NamedSeparatorRow{"C.UTF-8", ".", "the C locale in UTF-8"},
        NamedSeparatorRow{"POSIX", ".", "the POSIX locale"},
        NamedSeparatorRow{"CS_cz.UTF-8", ".", "names are read in their letter case"},
        NamedSeparatorRow{"cs", ".", "a language alone is no locale of the C library"},
        NamedSeparatorRow{"cs_CZ@nonsense", ".", "nor is an unknown modifier"},
        NamedSeparatorRow{"/usr/lib/locale/cs_CZ.utf8", ".", "nor a path"},
        NamedSeparatorRow{"", ".", "no name"}),
    RowName{});

// Wherever this machine has a locale installed, the C library's answer and the program's are
// the same (the table was made from the same C library's sources).
TEST_F(PinnedLocale, TheTableAgreesWithTheInstalledLocales) {
  const std::string candidates[] = {"cs_CZ.UTF-8", "cs_CZ.utf8",  "de_DE.UTF-8", "de_CH.UTF-8",
                                    "fr_FR.UTF-8", "es_MX.UTF-8", "ru_RU.UTF-8", "pt_BR.UTF-8",
                                    "ps_AF.UTF-8", "en_US.UTF-8", "en_GB.UTF-8", "C.UTF-8",
                                    "C",           "POSIX"};
  for (const std::string& name : candidates) {
    // newlocale builds a separate locale object, so the process's own locale stays as the fixture
    // left it.
    const locale_t locale =
        newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    // A null result means the locale cannot be loaded here, and the name is skipped. On a machine
    // with no extra locales the comparison still covers C and POSIX.
    if (locale == static_cast<locale_t>(nullptr)) continue;
    // The text is copied into a string before freelocale, since the pointer from nl_langinfo_l may
    // not outlive the locale object.
    const std::string expected = nl_langinfo_l(RADIXCHAR, locale);
    freelocale(locale);
    EXPECT_EQ(DecimalSeparatorOf(name), expected) << name;
  }
}

}  // namespace
}  // namespace message
