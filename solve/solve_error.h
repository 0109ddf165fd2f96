// The headless solver's exit statuses and its one error type.
//
// 0: the answer is on standard output and every requested file is in place.
// 1: an internal error (an exception the solver did not expect); not reached in normal use.
// 2: a usage error, or a file that cannot be read or written; nothing was produced.
// 3: a fault of the tank (tank::TFault): its text on standard error, the answer lines composed
//    before it on standard output, no file written.
//
// Every message on standard error but the two labels begins with kMessagePrefix; a file name or
// an argument in a message shows its control characters escaped, so that a name cannot move the
// cursor or forge a line of its own.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace solve {

constexpr int kExitSuccess = 0;
constexpr int kExitInternal = 1;
constexpr int kExitUsage = 2;
constexpr int kExitFault = 3;

constexpr const char* kMessagePrefix = "quellor: ";

// A usage error or a file that cannot be read or written; its text is the whole message, ready
// for standard error after "quellor: ". Always exits with kExitUsage.
class TSolveError : public std::runtime_error {
 public:
  explicit TSolveError(const std::string& message) : std::runtime_error(message) {}
};

// The text with each control character (0x00..0x1F, 0x7F) as a C escape and each backslash
// doubled: "a\nb" (a line break) → "a\\nb", ESC → "\\x1b"; everything else, UTF-8 included,
// unchanged.
std::string PrintableText(std::string_view text);

// A file name for a message, in single quotes, its control characters escaped: "'in.txt'".
std::string QuotedName(std::string_view path);

// "cannot read the sheet 'in.txt': No such file or directory", from errno's value.
std::string FileErrorText(const std::string& what, const std::string& path, int error);

}  // namespace solve
