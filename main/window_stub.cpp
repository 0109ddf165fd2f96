/*
 * Stands in for the window: prints one line to stderr and returns 2, reading none of its
 * arguments.
 */
#include <cstdio>

#include "window_main.h"

int RunWindow(int /*argc*/, char** /*argv*/, const std::optional<std::string>& /*mailbox*/) {
  std::fputs("quellor: this build has no window; use --solve\n", stderr);
  return 2;
}
