// Where the program finds the window's module: beside the program (the build folder), else in
// the installed program-private folder relative to it. Only the program's own location counts: no
// variable of the environment or the command line changes which file is loaded.
#pragma once

#include <filesystem>
#include <vector>

std::vector<std::filesystem::path> WindowModuleCandidates(const std::filesystem::path& program);
