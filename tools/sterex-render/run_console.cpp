/*
 * Puts one mutex around the bar and the messages, so that threads take turns on stderr; without a
 * bar, progress is dropped but messages still print.
 */
#include "run_console.h"

#include <cstdio>

RunConsole::RunConsole(bool showBar, int totalRows)
    : bar_(showBar ? std::make_unique<ProgressBar>(totalRows) : nullptr) {}

void RunConsole::Progress(int rowsDone) {
  std::lock_guard lock(mutex_);
  if (bar_) bar_->Update(rowsDone);
}

void RunConsole::Report(const std::string& message) {
  std::lock_guard lock(mutex_);
  if (bar_) bar_->Finish();
  std::fprintf(stderr, "sterex-render: %s\n", message.c_str());
}

void RunConsole::Finish() {
  std::lock_guard lock(mutex_);
  if (bar_) bar_->Finish();
}
