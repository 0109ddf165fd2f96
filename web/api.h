// The page's entry points into the core: the four handlers of the window ("ReSet", "Iterating",
// "Make e-mail" and the picture's tooltip), the sheet's marks and the large view's read-outs over
// one tank and one picture surface, as plain C functions for the WebAssembly module that the
// page's worker runs.
//
// Strings go in as NUL-terminated UTF-8 and come out as pointers into buffers that the module
// keeps until the next call. A handler returns 0 when it ran to its end and 1 when a fault ended
// it; quellor_fault_text() then gives the error box's text. Nothing is undone after a fault: the
// picture, the labels and the mail lines are as the core left them, as in the window.
#pragma once

#include <cstdint>

extern "C" {

// "ReSet": the set-up from the sheet's text (lines split at "\n", as the window's memo gives them).
int quellor_reset(const char* sheet);

// "Iterating": one run of the count that the text gives (any text gives some count). The
// progress bar's positions 0..10 go to the page as the run goes (quellor_progress in the worker).
int quellor_iterate(const char* countText);

// "Make e-mail" with the page named `page` in front, by its name in the window's form ("VANA1",
// "TabSheet1", …; answer.h says which answer each gets), the answer opening with `mailbox`: the
// lines, joined by "\n", are in quellor_mail_text(), those written before a fault included.
int quellor_mail(const char* page, const char* mailbox, const char* userId, const char* password,
                 const char* separator);
const char* quellor_mail_text();

// The note beside the answer for `mailbox` (mailbox_note.h): its words while the mailbox is a
// placeholder, else "".
const char* quellor_mailbox_note(const char* mailbox);

// The build's service mailbox, the page's default.
const char* quellor_service_mailbox();

// The labels after the latest run: "Poc.Iteraci = 300", "Max.Odchylka = 12".
const char* quellor_iter_count_text();
const char* quellor_max_delta_text();

// The error box's text of the latest fault: "Floating point division by zero."
const char* quellor_fault_text();

// The picture surface: 205 × 205 colours, row-major, red in bits 0..7, green 8..15, blue 16..23.
const std::int32_t* quellor_pixels();
int quellor_picture_size();

// The tooltip of picture pixel (X, Y): "Cell (43, 36): 8.000000 V, fixed"; "" off the grid.
const char* quellor_cell_tip(int X, int Y, const char* separator);

// The marks of the sheet's text, split into lines as quellor_reset splits it, as JSON
// (sheet_marks.h): [{"line":1,"kind":"sets","title":"A = 4.6 m: tank side"}, …]; the window's
// sheet tooltips and dimming, line by line.
const char* quellor_sheet_marks(const char* sheet);

// The large view's status line after the latest "ReSet" or "Iterating" (view_marks.h), which is
// the picture's description too: "Iterations: 300 · largest change of the last run: 12 µV".
const char* quellor_view_status();

// The large view's marks after the latest "ReSet" or "Iterating", the electrodes' first, one a
// line of number, cell X, cell Y and text split by tabs: "10\t11\t33\t10: 4.712346 V"; "" before
// the first set-up, as the window draws none then.
const char* quellor_view_marks(const char* separator);

// The large view's whole-number enlargement for an area of `width` × `height` pixels.
int quellor_view_scale(int width, int height);

// The colour scale's `span` + 1 colours, 10 V first and 0 V last, in the picture's colour form;
// `span` is taken as 1..8200 (a picture enlarged 40 times).
const std::int32_t* quellor_scale_colours(int span);

// The 43 lines of the sheet that the memo holds at start, joined by "\n".
const char* quellor_default_sheet();

// `runs` runs of `count` sweeps on a scratch tank of the default sheet, which no other call sees:
// the engines optimise the relaxation's code only for calls after the first that ran it long
// (no on-stack replacement for WebAssembly), so the worker runs this once the page is ready and
// the user's first press gets the optimised code. The float flags end cleared.
void quellor_warm_up(int runs, int count);

// Back to the state of program start.
void quellor_restart();

// Only in the core built with threads (QUELLOR_WEB_THREAD_POOL, the size of its pool of
// workers): how many threads "Iterating" may give the fast kernel from now on, the page's share of
// the machine, clamped to 1..pool + 1 (the calling thread and the pool's). Returns the budget set.
// The one-thread core has no such entry and runs one thread.
int quellor_set_thread_budget(int budget);

}  // extern "C"
