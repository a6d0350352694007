// The tool's terminal line during a run: the one progress bar and the failure messages,
// which come from different threads (rows on every core, pictures written on another) and
// must not cut into each other.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "progress_bar.h"

class RunConsole {
 public:
  // With `showBar` a progress bar over `totalRows`.
  RunConsole(bool showBar, int totalRows);
  void Progress(int rowsDone);
  // "sterex-render: message" on a line of its own, the bar removed first.
  void Report(const std::string& message);
  // Removes the bar at the end of the run.
  void Finish();

 private:
  std::mutex mutex_;
  std::unique_ptr<ProgressBar> bar_;
};
