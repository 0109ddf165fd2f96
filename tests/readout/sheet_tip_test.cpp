// The sheet's tooltip: what a line sets, in words and units, or why it sets nothing, and the
// later line that overrides it.
#include <gtest/gtest.h>

#include "sheet_line.h"
#include "sheet_tip.h"
#include "test_support.h"

namespace {

using tank::testing::PrintTo;
using tank::testing::RowName;

// Checks the one-line tip for a sheet line: either the item, value, unit and meaning of what it
// sets, or "sets nothing" with the reason. Each line is parsed by DescribeSheetLine and the result
// worded by SheetLineTip. The first table holds lines that set something, the second lines that do
// not, and a blank line, which gets no words at all.
struct SheetTipRow {
  const char* line;
  // The number of the later line, counted from 1; 0 means that no line overrides this one.
  int overriddenBy;
  const char* tip;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class SheetLineTipTest : public ::testing::TestWithParam<SheetTipRow> {};

// The overriding line is handed in as a number, so the wording can be tested without building a
// sheet around it.
TEST_P(SheetLineTipTest, SaysWhatTheLineSets) {
  const SheetTipRow& row = GetParam();
  EXPECT_EQ(SheetLineTip(tank::DescribeSheetLine(row.line), row.overriddenBy), row.tip);
}

// The tip shows what is stored, not what was typed: "FI4" appears as Fi4, "A7" as plain A, and
// 2.53E+0004 as 25300. When rounding changes a type, both values appear: 2.5 lies midway between 2
// and 3 and goes to the even 2.
INSTANTIATE_TEST_SUITE_P(
    Sets, SheetLineTipTest,
    ::testing::Values(
        SheetTipRow{"x1 = 9.89E-0001[m]", 0, "x1 = 0.989 m: electrode 1, x", "an electrode's x"},
        SheetTipRow{"A = 4.60E+0000[m]", 0, "A = 4.6 m: tank side", "the tank side, no index"},
        SheetTipRow{"A7 = 2", 0, "A = 2 m: tank side", "an index below 10 selects nothing for A"},
        SheetTipRow{"sigma1 = 2.53E+0004[S/m]", 0,
                    "sigma1 = 25300 S/m: conductivity of the upper half",
                    "the upper half's conductivity, as written"},
        SheetTipRow{"sigma2 = 1.54E+0005[S/m]", 0,
                    "sigma2 = 154000 S/m: conductivity of the lower half",
                    "the lower half's conductivity"},
        SheetTipRow{"typ1 = 2--", 0, "typ1 = 2: electrode 1, type",
                    "a type with its two minus signs"},
        SheetTipRow{"typ2 = 2.5", 0, "typ2 = 2 (2.5 rounded): electrode 2, type",
                    "a type rounded, ties to even"},
        SheetTipRow{"alfa3 = 1.571E+0000[rad]", 0, "alfa3 = 1.571 rad: electrode 3, angle",
                    "an angle"},
        SheetTipRow{"FI4 = 3.00E+0000[V]", 0, "Fi4 = 3 V: electrode 4, potential",
                    "a potential, any case"},
        SheetTipRow{"x10 = 2.530E-0001[m]", 0, "x10 = 0.253 m: probe 10, x", "a probe's x"},
        SheetTipRow{"y19 = 2.231E+0000[m]", 0, "y19 = 2.231 m: probe 19, y", "a probe"},
        SheetTipRow{"x2 = [m]", 0, "x2 = 0 m: electrode 2, x",
                    "a number that reads as nothing stores 0"},
        SheetTipRow{"Fi1 = 1e99999", 0, "Fi1 = inf V: electrode 1, potential",
                    "a number beyond the range is infinite"},
        SheetTipRow{"x1 = 1", 31, "x1 = 1 m: electrode 1, x; overridden by line 31",
                    "overridden by a later line"}),
    RowName{});

// The index picks the reason: 0 and 7 are reported as missing electrodes, 20 as a missing probe,
// and 12 as a probe that does not take the given key. A name without digits has index 0, hence "no
// electrode 0" for "x = 1". Types that are too large fall into two cases: 3000000000 exceeds 32
// bits but fits 64, so the line is merely ignored, while 1e+30 exceeds 64 bits as well (about
// 9.2e18), and the tip must warn that ReSet stops there.
INSTANTIATE_TEST_SUITE_P(
    SetsNothing, SheetLineTipTest,
    ::testing::Values(
        SheetTipRow{"siqma1 = 2.53E+0004[S/m]", 0, "sets nothing: no key 'siqma'",
                    "a misspelt key"},
        SheetTipRow{"xx1 = 1", 0, "sets nothing: no key 'xx'", "a name that runs on past a key"},
        SheetTipRow{"= 4.6", 0, "sets nothing: no key", "no name at all"},
        SheetTipRow{"\tx1 = 1", 0, "sets nothing: no key", "a tab before the name ends it"},
        SheetTipRow{"sigma3 = 1", 0, "sets nothing: no sigma3 (sigma1 or sigma2)",
                    "no third conductivity"},
        SheetTipRow{"x = 1", 0, "sets nothing: no electrode 0 (1 to 4)", "no electrode 0"},
        SheetTipRow{"Fi7 = 1", 0, "sets nothing: no electrode 7 (1 to 4)", "no electrode 7"},
        SheetTipRow{"x20 = 1", 0, "sets nothing: no probe 20 (10 to 19)", "no probe 20"},
        SheetTipRow{"typ12 = 1", 0,
                    "sets nothing: index 12 names a probe, which takes only x and y",
                    "a probe takes only x and y"},
        SheetTipRow{"a12 = 1", 0, "sets nothing: index 12 names a probe, which takes only x and y",
                    "the tank side takes no probe index"},
        SheetTipRow{"x99999999999 = 1", 0, "sets nothing: an index beyond 32 bits",
                    "an index beyond 32 bits"},
        SheetTipRow{"typ1 = 3.0E+0009", 0, "sets nothing: type 3000000000 does not fit 32 bits",
                    "a type beyond 32 bits is ignored"},
        SheetTipRow{"typ1 = 1.0E+0030", 0,
                    "sets nothing: type 1e+30 lies beyond the 64-bit range, and ReSet stops here "
                    "with a fault",
                    "a type beyond 64 bits faults the set-up"},
        SheetTipRow{"   ", 0, "", "a blank line says nothing"}),
    RowName{});

}  // namespace
