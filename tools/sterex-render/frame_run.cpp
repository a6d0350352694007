#include "frame_run.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The run's shared state: one lock and one condition for every stage, as the stages
// change it a few times per frame.
class FrameRun {
 public:
  FrameRun(const FrameStages& stages, unsigned encoders)
      : stages_(stages),
        encoders_(std::max(1u, encoders)),
        readOk_(stages.count),
        encoded_(stages.count),
        uses_(stages.count) {}

  std::optional<std::size_t> Run() {
    std::vector<std::thread> threads;
    try {
      threads.emplace_back(&FrameRun::ReadEvery, this);
      threads.emplace_back(&FrameRun::AppendEvery, this);
      for (unsigned i = 0; i < encoders_; ++i) threads.emplace_back(&FrameRun::EncodeEvery, this);
    } catch (const std::system_error&) {
      if (threads.size() < 3) {  // not even one encoder: stop those started, run in turn
        Stop();
        for (std::thread& thread : threads) thread.join();
        return RunInTurn();
      }
    }
    MakeEvery();
    for (std::thread& thread : threads) thread.join();
    ReleaseTheRest();
    return failed_;
  }

 private:
  enum : std::uint8_t { kPending, kDoneOk, kFailed };

  void Fail(std::size_t frame) {  // called with the lock held
    if (!failed_ || frame < *failed_) failed_ = frame;
    stop_ = true;
    changed_.notify_all();
  }

  void Stop() {
    std::lock_guard lock(mutex_);
    stop_ = true;
    changed_.notify_all();
  }

  void ReadEvery() {
    for (std::size_t frame = 0; frame < stages_.count; ++frame) {
      {
        // One surface waits while a picture is made.
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || frame <= nextToMake_ + 1; });
        if (stop_) return;
      }
      const bool ok = stages_.read(frame);
      std::lock_guard lock(mutex_);
      readOk_[frame] = ok ? kDoneOk : kFailed;
      read_ = frame + 1;
      changed_.notify_all();
      if (!ok) return;
    }
  }

  void MakeEvery() {
    for (std::size_t frame = 0; frame < stages_.count; ++frame) {
      {
        std::unique_lock lock(mutex_);
        // Room for the picture: with this one at most encoders + 2, and at most as many
        // encoded frames waiting to be appended.
        changed_.wait(lock, [&] {
          return stop_ ||
                 (read_ > frame && frame <= appended_ + encoders_ && alive_ < encoders_ + 2);
        });
        if (stop_) break;
        nextToMake_ = frame;
        changed_.notify_all();
        if (readOk_[frame] != kDoneOk) {
          Fail(frame);
          break;
        }
      }
      const bool ok = stages_.make(frame);
      std::lock_guard lock(mutex_);
      if (!ok) {
        Fail(frame);
        break;
      }
      made_ = frame + 1;
      ++alive_;
      nextToMake_ = frame + 1;
      uses_[frame] = frame + 1 < stages_.count ? 2 : 1;  // its frame, and the next one's
      toEncode_.push_back(frame);
      changed_.notify_all();
    }
    std::lock_guard lock(mutex_);
    makingDone_ = true;
    changed_.notify_all();
  }

  void EncodeEvery() {
    for (;;) {
      std::size_t frame = 0;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || !toEncode_.empty() || makingDone_; });
        if (stop_ || toEncode_.empty()) return;
        frame = toEncode_.front();
        toEncode_.pop_front();
      }
      const bool ok = stages_.encode(frame);
      std::lock_guard lock(mutex_);
      encoded_[frame] = ok ? kDoneOk : kFailed;
      if (!ok) Fail(frame);
      // Released under the lock, so that the count of pictures alive is never behind.
      Used(frame);
      if (frame > 0) Used(frame - 1);
      changed_.notify_all();
    }
  }

  void AppendEvery() {
    for (std::size_t frame = 0; frame < stages_.count; ++frame) {
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] {
          return stop_ || encoded_[frame] != kPending || (makingDone_ && frame >= made_);
        });
        if (stop_ || encoded_[frame] != kDoneOk) return;
      }
      const bool ok = stages_.append(frame);
      std::lock_guard lock(mutex_);
      if (!ok) {
        Fail(frame);
        return;
      }
      appended_ = frame + 1;
      changed_.notify_all();
    }
  }

  // One stage less to use the frame's picture; called with the lock held.
  void Used(std::size_t frame) {
    if (--uses_[frame] > 0) return;
    stages_.release(frame);
    --alive_;
  }

  // Made pictures whose frames were never encoded, when the run stopped.
  void ReleaseTheRest() {
    for (std::size_t frame = 0; frame < made_; ++frame) {
      if (uses_[frame] > 0) {
        uses_[frame] = 0;
        stages_.release(frame);
      }
    }
  }

  std::optional<std::size_t> RunInTurn() {
    for (std::size_t frame = 0; frame < stages_.count; ++frame) {
      const bool ok = stages_.read(frame) && stages_.make(frame);
      if (ok) {
        made_ = frame + 1;
        uses_[frame] = 1;  // only the next frame's encoding: its own comes now
      }
      const bool done = ok && stages_.encode(frame) && stages_.append(frame);
      if (frame > 0 && uses_[frame - 1] > 0) {
        uses_[frame - 1] = 0;
        stages_.release(frame - 1);
      }
      if (!done) {
        ReleaseTheRest();
        return frame;
      }
    }
    ReleaseTheRest();
    return std::nullopt;
  }

  const FrameStages& stages_;
  const unsigned encoders_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::uint8_t> readOk_;
  std::vector<std::uint8_t> encoded_;
  std::vector<std::uint8_t> uses_;  // stages still to use each made picture
  std::deque<std::size_t> toEncode_;
  std::size_t read_ = 0;        // frames read
  std::size_t nextToMake_ = 0;  // the frame being made, or next to be
  std::size_t made_ = 0;
  std::size_t alive_ = 0;  // pictures made and not released
  std::size_t appended_ = 0;
  bool makingDone_ = false;
  bool stop_ = false;
  std::optional<std::size_t> failed_;
};

}  // namespace

std::optional<std::size_t> RunFrames(const FrameStages& stages, unsigned encoders) {
  if (stages.count == 0) return std::nullopt;
  FrameRun run(stages, encoders);
  return run.Run();
}
