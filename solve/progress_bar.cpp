#include "progress_bar.h"

#include <string>

namespace solve {

void TProgressBar::Show(std::int32_t run, int position) {
  if (!on_) return;
  const auto now = std::chrono::steady_clock::now();
  const bool last = run == totalRuns_ && position == 10;
  if (shown_ && !last && now - lastShown_ < std::chrono::milliseconds(50)) return;
  lastShown_ = now;
  constexpr int kWidth = 30;
  // Batches done out of all batches; 64-bit, as a million runs have ten million batches.
  const std::int64_t done = static_cast<std::int64_t>(run - 1) * 10 + position;
  const std::int64_t total = static_cast<std::int64_t>(totalRuns_) * 10;
  const auto filled = static_cast<int>(done * kWidth / total);
  const std::string bar(static_cast<std::size_t>(filled), '#');
  std::fprintf(terminal_, "\r[%-*s] %3d%% run %d/%d", kWidth, bar.c_str(),
               static_cast<int>(done * 100 / total), static_cast<int>(run),
               static_cast<int>(totalRuns_));
  std::fflush(terminal_);
  shown_ = true;
}

void TProgressBar::Erase() {
  if (!shown_) return;
  std::fputs("\r\033[K", terminal_);
  std::fflush(terminal_);
  shown_ = false;
}

}  // namespace solve
