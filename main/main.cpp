// Start-up: the headless solver when the arguments ask for it, the window otherwise. The solver
// never creates an application object, so it runs without a display; neither do --help and
// --version.
#include <cstdio>
#include <string_view>

#include "solve.h"
#include "window_main.h"

namespace {

constexpr const char* kUsage =
    "Usage: quellor                          opens the window\n"
    "       quellor --solve [OPTIONS] [SHEET] solves without a window (quellor --solve --help)\n";

}  // namespace

int main(int argc, char** argv) {
  if (solve::Requested(argc, argv)) return solve::Main(argc, argv);
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::puts("Quellor 2000 ver 0.150");
    return 0;
  }
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  return RunWindow(argc, argv);
}
