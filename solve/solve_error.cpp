#include "solve_error.h"

#include <cstring>

namespace solve {

std::string FileErrorText(const std::string& what, const std::string& path, int error) {
  return "cannot " + what + " '" + path + "': " + std::strerror(error);
}

}  // namespace solve
