// Files that are replaced whole or not at all.
//
// The new content goes to a temporary file in the target's own folder (".NAME.XXXXXX"), is
// flushed to the disk and then renamed over the target, so that a reader (or a crash) sees either
// the old file or the complete new one, never a truncated one. The new file takes the mode of the
// file it replaces, or 0666 less the umask. On any failure the temporary file is removed, the
// target is left as it was and a TSolveError says why.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace solve {

// Fails early, before any work, when `path` could not be replaced: its folder is missing or
// refuses a new file, or the path names a folder. Creates and removes a temporary file to find
// out. `what` names the file in the message ("the picture").
void CheckReplaceable(const std::string& path, const std::string& what);

// Calls write(file) on the temporary file, then puts it in place. `write` reports its own
// failures by throwing TSolveError; write errors of the stream itself are found here.
void WriteReplacing(const std::string& path, const std::string& what,
                    const std::function<void(std::FILE* file)>& write);

}  // namespace solve
