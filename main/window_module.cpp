// The window as a module that the program loads only when the window opens (window_loader.cpp):
// its one entry point, with C linkage so that the loader finds it by name.
#include <optional>
#include <string>

#include "window_main.h"

extern "C" __attribute__((visibility("default"))) int QuellorRunWindow(int argc, char** argv,
                                                                       const char* mailbox) {
  return RunWindow(argc, argv,
                   mailbox != nullptr ? std::optional<std::string>(mailbox) : std::nullopt);
}
