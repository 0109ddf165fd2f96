/*
 * Redraws one terminal line in place: Show remembers the widest drawing, and Erase clears the line
 * and zeroes that width, so the next Show draws at once.
 */
#include "progress_bar.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace solve {

bool TerminalKnowsEscapes(const char* term) {
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

void TProgressBar::Show(std::int32_t run, int position) {
  if (style_ == TStyle::Off) return;
  const auto now = std::chrono::steady_clock::now();
  const bool last = run == totalRuns_ && position == 10;
  // The final step bypasses the 50 ms limit, so 100% is drawn even right after another step.
  if (shownWidth_ > 0 && !last && now - lastShown_ < std::chrono::milliseconds(50)) return;
  lastShown_ = now;
  constexpr int kWidth = 30;
  // Batches done out of all batches; 64-bit, as a million runs have ten million batches.
  const std::int64_t done = static_cast<std::int64_t>(run - 1) * 10 + position;
  const std::int64_t total = static_cast<std::int64_t>(totalRuns_) * 10;
  // Run 25 of 100 at position 10: 250 of 1000 batches, 250 * 30 / 1000 = 7 marks.
  const auto filled = static_cast<int>(done * kWidth / total);
  const std::string bar(static_cast<std::size_t>(filled), '#');
  const int width = std::fprintf(terminal_, "\r[%-*s] %3d%% run %d/%d", kWidth, bar.c_str(),
                                 static_cast<int>(done * 100 / total), static_cast<int>(run),
                                 static_cast<int>(totalRuns_));
  std::fflush(terminal_);
  // The leading "\r" is counted but takes no column; a failed fprintf returns a negative number
  // and changes nothing.
  if (width > 1) shownWidth_ = std::max(shownWidth_, width - 1);
}

void TProgressBar::Erase() {
  if (shownWidth_ == 0) return;
  if (style_ == TStyle::Escapes) {
    std::fputs("\r\033[K", terminal_);
  } else {
    std::fprintf(terminal_, "\r%*s\r", shownWidth_, "");
  }
  std::fflush(terminal_);
  shownWidth_ = 0;
}

}  // namespace solve
