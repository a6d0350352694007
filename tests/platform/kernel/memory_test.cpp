// Global memory blocks: sizes past 64 KB, handle checking, lock counts, failures.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <set>
#include <thread>
#include <vector>

#include "platform/kernel/kernel.h"
#include "tests/support/address_sanitizer.h"

using namespace w16;

namespace {

using test_support::kAddressSanitizer;

// Follows each block through its whole life, from allocation through locking to a freed address.
// The sizes sit on both sides of 64 KB (65535, 65536, 65537) and run up to 16 MB.
TEST(KernelMemory, ZeroFilledBlocksOfManySizesRoundTrip) {
  // 308,264 and 481,064 are the grey surface and the default picture.
  const DWORD sizes[] = {1, 14, 65535, 65536, 65537, 308264, 481064, 16u << 20};
  for (DWORD size : sizes) {
    SCOPED_TRACE(size);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), size);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(std::all_of(p, p + size, [](unsigned char c) { return c == 0; }));
    p[size - 1] = 0xAB;  // the last byte is ours (the address sanitizer checks the bound)
    EXPECT_EQ(GlobalHandle(p), h);
    // This second lock raises the count to 2. The first unlock below brings it to 1 and returns
    // TRUE, the next brings it to 0 and returns FALSE, which here means no longer locked, not
    // failed.
    EXPECT_EQ(GlobalLock(h), p) << "a block stays at one address";
    EXPECT_EQ(GlobalUnlock(h), TRUE) << "still locked once";
    EXPECT_EQ(GlobalUnlock(h), FALSE);
    EXPECT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(GlobalHandle(p), 0) << "a freed block's address names nothing";
  }
}

TEST(KernelMemory, BlockWithoutZeroFillIsUsable) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 100000);
  ASSERT_NE(h, 0);
  auto* p = static_cast<char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  std::memset(p, 7, 100000);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), 0);
}

// A size of zero still yields a real handle that must be freed, so a null lock result alone does
// not mean that the handle is bad.
TEST(KernelMemory, EmptyBlockAllocatesButCannotBeLocked) {
  HGLOBAL h = GlobalAlloc(GHND, 0);
  ASSERT_NE(h, 0);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_EQ(GlobalUnlock(h), FALSE);
  EXPECT_EQ(GlobalFree(h), 0);
}

// Taking the 14 header bytes from a smaller bfSize wraps around in 32 bits: 0 - 14 gives
// 0xFFFFFFF2 and 13 - 14 gives 0xFFFFFFFF. 0x80000000 is the first size that a signed 32-bit
// offset cannot hold.
TEST(KernelMemory, SizesNoOffsetCanReachAreRefused) {
  // bfSize below 14 in a BMP file gives such sizes: they must fail, not be attempted.
  const DWORD sizes[] = {0x80000000u, 0xFFFFFFF2u, 0xFFFFFFFFu};
  for (DWORD size : sizes) {
    SCOPED_TRACE(size);
    EXPECT_EQ(GlobalAlloc(GHND, size), 0);
  }
}

