// File access: transfers, positions, case-insensitive names, modes and bad handles.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/kernel.h"
#include "tests/platform/kernel/temp_dir.h"

using namespace w16;
using kernel_test::ReadAll;
using kernel_test::TempDir;
using kernel_test::WriteAll;

namespace {

// Reads and writes return an unsigned count, so their failure value is HFILE_ERROR converted to
// UINT.
constexpr UINT kCountError = static_cast<UINT>(HFILE_ERROR);

TEST(KernelFiles, WriteThenReadInTransfersWithLength) {
  TempDir dir;
  const std::string path = dir / "out.bmp";
  // 100,000 bytes in transfers of 32,768 and a shorter last one, as the BMP code moves them.
  std::vector<char> data(100000);
  // Neighbouring bytes differ and the pattern repeats only after 256, so data shifted by a few
  // bytes fails the comparison.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31 + 7);

  HFILE out = _lcreat(path.c_str(), 0);
  ASSERT_NE(out, HFILE_ERROR);
  // Three full transfers cover 98,304 bytes, which leaves 1,696 for the last.
  for (std::size_t at = 0; at < data.size(); at += 32768) {
    UINT n = static_cast<UINT>(std::min<std::size_t>(32768, data.size() - at));
    ASSERT_EQ(_lwrite(out, data.data() + at, n), n);
  }
  EXPECT_EQ(_lclose(out), 0);

  HFILE in = _lopen(path.c_str(), OF_READ | OF_SHARE_DENY_WRITE);
  ASSERT_NE(in, HFILE_ERROR);
  // A seek returns the new position, so moving by 0 from the end (origin 2) gives the file's
  // length.
  EXPECT_EQ(_llseek(in, 0, 2), 100000);
  EXPECT_EQ(_llseek(in, 0, 0), 0);
  std::vector<char> back(data.size() + 10);
  EXPECT_EQ(_lread(in, back.data(), 32768), 32768);
  EXPECT_EQ(_lread(in, back.data() + 32768, 32768), 32768);
  EXPECT_EQ(_lread(in, back.data() + 65536, 32768), 32768);
  EXPECT_EQ(_lread(in, back.data() + 98304, 32768), 100000u - 98304u) << "short only at the end";
  // A read at the end of the file returns 0, which is distinct from the error count.
  EXPECT_EQ(_lread(in, back.data(), 10), 0u);
  back.resize(data.size());
  EXPECT_EQ(back, data);

  // Origin 2 counts from the end: 100,000 - 10 = 99,990. Origin 1 counts from the current
  // position, so 4 more gives 99,994.
  EXPECT_EQ(_llseek(in, -10, 2), 99990);
  EXPECT_EQ(_llseek(in, 4, 1), 99994);
  EXPECT_EQ(_llseek(in, -1, 0), HFILE_ERROR) << "before the start";
  EXPECT_EQ(_llseek(in, 0, 3), HFILE_ERROR) << "no such origin";
  EXPECT_EQ(_llseek(in, 0, 1), 99994) << "a refused move leaves the position";
  char c = 0;
  EXPECT_EQ(_lread(in, &c, 1), 1u);
  // The byte read proves that the real position, not just the reported one, survived the refused
  // seeks.
  EXPECT_EQ(c, data[99994]);
  EXPECT_EQ(_lclose(in), 0);
}

TEST(KernelFiles, NamesAreFoundWithoutRegardToCase) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Patterns/Deep");
  WriteAll(dir / "Patterns/Deep/Wave.BMP", "wave");

  // The names that must fail are near misses: a shortened extension, a skipped folder and a wrong
  // folder. Ignoring case must not loosen anything else.
  struct Case {
    const char* name;
    bool found;
  } cases[] = {
      {"Patterns/Deep/Wave.BMP", true},
      {"patterns/deep/wave.bmp", true},
      {"PATTERNS/DEEP/WAVE.BMP", true},
      {"Patterns//deep/wave.bmp", true},
      {"patterns/deep/../Deep/WAVE.bmp", true},
      {"patterns/deep/wave.bm", false},
      {"patterns/wave.bmp", false},
      {"other/deep/wave.bmp", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HFILE f = _lopen((dir / c.name).c_str(), OF_READ);
    EXPECT_EQ(f != HFILE_ERROR, c.found);
    if (f == HFILE_ERROR) continue;
    char buf[8] = {};
    // The file holds four bytes, so asking for eight comes back short, and the zeroed buffer
    // supplies the string's end.
    EXPECT_EQ(_lread(f, buf, sizeof buf), 4u);
    EXPECT_STREQ(buf, "wave");
    _lclose(f);
  }
}

TEST(KernelFiles, CreateFindsDirectoryAndExistingFileWithoutRegardToCase) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Out");
  WriteAll(dir / "Out/Picture.BMP", "old contents");

