// The application's title: the program file's name, without its folder and cut before its first
// full stop, its first letter upper-case and every later letter A..Z lower-case. It names the
// task-bar entry (application name, X11 window class) and is the caption of the error boxes; the
// window's own title bar reads "Quellor 2000" regardless.
// "build/quellor" → "Quellor", "C:/bin/TANK.SOLVER.EXE" → "Tank".
#pragma once

#include <string>
#include <string_view>

std::string ApplicationTitle(std::string_view programPath);
