// The stages of a run's pictures, in turn and overlapped: every job finished once and in
// order whatever stage it failed at, each stage on its thread, the memory bound between
// stages, and signals, which with several threads must still end a run that has pictures
// to make, never one that has written its last, and never leave a temporary file.
#include "picture_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "image/dib.h"
#include "picture_output.h"

namespace {

namespace fs = std::filesystem;
using tool_testing::InChild;

// What the stages saw, from whichever thread called them.
struct Record {
  std::mutex mutex;
  std::vector<std::size_t> read, made, written;
  std::vector<std::pair<std::size_t, bool>> finished;
  std::set<std::thread::id> readThreads, makeThreads, writeThreads, finishThreads;
};

PictureStages RecordingStages(Record& r, std::size_t count, std::size_t failRead,
                              std::size_t failMake, std::size_t failWrite) {
  PictureStages s;
  s.count = count;
  s.read = [&r, failRead](std::size_t job) {
    std::lock_guard lock(r.mutex);
    r.read.push_back(job);
    r.readThreads.insert(std::this_thread::get_id());
    return job != failRead;
  };
  s.make = [&r, failMake](std::size_t job) {
    std::lock_guard lock(r.mutex);
    r.made.push_back(job);
    r.makeThreads.insert(std::this_thread::get_id());
    return job != failMake;
  };
  s.write = [&r, failWrite](std::size_t job) {
    std::lock_guard lock(r.mutex);
    r.written.push_back(job);
    r.writeThreads.insert(std::this_thread::get_id());
    return job != failWrite;
  };
  s.finish = [&r](std::size_t job, bool ok) {
    std::lock_guard lock(r.mutex);
    r.finished.emplace_back(job, ok);
    r.finishThreads.insert(std::this_thread::get_id());
  };
  return s;
}

TEST(PictureRun, EveryJobIsFinishedInOrderWhateverStageItFailedAt) {
  for (const bool overlapped : {false, true}) {
    SCOPED_TRACE(overlapped ? "overlapped" : "in turn");
    Record r;
    const PictureStages stages = RecordingStages(r, 8, 2, 4, 6);
    const auto caller = std::this_thread::get_id();
    // The calling thread's mask is left as a finished run leaves it; this test's later
    // cases need it as it was.
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    overlapped ? RunPicturesOverlapped(stages) : RunPicturesInTurn(stages);
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);

    EXPECT_EQ(r.read, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(r.made, (std::vector<std::size_t>{0, 1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(r.written, (std::vector<std::size_t>{0, 1, 3, 5, 6, 7}));
    const std::vector<std::pair<std::size_t, bool>> finished = {
        {0, true}, {1, true}, {2, false}, {3, true}, {4, false}, {5, true}, {6, false}, {7, true}};
    EXPECT_EQ(r.finished, finished);
    // Making is always the caller's (the render core's state is set up there); reading
    // and writing have a thread each when overlapped, and writing finishes the jobs.
    EXPECT_EQ(r.makeThreads, std::set<std::thread::id>{caller});
    ASSERT_EQ(r.readThreads.size(), 1u);
    ASSERT_EQ(r.writeThreads.size(), 1u);
    EXPECT_EQ(r.finishThreads, r.writeThreads);
    EXPECT_EQ(*r.readThreads.begin() != caller, overlapped);
    EXPECT_EQ(*r.writeThreads.begin() != caller, overlapped);
    if (overlapped) {
      EXPECT_NE(*r.readThreads.begin(), *r.writeThreads.begin());
    }
  }
}

// With the first write held up, reading and making go on only as far as the bound lets
// them: job j is read once job j - 5 is finished, and made once job j - 3 is.
TEST(PictureRun, AtMostTwoJobsAreReadAheadAndTwoPicturesWaitToBeWritten) {
  constexpr std::size_t kJobs = 12;
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t read = 0, made = 0, finished = 0;
  std::vector<std::string> overreached;
  PictureStages s;
  s.count = kJobs;
  s.read = [&](std::size_t job) {
    std::lock_guard lock(mutex);
    if (job >= 5 && finished < job - 4) overreached.push_back("read " + std::to_string(job));
    ++read;
    changed.notify_all();
    return true;
  };
  s.make = [&](std::size_t job) {
    std::lock_guard lock(mutex);
    if (job >= 3 && finished < job - 2) overreached.push_back("made " + std::to_string(job));
    ++made;
    changed.notify_all();
    return true;
  };
  s.write = [&](std::size_t job) {
    std::unique_lock lock(mutex);
    // Until the other stages have gone as far as they may.
    if (job == 0) changed.wait(lock, [&] { return read >= 5 && made >= 3; });
    return true;
  };
  s.finish = [&](std::size_t, bool) {
    std::lock_guard lock(mutex);
    ++finished;
  };
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  RunPicturesOverlapped(s);
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  EXPECT_EQ(overreached, std::vector<std::string>{});
  EXPECT_EQ(finished, kJobs);
}

std::vector<std::string> Files(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Where a case sends SIGTERM to the process (not to a thread: the kernel picks a thread
// that does not block it).
enum class SignalAt { kMaking, kWriteCreated, kWritePlaced };

std::atomic<std::size_t> g_writing{0};
std::size_t g_signalJob = 0;
SignalAt g_signalAt = SignalAt::kMaking;

void SignalAtStage(PictureOutputStage stage) {
  if (g_writing != g_signalJob) return;
  if ((stage == PictureOutputStage::kCreated && g_signalAt == SignalAt::kWriteCreated) ||
      (stage == PictureOutputStage::kPlaced && g_signalAt == SignalAt::kWritePlaced)) {
    kill(getpid(), SIGTERM);
  }
}

class PictureRunSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/sterex-run-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PictureRunSignals, ASignalEndsARunWithPicturesToMakeAndNoOtherNorLeavesAFile) {
  constexpr std::size_t kJobs = 4;
  const struct Case {
    const char* what;
    SignalAt at;
    std::size_t job;
    bool unnamed;
    int status;  // exit code, or minus the signal that ended the process
    std::vector<std::string> files;
  } cases[] = {
      {"while a picture is made", SignalAt::kMaking, 2, true, -SIGTERM, {"0.bmp", "1.bmp"}},
      {"in a named file being written",
       SignalAt::kWriteCreated,
       1,
       false,
       128 + SIGTERM,
       {"0.bmp"}},
      {"once a picture is in place", SignalAt::kWritePlaced, 1, true, -SIGTERM, {"0.bmp", "1.bmp"}},
      {"once the last picture is in place",
       SignalAt::kWritePlaced,
       kJobs - 1,
       true,
       0,
       {"0.bmp", "1.bmp", "2.bmp", "3.bmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
    const int status = InChild([&] {
      g_signalJob = c.job;
      g_signalAt = c.at;
      SetPictureOutputHook(SignalAtStage, c.unnamed);
      std::mutex mutex;
      std::condition_variable changed;
      std::size_t finished = 0;
      std::vector<PackedDib> pictures(kJobs, nullptr);
      PictureStages s;
      s.count = kJobs;
      s.read = [](std::size_t) { return true; };
      s.make = [&](std::size_t job) {
        pictures[job] = DibCreate(nullptr, 8, 4);
        if (c.at == SignalAt::kMaking && job == c.job) {
          // Once the pictures before it are written, so that the writer is between them.
          std::unique_lock lock(mutex);
          changed.wait(lock, [&] { return finished == job; });
          kill(getpid(), SIGTERM);
        }
        return pictures[job] != nullptr;
      };
      s.write = [&](std::size_t job) {
        g_writing = job;
        std::string error;
        return WritePictureFile((dir_ / (std::to_string(job) + ".bmp")).string(), pictures[job],
                                error);
      };
      s.finish = [&](std::size_t, bool) {
        std::lock_guard lock(mutex);
        ++finished;
        changed.notify_all();
      };
      RunPicturesOverlapped(s);
      return finished == kJobs ? 0 : 1;
    });
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(Files(dir_), c.files);
  }
}

}  // namespace
