// The output file under signals: a signal sent at each stage of a write (through the
// output's test hook, in a child process) leaves either the old file or the new picture,
// never a temporary file, and the tool's exit status says which.
#include "picture_output.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "image/dib.h"
#include "image/dibfile.h"

namespace {

namespace fs = std::filesystem;
using tool_testing::InChild;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Files(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

PictureOutputStage g_stage;
int g_signal = 0;

void RaiseAtStage(PictureOutputStage stage) {
  if (stage == g_stage) raise(g_signal);
}

class PictureOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/sterex-output-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    picture_ = DibCreate(nullptr, 64, 32);
    ASSERT_NE(picture_, nullptr);
    for (DWORD i = 0; i < DibRowBytes(picture_) * 32; ++i)
      DibBits(picture_)[i] = static_cast<BYTE>(i * 7);
    ASSERT_EQ(DibWriteFile((dir_ / "expected.bmp").c_str(), picture_), 0);
    expected_ = ReadAll(dir_ / "expected.bmp");
    fs::remove(dir_ / "expected.bmp");
  }
  void TearDown() override {
    DibFree(picture_);
    fs::remove_all(dir_);
  }

  fs::path dir_;
  PackedDib picture_ = nullptr;
  std::string expected_;
};

TEST_F(PictureOutput, SignalAtEachStageLeavesTheOldFileOrTheNewPicture) {
  using Stage = PictureOutputStage;
  struct Case {
    const char* what;
    const char* output;
    Stage stage;
    int signal;
    bool unnamed;
    bool ignored;  // the signal is ignored when the write starts, as under nohup
    int status;    // exit code, or minus the signal that ended the process
  } const cases[] = {
      {"SIGINT once the file exists", "old.bmp", Stage::kCreated, SIGINT, true, false, 130},
      {"SIGINT once the named file exists", "old.bmp", Stage::kCreated, SIGINT, false, false, 130},
      {"SIGTERM with the named file written", "old.bmp", Stage::kWritten, SIGTERM, false, false,
       143},
      {"SIGKILL with the file written", "old.bmp", Stage::kWritten, SIGKILL, true, false, -SIGKILL},
      {"SIGKILL with a PNG file written", "new.png", Stage::kWritten, SIGKILL, true, false,
       -SIGKILL},
      {"SIGHUP ignored", "old.bmp", Stage::kWritten, SIGHUP, true, true, 0},
      {"SIGHUP ignored, named file", "old.bmp", Stage::kWritten, SIGHUP, false, true, 0},
      {"SIGTERM with the picture in place", "old.bmp", Stage::kPlaced, SIGTERM, true, false, 0},
      {"SIGINT with the named picture in place", "new.bmp", Stage::kPlaced, SIGINT, false, false,
       0},
      {"SIGINT with the PNG picture in place", "new.png", Stage::kPlaced, SIGINT, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path output = dir_ / c.output;
    std::ofstream(dir_ / "old.bmp", std::ios::binary) << "the previous picture";
    fs::remove(dir_ / "new.bmp");
    fs::remove(dir_ / "new.png");
    const std::vector<std::string> before = Files(dir_);
    const int status = InChild([&] {
      if (c.ignored) std::signal(c.signal, SIG_IGN);
      g_stage = c.stage;
      g_signal = c.signal;
      SetPictureOutputHook(RaiseAtStage, c.unnamed);
      std::string error;
      return WritePictureFile(output.string(), picture_, error) ? 0 : 1;
    });
    EXPECT_EQ(status, c.status);
    // No temporary file is left; a successful write adds only the output.
    std::vector<std::string> expected = before;
    if (c.status == 0 && std::find(before.begin(), before.end(), c.output) == before.end()) {
      expected.push_back(c.output);
      std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(Files(dir_), expected);
    const std::string written = ReadAll(output);
    if (c.status == 0) {
      if (std::string(c.output).ends_with(".png")) {
        EXPECT_EQ(written.substr(0, 4), "\x89PNG");
      } else {
        EXPECT_EQ(written, expected_);
      }
    } else if (std::string(c.output) == "old.bmp") {
      EXPECT_EQ(written, "the previous picture");
    } else {
      EXPECT_FALSE(fs::exists(output));
    }
  }
}

// The bytes of a BMP file on their way out: a signal after the file header.
void SignalOnceStarted(PictureOutputStage stage) {
  if (stage == PictureOutputStage::kStarted) raise(SIGTERM);
}

// A signal in the middle of writing the bytes ends the tool with no file left, whatever
// kind of temporary file holds them: the handler knows of every file that exists.
TEST_F(PictureOutput, SignalWhileTheBytesGoOutLeavesNoFile) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    const int status = InChild([&] {
      SetPictureOutputHook(SignalOnceStarted, unnamed);
      std::string error;
      return WritePictureFile((dir_ / "new.bmp").string(), picture_, error) ? 0 : 1;
    });
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_EQ(Files(dir_), std::vector<std::string>{});
  }
}

