// Start-up: one parser reads the command line of both modes. Without arguments (or with only
// --mailbox, which the window's answers then open with) the window opens;
// --solve runs the headless solver, which never creates an application object, so it runs
// without a display; neither do --help, --version and the usage errors.
#include <span>

#include "options.h"
#include "solve.h"
#include "window_main.h"

int main(int argc, char** argv) {
  const solve::TParsed parsed =
      solve::ParseOptions(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
  if (parsed.window) return RunWindow(argc, argv, parsed.mailbox);
  return solve::Main(parsed);
}
