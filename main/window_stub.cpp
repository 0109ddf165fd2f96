#include <cstdio>

#include "window_main.h"

int RunWindow(int /*argc*/, char** /*argv*/) {
  std::fputs("quellor: this build has no window; use --solve\n", stderr);
  return 2;
}