  // An existing file in another case is the one emptied; no second file appears.
  HFILE f = _lcreat((dir / "OUT/picture.bmp").c_str(), 0);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lwrite(f, "new", 3), 3u);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(ReadAll(dir / "Out/Picture.BMP"), "new");

  // A new file keeps its spelling inside the directory found without regard to case.
  f = _lcreat((dir / "out/Fresh.bmp").c_str(), 0);
  ASSERT_NE(f, HFILE_ERROR);
  _lclose(f);
  EXPECT_TRUE(std::filesystem::exists(dir / "Out/Fresh.bmp"));

  // Only the top level is counted. It must hold just "Out"; a literal "OUT" or "out" made by the
  // calls above would add an entry.
  std::size_t entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) entries += (void(e), 1);
  EXPECT_EQ(entries, 1u) << "no directory was created";
}

TEST(KernelFiles, CreateFailsInMissingDirectoryAndCreatesNothing) {
  TempDir dir;
  EXPECT_EQ(_lcreat((dir / "missing/out.bmp").c_str(), 0), HFILE_ERROR);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_EQ(_lcreat(dir.path().c_str(), 0), HFILE_ERROR) << "a directory is no file";
  EXPECT_EQ(_lcreat((dir / "x").c_str(), 0x40), HFILE_ERROR) << "unknown attribute";
  EXPECT_EQ(_lcreat(nullptr, 0), HFILE_ERROR);
  EXPECT_EQ(_lcreat("", 0), HFILE_ERROR);
  // Checked again because the refused calls above, such as the one for "x", must fail before they
  // leave a file behind.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(KernelFiles, CreateEmptiesAnExistingFileAndMayMakeItReadOnly) {
  TempDir dir;
  WriteAll(dir / "a.bmp", "0123456789");
  HFILE f = _lcreat((dir / "a.bmp").c_str(), 0);
  ASSERT_NE(f, HFILE_ERROR);
  // The length is already 0 before anything is written, so the ten old bytes went when the file
  // was created.
  EXPECT_EQ(_llseek(f, 0, 2), 0);
  // _lcreat's handle reads as well as writes.
  EXPECT_EQ(_lwrite(f, "abc", 3), 3u);
  EXPECT_EQ(_llseek(f, 0, 0), 0);
  char buf[4] = {};
  EXPECT_EQ(_lread(f, buf, 3), 3u);
  EXPECT_STREQ(buf, "abc");
  _lclose(f);

  // Attribute 1 makes the file read-only on disk, yet the handle that created it keeps its write
  // access.
  f = _lcreat((dir / "ro.bmp").c_str(), 1);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lwrite(f, "x", 1), 1u) << "the creating handle may still write";
  _lclose(f);
  struct stat st;
  ASSERT_EQ(::stat((dir / "ro.bmp").c_str(), &st), 0);
  // 0222 covers the write bits of owner, group and others; all must be clear.
  EXPECT_EQ(st.st_mode & 0222, 0u);
}

