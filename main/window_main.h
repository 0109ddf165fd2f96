// The window's start-up: creates the application and the main window, runs the event loop and
// returns the program's exit code.
#pragma once

int RunWindow(int argc, char** argv);
