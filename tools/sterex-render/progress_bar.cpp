/*
 * Draws the bar by rewriting one terminal line, and estimates the time left from the average time
 * per row so far. Both callers of Draw set lastDraw_ first, because Draw takes the elapsed time
 * from it.
 */
#include "progress_bar.h"

#include <cstdio>

namespace {
constexpr int kBarWidth = 30;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
}  // namespace

ProgressBar::ProgressBar(int totalRows)
    : total_(totalRows), start_(std::chrono::steady_clock::now()), lastDraw_(start_) {}

void ProgressBar::Update(int rowsDone) {
  const auto now = std::chrono::steady_clock::now();
  // The first and the last update skip the interval, so a finished count is shown however soon it
  // comes.
  if (rowsDone < total_ && drawn_ && now - lastDraw_ < kRedrawInterval) return;
  lastDraw_ = now;
  Draw(rowsDone);
}

void ProgressBar::Recount(int rowsDone, int totalRows) {
  total_ = totalRows;
  lastDraw_ = std::chrono::steady_clock::now();
  Draw(rowsDone);
}

void ProgressBar::Draw(int rowsDone) {
  const double elapsed = std::chrono::duration<double>(lastDraw_ - start_).count();
  const int filled = total_ > 0 ? rowsDone * kBarWidth / total_ : kBarWidth;
  char bar[kBarWidth + 1];
  for (int i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '#' : '.';
  bar[kBarWidth] = '\0';
  char left[32] = "";
  if (rowsDone > 0 && rowsDone < total_) {
    // With 100 of 400 rows done in 10 seconds, 10 / 100 * 300 gives 30, shown as 0:30.
    const long seconds = static_cast<long>(elapsed / rowsDone * (total_ - rowsDone) + 0.5);
    std::snprintf(left, sizeof left, ", %ld:%02ld left", seconds / 60, seconds % 60);
  }
  std::fprintf(stderr, "\r\033[KRendering [%s] %d/%d rows%s", bar, rowsDone, total_, left);
  std::fflush(stderr);
  drawn_ = true;
}

void ProgressBar::Finish() {
  if (!drawn_) return;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
}
