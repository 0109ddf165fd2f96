// A one-line progress bar on a terminal, 30 columns between the brackets:
//   [#######                       ]  25% run 25/100
// redrawn in place with "\r" after the steps of the runs (at most every 50 ms, so that a million
// short runs do not wait for the terminal) and erased when the runs end. Draws nothing when off
// (standard error is not a terminal), so that redirected output carries only the labels.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace solve {

class TProgressBar {
 public:
  // `totalRuns` runs of ten batches each; `on` false: every call does nothing.
  TProgressBar(std::FILE* terminal, std::int32_t totalRuns, bool on)
      : terminal_(terminal), totalRuns_(totalRuns), on_(on && totalRuns > 0) {}

  // `run` 1..totalRuns, `position` the run's progress 0..10.
  void Show(std::int32_t run, int position);

  // Erases the bar, leaving the cursor at the start of an empty line.
  void Erase();

 private:
  std::FILE* terminal_;
  std::int32_t totalRuns_;
  bool on_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point lastShown_;
};

}  // namespace solve
