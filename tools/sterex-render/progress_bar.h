// A progress bar on stderr: rows done and time left, redrawn at most ten times a second.
#pragma once

#include <chrono>

class ProgressBar {
 public:
  explicit ProgressBar(int totalRows);
  // Called after each finished row (one caller at a time: RunConsole serialises them).
  void Update(int rowsDone);
  // A new total, with the rows done counted again: drawn at once.
  void Recount(int rowsDone, int totalRows);
  // Removes the bar from the terminal line.
  void Finish();

 private:
  void Draw(int rowsDone);

  int total_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
  bool drawn_ = false;
};
