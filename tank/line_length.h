// How much of a sheet line is read: the one rule for every front end.
//
// A sheet line counts up to its first kSheetLineBytes bytes; whatever follows them is never read.
// The sheet reader applies the rule itself (ParseSheetLine, and DescribeSheetLine on it), so a
// front end may hand it lines of any length and gets the answer of one that cut them there: the
// headless reader cuts its lines to bound its memory, the window's memo cuts overlong lines to
// keep its layout quick, the page hands its lines whole, and all three read the same.
// 70 000 blanks, then "A = 3.3" → the first 65 536 blanks: a blank line, which sets nothing.
#pragma once

#include <cstddef>
#include <string_view>

namespace tank {

// Generous for a sheet line: the reader looks at its first few dozen bytes that are not blanks,
// and the number conversion reaches infinity long before this many digits.
inline constexpr std::size_t kSheetLineBytes = 64 * 1024;

// The part of a line that counts: its first kSheetLineBytes bytes, or all of it when shorter.
// "A = 3.3" → "A = 3.3"; a line of 70 000 bytes → its first 65 536.
std::string_view CountedPartOfLine(std::string_view line);

}  // namespace tank
