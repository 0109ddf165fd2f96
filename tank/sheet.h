// The parameter sheet: lines such as "x1 = 9.89E-0001[m]" that give the tank its parameters.
//
// ParseSheetLine splits one line into a name, an index and a value and never rejects a line;
// ApplySheet stores each line that names a key of sheet_keys.h into the tank, the last line for an
// item winning. Lines that name nothing known, or an index outside the tank's arrays, are ignored.
// The decimal point is always ".", whatever the locale. Reading a sheet raises no fault except
// where a "typ" value lies beyond the 64-bit integer range (invalid operation, from its rounding).
// A line is read up to its first kSheetLineBytes bytes (line_length.h), whatever its length.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tank_state.h"

namespace tank {

struct TSheetLine {
  std::string name;        // lower-case letters a..z only; may be empty
  std::int32_t index = 0;  // the index digits' value; 0 when there are none
  bool indexFits = true;   // false when the index digits exceed 32 bits (index is then 0)
  Extended value = 0;      // the number, by TextToExtended
  // The number's characters as read (lower case, blanks and '=' left out), and where they lie in
  // the line: from the first of them to the character the reading stopped at, which is the first
  // one not read (both offsets from the line's start; equal where the line has no number).
  std::string number;
  std::size_t numberBegin = 0;
  std::size_t numberEnd = 0;
};

// "Fi1 = 8.00E+0000[V]" → {"fi", 1, 8.0}; "A = 4.60E+0000[m]" → {"a", 0, 4.6}.
TSheetLine ParseSheetLine(std::string_view line);

// The sheet's number conversion, independent of the locale. A well-formed text gives N × 10^k;
// a malformed one gives the digits read so far as one integer, unsigned and unscaled:
// "2.53e+0004" → 25300, "2--" → 2, "4.6e" → 46, "-" → 0. Never faults: a magnitude beyond the
// extended range gives infinity, one below it 0.
Extended TextToExtended(std::string_view text);

// The length of the part of `text` that TextToExtended reads as a number in the well-formed sense:
// all of it for a well-formed text, else the part before the character where the form breaks.
// "2.53e+0004" → 10, "4.6.0" → 3, "2--" → 1, "4.6e" → 3, "-" → 0.
std::size_t WellFormedLength(std::string_view text);

// Stores every recognised line, in order, into its key's item (SheetKeys(): TankSide, Sigma,
// Electrode and Probe); leaves every item that no line names as it was.
void ApplySheet(TTank& tank, std::span<const std::string> lines);

// The lines of the sheet that the program starts with: those of the file tank/default.sheet, built
// into the core, which the tests and the picture script read too.
const std::vector<std::string>& DefaultSheet();

}  // namespace tank
