#include "picture_run.h"

#include <pthread.h>

#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "picture_output.h"

namespace {

// A job handed from one stage to the next, with whether it is still going.
struct Passed {
  std::size_t job;
  bool ok;
};

// One stage's jobs for the next, in order; Put waits while `capacity` are waiting, which
// is what bounds the memory held by jobs between stages.
class Handoff {
 public:
  explicit Handoff(std::size_t capacity) : capacity_(capacity) {}

  void Put(Passed passed) {
    std::unique_lock lock(mutex_);
    roomFor_.wait(lock, [this] { return waiting_.size() < capacity_; });
    waiting_.push_back(passed);
    ready_.notify_one();
  }

  // The next job, or none once Close has been called and every job was taken.
  std::optional<Passed> Take() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return !waiting_.empty() || closed_; });
    if (waiting_.empty()) return std::nullopt;
    const Passed passed = waiting_.front();
    waiting_.pop_front();
    roomFor_.notify_one();
    return passed;
  }

  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    ready_.notify_one();
  }

 private:
  const std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable roomFor_;
  std::deque<Passed> waiting_;
  bool closed_ = false;
};

void ReadEvery(const PictureStages& stages, Handoff& read) {
  for (std::size_t job = 0; job < stages.count; ++job) read.Put({job, stages.read(job)});
  read.Close();
}

void WriteEvery(const PictureStages& stages, Handoff& made) {
  UnblockEndingSignals();
  while (const std::optional<Passed> passed = made.Take()) {
    const bool ok = passed->ok && stages.write(passed->job);
    stages.finish(passed->job, ok);
    // With pictures still to make, a signal ends the run.
    if (passed->job + 1 < stages.count) ReleaseEndingSignals();
  }
}

}  // namespace

void RunPicturesInTurn(const PictureStages& stages) {
  for (std::size_t job = 0; job < stages.count; ++job) {
    ReleaseEndingSignals();  // with pictures still to make, a signal ends the run
    const bool ok = stages.read(job) && stages.make(job) && stages.write(job);
    stages.finish(job, ok);
  }
}

void RunPicturesOverlapped(const PictureStages& stages) {
  // One waiting in each handoff, and one held by the stage that waits to put it there.
  Handoff read(1);
  Handoff made(1);
  sigset_t callerMask;
  BlockEndingSignals(&callerMask);
  std::thread writer;
  std::thread reader;
  try {
    writer = std::thread(WriteEvery, std::cref(stages), std::ref(made));
    reader = std::thread(ReadEvery, std::cref(stages), std::ref(read));
  } catch (const std::system_error&) {
    if (writer.joinable()) {
      made.Close();
      writer.join();
    }
    pthread_sigmask(SIG_SETMASK, &callerMask, nullptr);
    RunPicturesInTurn(stages);
    return;
  }
  while (const std::optional<Passed> passed = read.Take()) {
    made.Put({passed->job, passed->ok && stages.make(passed->job)});
  }
  made.Close();
  reader.join();
  writer.join();
}
