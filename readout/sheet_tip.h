// What the sheet's tooltip says about one line: what it sets, in words and units, or that it sets
// nothing and why, and whether a later line overrides it. Numbers as the sheet writes them, with a
// full stop and up to 15 significant digits.
// "x1 = 9.89E-0001[m]" → "x1 = 0.989 m: electrode 1, x"
// "siqma1 = 2"         → "sets nothing: no key 'siqma'"
// "x1 = 1", overridden by line 31 → "x1 = 1 m: electrode 1, x; overridden by line 31"
#pragma once

#include <string>

#include "sheet_line.h"

// `overriddenBy`: the number (from 1) of the later line that sets the same item, 0 for none.
// Empty for a blank line.
std::string SheetLineTip(const tank::TSheetEffect& effect, int overriddenBy);
