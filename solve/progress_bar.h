// A one-line progress bar on a terminal, 30 columns between the brackets:
//   [#######                       ]  25% run 25/100
// redrawn in place with "\r" after the steps of the runs (at most every 50 ms, so that a million
// short runs do not wait for the terminal) and erased when the runs end. Off (standard error is not
// a terminal, or --no-progress/--quiet), it draws nothing, so that redirected output carries only
// the labels. On a terminal that may not know cursor control (TERM unset or "dumb") it erases
// itself with blanks instead of the erase-line sequence: it never writes an escape sequence there.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace solve {

// True when TERM names a terminal that takes the erase-line sequence: set, not empty, not "dumb".
bool TerminalKnowsEscapes(const char* term);

class TProgressBar {
 public:
  enum class TStyle {
    Off,      // draws nothing
    Plain,    // "\r" and blanks only
    Escapes,  // erased with "\r\033[K"
  };

  // `totalRuns` runs of ten batches each.
  TProgressBar(std::FILE* terminal, std::int32_t totalRuns, TStyle style)
      : terminal_(terminal), totalRuns_(totalRuns), style_(totalRuns > 0 ? style : TStyle::Off) {}

  // `run` 1..totalRuns, `position` the run's progress 0..10.
  void Show(std::int32_t run, int position);

  // Erases the bar, leaving the cursor at the start of an empty line.
  void Erase();

 private:
  std::FILE* terminal_;
  std::int32_t totalRuns_;
  TStyle style_;
  int shownWidth_ = 0;  // characters of the bar on the line; 0: none shown
  std::chrono::steady_clock::time_point lastShown_;
};

}  // namespace solve
