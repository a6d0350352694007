// Settings writes under crashes and a second running copy: the file is always whole (the
// old or the new contents, never a mix or nothing) and concurrent writers lose no key.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_hook.h"
#include "tests/platform/kernel/temp_dir.h"

using namespace w16;
using kernel_test::ReadAll;
using kernel_test::TempDir;
using kernel_test::WriteAll;
using w16::detail::ProfileWriteStage;

namespace {

const std::string kOld =
    "; Sterex settings, kept across every write\n"
    "[Output]\n"
    "Rows=600\n"
    "Cols=800\n"
    "\n"
    "[Scene]\n"
    "EyeDistance=90\n";

std::string with_rows(const std::string& rows) {
  std::string text = kOld;
  text.replace(text.find("Rows=600"), 8, "Rows=" + rows);
  return text;
}

// Where the child stops: it tells the parent through one pipe, then waits on another that
// never delivers, so the parent kills it exactly there.
ProfileWriteStage g_stop_stage;
int g_tell_fd = -1;
int g_wait_fd = -1;

void stop_here(ProfileWriteStage stage) {
  if (stage != g_stop_stage) return;
  char c = 's';
  if (::write(g_tell_fd, &c, 1) != 1) ::_exit(3);
  ::read(g_wait_fd, &c, 1);
  ::_exit(4);  // reached only if the parent did not kill us
}

void kill_and_reap(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the writer was to die by the signal";
}

std::size_t leftover_temporaries(const std::string& dir) {
  std::size_t n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().filename().string().find(".tmp-") != std::string::npos) ++n;
  }
  return n;
}

class KernelProfileCrash : public ::testing::Test {
 protected:
  void SetUp() override {
    m_path = m_dir / "STEREX.INI";
    WriteAll(m_path, kOld);
  }
  TempDir m_dir;
  std::string m_path;
};

TEST_F(KernelProfileCrash, WriterKilledAtEachStageLeavesOldOrNewFileWhole) {
  struct Case {
    ProfileWriteStage stage;
    std::string expected;
  } cases[] = {
      {ProfileWriteStage::kTempWritten, kOld},
      {ProfileWriteStage::kReplaced, with_rows("480")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.stage));
    WriteAll(m_path, kOld);
    int tell[2], wait[2];
    ASSERT_EQ(::pipe(tell), 0);
    ASSERT_EQ(::pipe(wait), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      g_stop_stage = c.stage;
      g_tell_fd = tell[1];
      g_wait_fd = wait[0];
      detail::set_profile_write_hook(stop_here);
      WritePrivateProfileString("Output", "Rows", "480", m_path.c_str());
      ::_exit(5);  // the hook never returned control
    }
    ::close(tell[1]);
    ::close(wait[0]);
    char c1 = 0;
    ASSERT_EQ(::read(tell[0], &c1, 1), 1) << "the writer did not reach the stage";
    kill_and_reap(pid);
    ::close(tell[0]);
    ::close(wait[1]);

    EXPECT_EQ(ReadAll(m_path), c.expected);
    // The dead writer's lock is gone with it: the next write goes through, keeps every
    // key and clears the temporary file the dead one left.
    EXPECT_TRUE(WritePrivateProfileString("Scene", "PictureDistance", "300", m_path.c_str()));
    EXPECT_EQ(ReadAll(m_path), c.expected + "PictureDistance=300\n");
    EXPECT_EQ(leftover_temporaries(m_dir.path()), 0u);
  }
}

TEST_F(KernelProfileCrash, WriterKilledAtRandomPointsNeverCorruptsTheFile) {
  // The child rewrites Rows over and over, telling the parent after each completed write;
  // the parent kills it after a varying number of them, somewhere inside a later write.
  for (int round = 0; round < 40; ++round) {
    WriteAll(m_path, kOld);
    int tell[2];
    ASSERT_EQ(::pipe(tell), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(tell[0]);
      for (int i = 1;; ++i) {
        if (!WritePrivateProfileString("Output", "Rows", std::to_string(i).c_str(),
                                       m_path.c_str())) {
          ::_exit(6);
        }
        char c = 'w';
        if (::write(tell[1], &c, 1) != 1) ::_exit(7);
      }
    }
    ::close(tell[1]);
    const int completed = 1 + round % 9;
    for (int i = 0; i < completed; ++i) {
      char c = 0;
      ASSERT_EQ(::read(tell[0], &c, 1), 1) << "the writer stopped early";
    }
    kill_and_reap(pid);
    ::close(tell[0]);

    std::string text = ReadAll(m_path);
    int rows = static_cast<int>(GetPrivateProfileInt("Output", "Rows", -1, m_path.c_str()));
    ASSERT_GE(rows, completed) << "a completed write was lost";
    ASSERT_EQ(text, with_rows(std::to_string(rows))) << "round " << round;
  }
}

TEST_F(KernelProfileCrash, ConcurrentWritersLoseNoKeyAndReadersSeeWholeFiles) {
  constexpr int kKeys = 60;
  auto writer = [&](const char* prefix) {
    for (int i = 0; i < kKeys; ++i) {
      std::string key = prefix + std::to_string(i);
      if (!WritePrivateProfileString("Keys", key.c_str(), key.c_str(), m_path.c_str())) {
        ::_exit(1);
      }
    }
    ::_exit(0);
  };
  pid_t a = ::fork();
  ASSERT_GE(a, 0);
  if (a == 0) writer("A");
  pid_t b = ::fork();
  ASSERT_GE(b, 0);
  if (b == 0) writer("B");

  // Meanwhile every read finds the untouched keys: never a torn or empty file.
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(GetPrivateProfileInt("Output", "Cols", -1, m_path.c_str()), 800) << i;
  }
  for (pid_t pid : {a, b}) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (const char* prefix : {"A", "B"}) {
    for (int i = 0; i < kKeys; ++i) {
      std::string key = prefix + std::to_string(i);
      char value[16] = {};
      GetPrivateProfileString("Keys", key.c_str(), "", value, sizeof value, m_path.c_str());
      EXPECT_EQ(std::string(value), key) << "lost " << key;
    }
  }
  EXPECT_EQ(GetPrivateProfileInt("Output", "Rows", -1, m_path.c_str()), 600);
  EXPECT_EQ(leftover_temporaries(m_dir.path()), 0u);
  EXPECT_FALSE(std::filesystem::exists(m_path + ".lock")) << "the lock file was left behind";
}

}  // namespace