TEST(KernelFiles, AccessModesAreEnforced) {
  TempDir dir;
  const std::string path = dir / "f.bin";
  WriteAll(path, "abcdef");
  char buf[8] = {};

  HFILE r = _lopen(path.c_str(), OF_READ);
  ASSERT_NE(r, HFILE_ERROR);
  // The refusal comes from the handle's access mode, since the file itself can be written, as the
  // next open shows.
  EXPECT_EQ(_lwrite(r, "x", 1), kCountError);
  _lclose(r);

  HFILE w = _lopen(path.c_str(), OF_WRITE | OF_SHARE_EXCLUSIVE);
  ASSERT_NE(w, HFILE_ERROR);
  EXPECT_EQ(_lread(w, buf, 1), kCountError);
  EXPECT_EQ(_lwrite(w, "XY", 2), 2u) << "writes over the start, keeps the rest";
  _lclose(w);
  EXPECT_EQ(ReadAll(path), "XYcdef");

  // Reading and writing share one position: after two bytes are read, "Z" lands at index 2 and
  // turns "XYcdef" into "XYZdef".
  HFILE rw = _lopen(path.c_str(), OF_READWRITE | OF_SHARE_DENY_NONE);
  ASSERT_NE(rw, HFILE_ERROR);
  EXPECT_EQ(_lread(rw, buf, 2), 2u);
  EXPECT_EQ(_lwrite(rw, "Z", 1), 1u);
  _lclose(rw);
  EXPECT_EQ(ReadAll(path), "XYZdef");

  // With the modes used above, this covers the sharing flags one opener at a time; it checks that
  // they are accepted, not that they keep a second opener out.
  const int modes[] = {OF_READ | OF_SHARE_COMPAT, OF_READ | OF_SHARE_DENY_READ,
                       OF_READ | OF_SHARE_DENY_WRITE, OF_READ | OF_SHARE_EXCLUSIVE};
  for (int mode : modes) {
    HFILE f = _lopen(path.c_str(), mode);
    EXPECT_NE(f, HFILE_ERROR) << mode;
    _lclose(f);
  }
  // Unsupported mode values must fail at the open rather than fall back to some other access.
  const int invalid[] = {3, 0x50, 0x70, 0x1000};
  for (int mode : invalid) EXPECT_EQ(_lopen(path.c_str(), mode), HFILE_ERROR) << mode;
}

TEST(KernelFiles, OpenRefusesMissingNamesAndDirectories) {
  TempDir dir;
  EXPECT_EQ(_lopen((dir / "none.bmp").c_str(), OF_READ), HFILE_ERROR);
  // A directory is refused at the open, even for reading, so callers never get a handle that fails
  // later.
  EXPECT_EQ(_lopen(dir.path().c_str(), OF_READ), HFILE_ERROR);
  EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
  EXPECT_EQ(_lopen("", OF_READ), HFILE_ERROR);
}

TEST(KernelFiles, BadHandlesGiveErrors) {
  TempDir dir;
  WriteAll(dir / "f", "x");
  // Nothing is opened after this handle is closed, so its number cannot have been given out again
  // when the loop tries it.
  HFILE closed = _lopen((dir / "f").c_str(), OF_READ);
  ASSERT_GT(closed, 0);
  ASSERT_EQ(_lclose(closed), 0);

  char buf[4];
  // Zero, the error value itself, numbers never handed out here and a stale handle must all fail
  // in the same way, without a crash.
  const HFILE bad[] = {0, HFILE_ERROR, 100000, closed, 1 << 20};
  for (HFILE f : bad) {
    SCOPED_TRACE(f);
    EXPECT_EQ(_lread(f, buf, 1), kCountError);
    EXPECT_EQ(_lwrite(f, buf, 1), kCountError);
    EXPECT_EQ(_llseek(f, 0, 2), HFILE_ERROR);
    EXPECT_EQ(_lclose(f), HFILE_ERROR);
  }
}

TEST(KernelFiles, FailedWriteIsReported) {
  // /dev/full fails every write as a full disk does.
  HFILE f = _lopen("/dev/full", OF_WRITE);
  // The open has to succeed, so that the failure shows up in the write's result.
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lwrite(f, "abc", 3), kCountError);
  _lclose(f);
}

