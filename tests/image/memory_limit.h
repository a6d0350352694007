// Helpers for the tests that run out of memory on purpose: a large PNG file of one colour
// that is small on disk, and a lowered address-space limit. Address-sanitizer builds
// reserve far more address space than they use, so those tests skip there.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/address_sanitizer.h"

extern "C" char** environ;

namespace memory_testing {

using test_support::kAddressSanitizer;

inline std::string BigEndian(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

inline std::string Chunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  return BigEndian(static_cast<std::uint32_t>(data.size())) + body + BigEndian(crc);
}

// A black 8-bit PNG of `width` by `height` (colour type 0 grey or 2 RGB): hundreds of
// megabytes of samples in a file of a few hundred kilobytes.
inline bool WriteBlankPng(const std::string& path, std::uint32_t width, std::uint32_t height,
                          int colourType) {
  const std::size_t rowBytes = 1 + std::size_t{width} * (colourType == 2 ? 3 : 1);
  const std::vector<Bytef> row(rowBytes, 0);  // filter byte 0, then black samples
  z_stream z{};
  if (deflateInit(&z, 1) != Z_OK) return false;
  std::string packed;
  std::vector<Bytef> out(1 << 16);
  for (std::uint32_t y = 0; y <= height; ++y) {
    const bool last = y == height;
    z.next_in = const_cast<Bytef*>(row.data());
    z.avail_in = last ? 0 : static_cast<uInt>(rowBytes);
    int status;
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      packed.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0 || (last && status != Z_STREAM_END));
  }
  deflateEnd(&z);
  const std::string ihdr = BigEndian(width) + BigEndian(height) + '\x08' +
                           static_cast<char>(colourType) + std::string(3, '\0');
  std::ofstream file(path, std::ios::binary);
  file << std::string("\x89PNG\r\n\x1a\n", 8) << Chunk("IHDR", ihdr) << Chunk("IDAT", packed)
       << Chunk("IEND", "");
  return static_cast<bool>(file);
}

// The process's address space in use now, from /proc/self/statm.
inline std::uint64_t AddressSpaceInUse() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  unsigned long long pages = 0;
  if (statm != nullptr) {
    if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// Lowers the soft address-space limit to `bytes` while in scope (children inherit it).
class AddressSpaceLimit {
 public:
  explicit AddressSpaceLimit(std::uint64_t bytes) {
    getrlimit(RLIMIT_AS, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    set_ = setrlimit(RLIMIT_AS, &lowered) == 0;
  }
  ~AddressSpaceLimit() {
    if (set_) setrlimit(RLIMIT_AS, &saved_);
  }
  AddressSpaceLimit(const AddressSpaceLimit&) = delete;
  AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
  bool set() const { return set_; }

 private:
  rlimit saved_{};
  bool set_ = false;
};

// A test that must meet the limit in a fresh process (the program keeps some tables and
// freed memory between uses, which an earlier test may have left large enough) runs
// itself again: RunThisTestAlone starts this program on the current test alone, in which
// InFreshProcess() is true, and gives that run's exit code (-1 when it did not exit).
inline constexpr char kFreshProcessMarker[] = "STEREX_FRESH_TEST_PROCESS";

inline bool InFreshProcess() {
  return std::getenv(kFreshProcessMarker) != nullptr;
}

inline int RunThisTestAlone() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string self(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", self.data(), self.size());
  if (length <= 0) return -1;
  self.resize(static_cast<std::size_t>(length));
  std::string filter =
      std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  std::string marker = std::string(kFreshProcessMarker) + "=1";
  char* argv[] = {self.data(), filter.data(), nullptr};
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
  env.push_back(marker.data());
  env.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, env.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace memory_testing