// fsync as the output calls it, counted, and failing on request; the real call otherwise.
struct SyncWatch {
  int calls = 0;
  bool fail = false;
  bool outputExisted = false;  // the final name was there at a call
  fs::path output;
};
SyncWatch g_sync;

}  // namespace

extern "C" int fsync(int fd) {
  ++g_sync.calls;
  if (!g_sync.output.empty() && fs::exists(g_sync.output)) g_sync.outputExisted = true;
  if (g_sync.fail) {
    errno = EIO;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

// The bytes reach the disk before the picture takes its name, so that a power loss cannot
// leave a file of zeros under it; a failure to get them there is a failed write.
TEST_F(PictureOutput, ThePictureReachesTheDiskBeforeItTakesItsName) {
  for (const bool unnamed : {true, false}) {
    for (const char* name : {"new.bmp", "new.png"}) {
      SCOPED_TRACE(std::string(name) + (unnamed ? ", unnamed" : ", named"));
      SetPictureOutputHook(nullptr, unnamed);
      g_sync = SyncWatch{};
      g_sync.output = dir_ / name;
      std::string error;
      ASSERT_TRUE(WritePictureFile(g_sync.output.string(), picture_, error)) << error;
      ReleaseEndingSignals();
      EXPECT_GE(g_sync.calls, 1);
      EXPECT_FALSE(g_sync.outputExisted);

      // Replacing a file: a failed flush leaves it as it was, and says why.
      std::ofstream(g_sync.output, std::ios::binary) << "the previous picture";
      const std::vector<std::string> before = Files(dir_);
      g_sync = SyncWatch{};
      g_sync.fail = true;
      EXPECT_FALSE(WritePictureFile(g_sync.output.string(), picture_, error));
      g_sync = SyncWatch{};
      EXPECT_NE(error.find("(Input/output error)"), std::string::npos) << error;
      EXPECT_EQ(ReadAll(dir_ / name), "the previous picture");
      EXPECT_EQ(Files(dir_), before);
      fs::remove(dir_ / name);
    }
  }
  SetPictureOutputHook(nullptr);
}

extern "C" void IgnoreSignal(int) {}

TEST_F(PictureOutput, DispositionsAreRestoredAndFailureLeavesSignalsOpen) {
  const std::string output = (dir_ / "x.bmp").string();
  const std::string nowhere = (dir_ / "missing" / "x.bmp").string();
  const int status = InChild([&] {
    std::signal(SIGINT, IgnoreSignal);
    std::signal(SIGTERM, SIG_IGN);
    std::signal(SIGXFSZ, SIG_DFL);
    auto same = [] {
      struct sigaction a {
      }, b{}, c{}, d{};
      sigaction(SIGINT, nullptr, &a);
      sigaction(SIGTERM, nullptr, &b);
      sigaction(SIGHUP, nullptr, &c);
      sigaction(SIGXFSZ, nullptr, &d);
      return a.sa_handler == IgnoreSignal && b.sa_handler == SIG_IGN && c.sa_handler == SIG_DFL &&
             d.sa_handler == SIG_DFL;
    };
    auto blocked = [] {
      sigset_t mask;
      sigprocmask(SIG_BLOCK, nullptr, &mask);
      return sigismember(&mask, SIGINT) == 1;
    };
    std::string error;
    if (WritePictureFile(nowhere, picture_, error)) return 10;
    if (!same()) return 11;
    if (blocked()) return 12;
    if (!WritePictureFile(output, picture_, error)) return 13;
    if (!same()) return 14;
    if (!blocked()) return 15;  // the picture is in place: nothing may end the run now
    ReleaseEndingSignals();
    if (blocked()) return 16;
    return 0;
  });
  EXPECT_EQ(status, 0);

  // Released before more work, a signal that came after the picture was placed ends the
  // process with the disposition it had before.
  const int ended = InChild([&] {
    std::string error;
    if (!WritePictureFile(output, picture_, error)) return 20;
    raise(SIGTERM);
    ReleaseEndingSignals();
    return 21;
  });
  EXPECT_EQ(ended, -SIGTERM);
}

}  // namespace