TEST(KernelFiles, ReadWaitsForTheWholeCount) {
  // A pipe hands data over in pieces; one read must still gather the full count.
  TempDir dir;
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing waits for a reader, so the writer needs its own thread while this
  // one opens the other end.
  std::thread writer([&] {
    std::FILE* out = std::fopen(fifo.c_str(), "wb");
    if (out == nullptr) return;
    // Without buffering each letter is a separate write, so the reader can find the pipe holding
    // less than it asked for.
    std::setvbuf(out, nullptr, _IONBF, 0);
    for (int i = 0; i < 300; ++i) {
      std::fputc('a' + i % 26, out);
      std::this_thread::yield();
    }
    std::fclose(out);
  });
  HFILE in = _lopen(fifo.c_str(), OF_READ);
  ASSERT_NE(in, HFILE_ERROR);
  // The writer sends 300 letters. The first read takes 250, and the second asks for 150 but gets
  // the 50 left before the writer closes.
  std::string got(400, '\0');
  EXPECT_EQ(_lread(in, got.data(), 250), 250u);
  EXPECT_EQ(_lread(in, got.data() + 250, 150), 50u) << "short only at the end";
  _lclose(in);
  writer.join();
  for (int i = 0; i < 300; ++i) ASSERT_EQ(got[i], 'a' + i % 26) << i;
}

// The signal handler is a lambda without captures, so it can only report through a global; the
// main thread polls it.
std::atomic<bool> g_interrupted{false};

// True once the thread is blocked in the read system call.
bool blocked_in_read(pid_t tid) {
  // For a blocked thread, Linux starts this file with the number of the system call it is waiting
  // in.
  std::string state = ReadAll("/proc/self/task/" + std::to_string(tid) + "/syscall");
  // The added space makes the whole number match, so that 6 would not match 63.
  return state.rfind(std::to_string(SYS_read) + " ", 0) == 0;
}

TEST(KernelFiles, InterruptedReadCarriesOn) {
  TempDir dir;
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Holding both ends also keeps the reader from seeing end of file before the data is written.
  int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);  // does not wait for a reader
  ASSERT_GE(writer, 0);
  struct sigaction action = {}, old = {};
  g_interrupted = false;
  action.sa_handler = [](int) { g_interrupted = true; };
  action.sa_flags = 0;  // no SA_RESTART: the blocked read fails with EINTR
  ASSERT_EQ(::sigaction(SIGUSR1, &action, &old), 0);

  std::atomic<pid_t> reader_tid{0};
  UINT got = 0;
  char buf[8] = {};
  std::thread reader([&] {
    HFILE in = _lopen(fifo.c_str(), OF_READ);
    // The id is published after the open, so the signal is aimed at the blocked read and cannot
    // interrupt the open instead.
    reader_tid = static_cast<pid_t>(::syscall(SYS_gettid));
    got = _lread(in, buf, 6);
    _lclose(in);
  });
  while (reader_tid == 0 || !blocked_in_read(reader_tid)) std::this_thread::yield();
  ::syscall(SYS_tgkill, ::getpid(), reader_tid.load(), SIGUSR1);
  // Data only after the signal was taken, or the read would just return the data.
  while (!g_interrupted) std::this_thread::yield();
  // Six bytes match the count the reader asked for, so its read can finish although the pipe stays
  // open.
  ASSERT_EQ(::write(writer, "abcdef", 6), 6);
  // `got` and `buf` are plain variables written by the reader thread, so they may be looked at
  // only after the join.
  reader.join();
  ::close(writer);
  ::sigaction(SIGUSR1, &old, nullptr);
  EXPECT_EQ(got, 6u);
  EXPECT_STREQ(buf, "abcdef");
}

TEST(KernelFiles, HandlesAreNotInheritedByPrograms) {
  TempDir dir;
  WriteAll(dir / "f", "x");
  // The count includes descriptors that the shell and ls use themselves, so only a comparison of
  // two runs means anything. A failed run gives -1.
  auto count_inherited = [] {
    std::FILE* p = ::popen("ls /proc/self/fd | wc -l", "r");
    int n = -1;
    if (p != nullptr && std::fscanf(p, "%d", &n) != 1) n = -1;
    if (p != nullptr) ::pclose(p);
    return n;
  };
  int before = count_inherited();
  // Both ways of getting a handle are covered, and both stay open during the second count; if both
  // leaked, it would rise by two.
  HFILE a = _lopen((dir / "f").c_str(), OF_READ);
  HFILE b = _lcreat((dir / "g").c_str(), 0);
  ASSERT_NE(a, HFILE_ERROR);
  ASSERT_NE(b, HFILE_ERROR);
  EXPECT_GT(before, 0);
  EXPECT_EQ(count_inherited(), before);
  _lclose(a);
  _lclose(b);
}

}  // namespace
