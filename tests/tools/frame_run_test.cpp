// The frames of an animation on their threads, with stages that record what they saw:
// order, the pictures each encoding needs, the memory bound, and a stop at the first
// frame that fails, whatever its stage.
#include "frame_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kNever = ~std::size_t{0};

// What the stages saw, from whichever thread called them; each check that must hold at
// the moment of a call counts a fault.
struct Record {
  std::mutex mutex;
  std::vector<std::size_t> read, made, appended, released;
  std::set<std::size_t> alive;  // made and not released
  std::set<std::size_t> encoded;
  std::size_t mostAlive = 0;
  int faults = 0;
  std::set<std::thread::id> makeThreads, encodeThreads;
};

FrameStages RecordingStages(Record& r, std::size_t count, const char* failStage,
                            std::size_t failAt) {
  const std::string stage = failStage;
  FrameStages s;
  s.count = count;
  s.read = [&r, stage, failAt](std::size_t f) {
    std::lock_guard lock(r.mutex);
    r.read.push_back(f);
    return !(stage == "read" && f == failAt);
  };
  s.make = [&r, stage, failAt](std::size_t f) {
    std::lock_guard lock(r.mutex);
    r.makeThreads.insert(std::this_thread::get_id());
    if (std::find(r.read.begin(), r.read.end(), f) == r.read.end()) ++r.faults;
    if (stage == "make" && f == failAt) return false;
    r.made.push_back(f);
    r.alive.insert(f);
    r.mostAlive = std::max(r.mostAlive, r.alive.size());
    return true;
  };
  s.encode = [&r, stage, failAt](std::size_t f) {
    {
      std::lock_guard lock(r.mutex);
      r.encodeThreads.insert(std::this_thread::get_id());
      // The frame's picture and the one before must both exist.
      if (!r.alive.count(f) || (f > 0 && !r.alive.count(f - 1))) ++r.faults;
    }
    std::this_thread::yield();  // let others run meanwhile
    std::lock_guard lock(r.mutex);
    r.encoded.insert(f);
    return !(stage == "encode" && f == failAt);
  };
  s.append = [&r, stage, failAt](std::size_t f) {
    std::lock_guard lock(r.mutex);
    if (!r.encoded.count(f)) ++r.faults;
    r.appended.push_back(f);
    return !(stage == "append" && f == failAt);
  };
  s.release = [&r](std::size_t f) {
    std::lock_guard lock(r.mutex);
    if (r.alive.erase(f) != 1) ++r.faults;  // released twice, or never made
    r.released.push_back(f);
  };
  return s;
}

std::vector<std::size_t> Upto(std::size_t n) {
  std::vector<std::size_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = i;
  return v;
}

TEST(RunFrames, AppendsEveryFrameInOrderWithFewPicturesAlive) {
  for (unsigned encoders : {1u, 3u, 8u}) {
    SCOPED_TRACE(encoders);
    Record r;
    const std::optional<std::size_t> failed =
        RunFrames(RecordingStages(r, 200, "", kNever), encoders);
    EXPECT_FALSE(failed.has_value());
    EXPECT_EQ(r.faults, 0);
    EXPECT_EQ(r.read, Upto(200));
    EXPECT_EQ(r.made, Upto(200));
    EXPECT_EQ(r.appended, Upto(200));
    EXPECT_TRUE(r.alive.empty()) << "every picture released";
    EXPECT_EQ(r.released.size(), 200u);
    EXPECT_LE(r.mostAlive, encoders + 2);
    EXPECT_EQ(r.makeThreads.size(), 1u);
    EXPECT_LE(r.encodeThreads.size(), encoders);
    EXPECT_EQ(r.makeThreads.count(std::this_thread::get_id()), 1u) << "made on the caller";
  }
}

TEST(RunFrames, StopsAtTheFirstFrameThatFailsAndReleasesWhatWasMade) {
  for (const char* stage : {"read", "make", "encode", "append"}) {
    for (std::size_t at : {std::size_t{0}, std::size_t{7}, std::size_t{49}}) {
      SCOPED_TRACE(std::string(stage) + " " + std::to_string(at));
      Record r;
      const std::optional<std::size_t> failed = RunFrames(RecordingStages(r, 50, stage, at), 4);
      ASSERT_TRUE(failed.has_value());
      EXPECT_EQ(*failed, at);
      EXPECT_EQ(r.faults, 0);
      EXPECT_TRUE(r.alive.empty()) << "every made picture released";
      // Nothing past the failed frame is appended, and little past it is read or made.
      const std::size_t lastAppended = r.appended.empty() ? 0 : r.appended.back();
      EXPECT_LE(lastAppended, at);
      EXPECT_TRUE(std::is_sorted(r.appended.begin(), r.appended.end()));
      EXPECT_LE(r.read.size(), at + 4 + 3);
    }
  }
}

}  // namespace