TEST(KernelMemory, AllocationThatCannotBeHadReturnsZero) {
  if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer's shadow memory needs the address space";
  // In a child whose address space is capped, a 1 GB block cannot be had.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The limit is set in the child alone, so the test process keeps its address space. The child
  // leaves by _exit, which skips the test framework's clean-up, and reports through its status: 0
  // for refused, 1 for allocated, 2 when the limit could not be set.
  if (pid == 0) {
    rlimit limit{512u << 20, 512u << 20};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(2);
    HGLOBAL h = GlobalAlloc(GHND, 1u << 30);
    ::_exit(h == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // An abort or an uncaught allocation failure would end the child by a signal, and then there is
  // no exit status to read.
  ASSERT_TRUE(WIFEXITED(status)) << "the process must not abort";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(KernelMemory, BadAndStaleHandlesGiveFailureValues) {
  HGLOBAL freed = GlobalAlloc(GHND, 16);
  ASSERT_NE(freed, 0);
  ASSERT_EQ(GlobalFree(freed), 0);

  // Fill the table so the freed handle's slot is taken again by a later generation.
  std::vector<HGLOBAL> live;
  // One-byte blocks are taken until the table refuses, so the table's size need not be known here.
  for (HGLOBAL h; (h = GlobalAlloc(GHND, 1)) != 0;) live.push_back(h);
  ASSERT_GT(live.size(), 100u);
  EXPECT_EQ(std::set<HGLOBAL>(live.begin(), live.end()).size(), live.size());
  // The stale handle's value must not be given out again, or an old copy of it would reach
  // somebody else's block.
  EXPECT_EQ(std::count(live.begin(), live.end(), freed), 0);
  EXPECT_EQ(GlobalAlloc(GHND, 0), 0) << "a full table refuses even an empty block";

  // The last value flips the top six bits of the freed handle and keeps the low ten.
  const HGLOBAL bad[] = {0, 0xFFFF, freed, static_cast<HGLOBAL>(freed ^ 0xFC00)};
  for (HGLOBAL h : bad) {
    SCOPED_TRACE(h);
    // An altered value may happen to equal a handle that is live now. Such a handle is valid, and
    // freeing it here would break the loop that frees them all.
    if (std::count(live.begin(), live.end(), h) != 0) continue;
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalUnlock(h), FALSE);
    EXPECT_EQ(GlobalSize(h), 0u);
    // GlobalFree returns 0 on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(h), h);
  }
  // Empties the table again, since later tests in this process allocate from the same one.
  for (HGLOBAL h : live) EXPECT_EQ(GlobalFree(h), 0);
  EXPECT_EQ(GlobalFree(live.front()), live.front()) << "freeing twice fails";
}

TEST(KernelMemory, LockedBlockIsNotFreed) {
  HGLOBAL h = GlobalAlloc(GHND, 64);
  auto* p = static_cast<char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  // The refused free must leave the lock count and the memory as they were: the write and the
  // address lookup below still work, and a single unlock brings the count to 0.
  EXPECT_EQ(GlobalFree(h), h);
  p[63] = 1;  // still ours
  EXPECT_EQ(GlobalHandle(p), h);
  EXPECT_EQ(GlobalUnlock(h), FALSE);
  EXPECT_EQ(GlobalFree(h), 0);
}

// Neither null, an address inside a block nor an address on the stack may be taken for a block.
TEST(KernelMemory, GlobalHandleKnowsOnlyBlockStarts) {
  HGLOBAL h = GlobalAlloc(GHND, 64);
  auto* p = static_cast<char*>(GlobalLock(h));
  EXPECT_EQ(GlobalHandle(nullptr), 0);
  EXPECT_EQ(GlobalHandle(p + 1), 0);
  int local = 0;
  EXPECT_EQ(GlobalHandle(&local), 0);
  GlobalUnlock(h);
  GlobalFree(h);
}

TEST(KernelMemory, HmemcpyCopiesAcross64KBoundaries) {
  constexpr long kBytes = 200000;
  // The copy starts at offset 3 and ends at 200002, so bytes 2 and 200003 keep 0xEE unless the
  // copy runs over either end. 200000 bytes cross three 64 KB boundaries.
  std::vector<unsigned char> src(kBytes), dest(kBytes + 8, 0xEE);
  std::iota(src.begin(), src.end(), 0);  // wraps every 256 bytes
  hmemcpy(dest.data() + 3, src.data(), kBytes);
  EXPECT_TRUE(std::equal(src.begin(), src.end(), dest.begin() + 3));
  EXPECT_EQ(dest[2], 0xEE);
  EXPECT_EQ(dest[kBytes + 3], 0xEE);

  // The target lies 3 bytes below the source, so nearly the whole range overlaps, and source bytes
  // must be read before they are overwritten.
  hmemcpy(dest.data(), dest.data() + 3, kBytes);  // overlapping ranges
  EXPECT_TRUE(std::equal(src.begin(), src.end(), dest.begin()));
  hmemcpy(dest.data(), src.data(), 0);
  hmemcpy(dest.data(), src.data(), -5);
  EXPECT_TRUE(std::equal(src.begin(), src.end(), dest.begin())) << "no count copies nothing";
}

// Four threads allocate, check and free at once, each holding one block at a time. A table entry
// mixed up between threads shows as a wrong address, handle or size.
TEST(KernelMemory, TableStaysConsistentUnderThreads) {
  auto worker = [](int seed) {
    for (int i = 0; i < 2000; ++i) {
      // Sizes run from 1 to 5000 and differ between threads: seed 1 with i 1 gives 1 + 112648 %
      // 5000 = 2649.
      DWORD size = static_cast<DWORD>(1 + (seed * 7919 + i * 104729) % 5000);
      HGLOBAL h = GlobalAlloc(GHND, size);
      if (h == 0) continue;
      auto* p = static_cast<unsigned char*>(GlobalLock(h));
      if (p == nullptr || GlobalHandle(p) != h || GlobalSize(h) != size) {
        // Records the failure and goes on, so the block is still unlocked and freed below.
        ADD_FAILURE() << "block " << h << " is not the one allocated";
      } else {
        p[size - 1] = static_cast<unsigned char>(seed);
      }
      GlobalUnlock(h);
      if (GlobalFree(h) != 0) ADD_FAILURE() << "free failed";
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(worker, t);
  for (auto& t : threads) t.join();
}

}  // namespace
