#include "solve.h"

#include <cstdio>
#include <string_view>

namespace solve {

bool Requested(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--solve") return true;
  }
  return false;
}

int Main(int /*argc*/, char** /*argv*/) {
  std::fputs("quellor: --solve is not built yet\n", stderr);
  return 2;
}

}  // namespace solve
