/*
 * Puts the bar and the messages under one mutex and turns the rows of single pictures into a count
 * for the run. Each picture made raises the base that Progress adds to.
 */
#include "run_console.h"

#include <cstdio>

RunConsole::RunConsole(bool showBar, int rowsPerPicture, std::size_t pictures)
    : rowsPerPicture_(rowsPerPicture), total_(rowsPerPicture * static_cast<int>(pictures)) {
  if (showBar) bar_ = std::make_unique<ProgressBar>(total_);
}

void RunConsole::Progress(int rowsDone) {
  std::lock_guard lock(mutex_);
  if (bar_) bar_->Update(counted_ + rowsDone);
}

void RunConsole::PictureMade() {
  std::lock_guard lock(mutex_);
  counted_ += rowsPerPicture_;
}

void RunConsole::PictureFailed(bool made) {
  std::lock_guard lock(mutex_);
  total_ -= rowsPerPicture_;
  // With two of three 100-row pictures made, a failed write leaves 100 of 200.
  if (made) counted_ -= rowsPerPicture_;
  if (bar_) bar_->Recount(counted_, total_);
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
