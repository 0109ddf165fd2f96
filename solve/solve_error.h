// The headless solver's exit statuses and its one error type.
//
// 0: the answer is on standard output and every requested file is in place.
// 1: an internal error (an exception the solver did not expect); not reached in normal use.
// 2: a usage error, or a file that cannot be read or written; nothing was produced.
// 3: a fault of the tank (tank::TFault): its text on standard error, the answer lines composed
//    before it on standard output, no file written.
#pragma once

#include <stdexcept>
#include <string>

namespace solve {

constexpr int kExitSuccess = 0;
constexpr int kExitInternal = 1;
constexpr int kExitUsage = 2;
constexpr int kExitFault = 3;

// A usage error or a file that cannot be read or written; its text is the whole message, ready
// for standard error after "quellor: ". Always exits with kExitUsage.
class TSolveError : public std::runtime_error {
 public:
  explicit TSolveError(const std::string& message) : std::runtime_error(message) {}
};

// "cannot read the sheet 'in.txt': No such file or directory", from errno's value.
std::string FileErrorText(const std::string& what, const std::string& path, int error);

}  // namespace solve
