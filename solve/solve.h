// The headless solver: `quellor --solve [SHEET] [options]` runs one set-up, R runs and composes
// the answer as "Make e-mail" on the "VANA 1" page would, without any windowing toolkit.
//
// Standard output carries exactly the message lines; standard error the last run's two labels,
// a progress bar when it is a terminal, and any error. Exit status: 0 success, 2 a usage error or
// an unreadable/unwritable file, 3 a fault (the lines composed before it stay on standard output).
#pragma once

namespace solve {

// True when the arguments ask for the headless solver (--solve among them).
bool Requested(int argc, char** argv);

// Runs the solver and returns the process's exit status.
int Main(int argc, char** argv);

}  // namespace solve
