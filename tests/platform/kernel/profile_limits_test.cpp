// Settings files at the limits: files of many megabytes read and written in bounded
// memory, and a write that would pass the file-size limit.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "tests/platform/kernel/temp_dir.h"

using namespace w16;
using kernel_test::ReadAll;
using kernel_test::TempDir;
using kernel_test::WriteAll;

namespace {

// The address sanitizer keeps freed blocks in quarantine and pads every allocation, so
// resident memory says nothing about the reader there; the texts are still checked.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasuresMemory = false;
#else
constexpr bool kMeasuresMemory = true;
#endif

// A figure of /proc/self/status in KiB: "VmHWM:" the peak resident memory so far,
// "VmSize:" the address space in use.
long status_kib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  }
  return -1;
}

long peak_resident_kib() {
  return status_kib("VmHWM:");
}

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(KernelProfileLimits, TenMegabyteFilesReadAndWriteInBoundedMemory) {
  TempDir dir;
  // Without a memory figure to check, a smaller file shows the texts as well.
  constexpr std::size_t kSize = kMeasuresMemory ? 10 << 20 : 1 << 20;
  struct Case {
    const char* name;
    std::string filler;  // repeated to kSize bytes before the real section
  } const cases[] = {
      {"blank.ini", "\n"},
      {"pairs.ini", "a=b\n"},
      {"section.ini", "[Scene]\nc=d\n"},         // a section of the name read, over and over
      {"one-line.ini", std::string(4096, 'x')},  // one line of ten megabytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / c.name;
    {
      std::string block;
      while (block.size() < (1 << 20)) block += c.filler;
      std::ofstream out(path, std::ios::binary);
      for (std::size_t n = 0; n < kSize; n += block.size()) out << block;
      out << "\n[Output]\nRows=480\n";
    }
    const long before = peak_resident_kib();
    ASSERT_GT(before, 0);
    EXPECT_EQ(GetPrivateProfileInt("Output", "Rows", 600, path.c_str()), 480u);
    char value[80];
    GetPrivateProfileString("Output", "Cols", "800", value, sizeof value, path.c_str());
    EXPECT_STREQ(value, "800");
    EXPECT_TRUE(WritePrivateProfileString("Output", "Cols", "640", path.c_str()));
    EXPECT_EQ(GetPrivateProfileInt("Output", "Cols", 800, path.c_str()), 640u);
    // Ten megabytes parsed into a structure per line took hundreds of megabytes. A write
    // holds the line at hand, all ten megabytes of the one-line file.
    const long line_kib = c.filler.back() == '\n' ? 0 : 3 * long{kSize} / 1024;
    if (kMeasuresMemory) {
      EXPECT_LT(peak_resident_kib() - before, 16 * 1024 + line_kib);
    }
    std::filesystem::remove(path);
  }
}

// A value too long for the memory there is: the read gives the default and the write
// fails, instead of the allocation failure ending the program.
TEST(KernelProfileLimits, OutOfMemoryIsAFailureResultNotAnAbort) {
  if (!kMeasuresMemory) GTEST_SKIP() << "the address sanitizer reserves more address space";
  TempDir dir;
  const std::string path = dir / "long.ini";
  {
    std::ofstream out(path, std::ios::binary);
    out << "[S]\nK=";
    const std::string block(1 << 20, 'v');
    for (int i = 0; i < 24; ++i) out << block;  // a value of 24 MiB
    out << "\n";
  }
  const pid_t pid = fork();
  if (pid == 0) {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = (status_kib("VmSize:") + 8 * 1024) * 1024ul;
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(10);
    char value[80];
    GetPrivateProfileString("S", "K", "fallback", value, sizeof value, path.c_str());
    if (std::strcmp(value, "fallback") != 0) _exit(11);
    if (GetPrivateProfileInt("S", "K", 7, path.c_str()) != 7) _exit(12);
    if (WritePrivateProfileString("S", "Other", "1", path.c_str())) _exit(13);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadAll(path).substr(0, 7), "[S]\nK=v");
}

// Past the limit (ulimit -f) the system would end the writer with SIGXFSZ and leave its
// temporary file: the write fails instead, and the file stays as it was.
TEST(KernelProfileLimits, WritePastTheFileSizeLimitFailsAndLeavesNothing) {
  TempDir dir;
  const std::string path = dir / "big.ini";
  const std::string text = "[S]\n" + std::string(5000, ';') + "\nK=1\n";
  WriteAll(path, text);
  const std::vector<std::string> before = names_in(dir.path());
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limit = saved;
  limit.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const BOOL written = WritePrivateProfileString("S", "K", "2", path.c_str());
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadAll(path), text);
  EXPECT_EQ(names_in(dir.path()), before) << "no temporary or lock file is left";
  // Within the limit the same write is made.
  EXPECT_TRUE(WritePrivateProfileString("S", "K", "2", path.c_str()));
  EXPECT_EQ(GetPrivateProfileInt("S", "K", 0, path.c_str()), 2u);
}

}  // namespace
