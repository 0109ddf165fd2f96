// The error box's text of a fault that ended a handler: the fault's text, with a full stop added
// when the text ends in a character that sorts after "." (compared as unsigned bytes, so a final
// non-ASCII byte sorts after it too). "Done." and "Stop!" stay as they are, "Why?" gets one.
// "Invalid floating point operation" → "Invalid floating point operation."
#pragma once

#include <string>
#include <string_view>

std::string FaultBoxText(std::string_view message);
