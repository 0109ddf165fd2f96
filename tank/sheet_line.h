// What one sheet line sets: the tank item that ApplySheet stores it into and the value it stores
// there, or why the line sets nothing.
//
// Built on ParseSheetLine and the key table of sheet_keys.h, which ApplySheet stores by, so it
// agrees with ApplySheet line for line: a line described as setting an item is exactly one that
// ApplySheet stores, with the same value. The window uses it to mark and explain the sheet's
// lines. Never faults and leaves the floating-point flags as they were.
// "Fi1 = 8.00E+0000[V]" → {key fi, Sets, 8}; "siqma1 = 2" → {no key, UnknownName}.
#pragma once

#include <string_view>

#include "sheet.h"
#include "sheet_keys.h"

namespace tank {

struct TSheetEffect {
  TSheetLine line;                      // as ParseSheetLine reads it
  const TSheetKeyRow* key = nullptr;    // the key the name matches (SheetKeys()), null for none
  TSheetIdle idle = TSheetIdle::Blank;  // Sets when the line sets `key` at `line.index`
  Extended stored = 0;                  // what ApplySheet stores, where it Sets
  bool Sets() const { return idle == TSheetIdle::Sets; }
};

TSheetEffect DescribeSheetLine(std::string_view text);

// One number per item that a line can set (key and index), the same for two lines exactly when a
// later one overrides the earlier; -1 for a line that sets nothing.
int SheetTargetCode(const TSheetEffect& effect);

}  // namespace tank
