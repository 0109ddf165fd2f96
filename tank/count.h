// The iteration count typed by the user: any text gives some 32-bit count, never an error.
//
// Leading spaces are skipped; a sign or a hexadecimal prefix ("$", "x", "X", "0x", "0X") may
// follow; reading stops at the first character that is not a digit. An incomplete reading gives
// the digits so far without their sign; a complete one wraps into 32 bits.
// "300" → 300, "12x" → 12, "-12x" → 12, "-5" → -5, "$10" → 16, "2147483648" → -2147483648,
// "3000000000" → 300000000, "$FFFFFFFF" → -1, "abc" → 0.
#pragma once

#include <cstdint>
#include <string_view>

namespace tank {

std::int32_t TextToCount(std::string_view text);

}  // namespace tank
