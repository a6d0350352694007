// The tool's terminal line during a run: the one progress bar and the failure messages,
// which come from different threads (rows on every core, pictures written on another) and
// must not cut into each other. The bar counts the rows of the pictures of the run; a
// picture that fails leaves the count, so a run with failures still ends full.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "progress_bar.h"

class RunConsole {
 public:
  // With `showBar` a progress bar over `pictures` pictures of `rowsPerPicture` rows.
  RunConsole(bool showBar, int rowsPerPicture, std::size_t pictures);
  // Rows done of the picture being made, after those of the pictures made before it.
  void Progress(int rowsDone);
  // The picture being made has all its rows.
  void PictureMade();
  // A picture failed: its rows leave the count, with those counted if it was made.
  void PictureFailed(bool made);
  // "sterex-render: message" on a line of its own, the bar removed first.
  void Report(const std::string& message);
  // Removes the bar at the end of the run.
  void Finish();

 private:
  std::mutex mutex_;
  std::unique_ptr<ProgressBar> bar_;
  const int rowsPerPicture_;
  int total_;
  int counted_ = 0;  // rows of the pictures made and not failed since
};
