// Start-up: the headless solver when the arguments ask for it, the window otherwise. The solver
// never creates an application object, so it runs without a display.
#include "solve.h"
#include "window_main.h"

int main(int argc, char** argv) {
  if (solve::Requested(argc, argv)) return solve::Main(argc, argv);
  return RunWindow(argc, argv);
}
