// The headless solver: `quellor --solve [SHEET] [options]` runs one set-up, R runs and composes
// the answer as "Make e-mail" on the "VANA 1" page would, without any windowing toolkit (no
// application object, no display connection).
//
// Order of the job: the options, the password file and the output paths are checked first (a
// usage error costs no work); the sheet is read with bounded memory; the set-up, the runs and the
// answer follow. --picture and --grid are written after the answer has been composed and before
// it is printed, only when nothing failed, each replacing its file at once.
//
// Standard output carries exactly the answer lines; standard error the two labels as they stand
// after the runs, a progress bar when it is a terminal, and any error. Exit status: 0 success,
// 2 a usage error or an unreadable/unwritable file (nothing produced; only a standard output that
// refuses the answer is found after the files were written), 3 a fault (its text on
// standard error, the answer lines composed before it on standard output, no file written);
// see solve_error.h.
#pragma once

#include "options.h"

namespace solve {

// Does what the parsed command line asks of the solver's side (it does not open the window):
// writes the help, the version or the usage error, or runs the solver. Returns the process's
// exit status; a standard output that refuses the help or the version gives kExitUsage.
int Main(const TParsed& parsed);

}  // namespace solve
