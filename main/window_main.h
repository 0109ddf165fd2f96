// The window's start-up: creates the application and the main window, runs the event loop and
// returns the program's exit code. `mailbox` is the answers' first line (none: the build's).
#pragma once

#include <optional>
#include <string>

int RunWindow(int argc, char** argv, const std::optional<std::string>& mailbox);
