// What the sheet's tooltip says about one line: what it sets, in words and units, or that it sets
// nothing and why, and whether a later line overrides it. Numbers as the sheet writes them, with a
// full stop and up to 15 significant digits.
// "x1 = 9.89E-0001[m]" → "x1 = 0.989 m: electrode 1, x"
// "siqma1 = 2"         → "sets nothing: no key 'siqma'"
// "x1 = 1", overridden by line 31 → "x1 = 1 m: electrode 1, x; overridden by line 31"
//
// Beside it, a mark of its own for a line that sets its item from a number read only in part:
// the reading stopped at a character that is not part of a number, or the number's form breaks
// and the set-up takes its first digits as one whole number. A unit in brackets after the number,
// blanks and a number whose unread end changes nothing ("typ1 = 2--") are no partial read.
// "A = 4,60E+0000[m]" → "read as 4 m; ',60E+0000' after the number is not read"
// "x1 = 1.5.2[m]"     → "read as 15 m; '1.5.2' is not a well-formed number, ..."
#pragma once

#include <string>
#include <string_view>

#include "sheet_line.h"

// `overriddenBy`: the number (from 1) of the later line that sets the same item, 0 for none.
// Empty for a blank line.
std::string SheetLineTip(const tank::TSheetEffect& effect, int overriddenBy);

// The partial read of `line`, described by `effect` (DescribeSheetLine(line)): its words, empty
// where the line sets nothing or its number is read whole. Outside text in the words is cut to a
// few characters and shows control characters and broken UTF-8 as \xNN.
std::string SheetLinePartialTip(const tank::TSheetEffect& effect, std::string_view line);
