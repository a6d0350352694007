// The batch driver: the same picture for every thread count, the window program's
// refusal row, and checksums of default pictures that no optimisation may change.
#include "render/batch_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "render_fixtures.h"
#include "surface/surface_functions.h"

namespace {

bool SamePixels(const BYTE* a, const BYTE* b) {
  return DibRowBytes(a) == DibRowBytes(b) && DibHeight(a) == DibHeight(b) &&
         std::memcmp(DibBits(a), DibBits(b), DibRowBytes(a) * DibHeight(a)) == 0;
}

TEST(RenderBatchDriver, EveryThreadCountGivesTheSequentialPicture) {
  Dib pattern = DistinctPattern(61, 45);
  for (int id = kFirstSurfaceFunction; id <= kLastSurfaceFunction; ++id) {
    SCOPED_TRACE(id);
    Dib surface = FunctionSurface(id);
    UseDefaultSettings(1);
    SceneSettings.Cols = 301;  // an odd width: rows padded to 304 bytes
    SceneSettings.Rows = 97;
    SceneSettings.EyeDistance = 40;  // keeps the strip below the limit of 75
    Dib expected = FreshPicture(pattern.get());
    ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), expected.get()), RenderRefusal::None);
    ASSERT_EQ(RenderAllRows().refusal, RenderRefusal::None);
    for (unsigned threads : {1u, 2u, 3u, 8u, AllCores(), 64u}) {
      Dib picture = FreshPicture(pattern.get());
      ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), RenderRefusal::None);
      int calls = 0, last = 0;
      const RenderRowsResult result = RenderRowsOnThreads(threads, [&](int done) {
        ++calls;
        EXPECT_EQ(done, last + 1);  // one call per row, in order, one at a time
        last = done;
      });
      EXPECT_EQ(result.refusal, RenderRefusal::None);
      EXPECT_EQ(calls, 97);
      EXPECT_TRUE(SamePixels(picture.get(), expected.get())) << threads << " threads";
    }
  }
}

TEST(RenderBatchDriver, ReportsTheRowTheWindowProgramStopsAt) {
  Dib pattern = DistinctPattern();
  Dib surface = MakeImage(640, 480, [](int, int r) { return r >= 240 ? 255 : 0; });
  UseDefaultSettings();
  SceneSettings.Cols = 320;
  Dib sequential = FreshPicture(pattern.get());
  ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), sequential.get()), RenderRefusal::None);
  const SequentialResult expected = RenderAllRows();
  ASSERT_EQ(expected.refusal, RenderRefusal::WrongSeparation);
  for (unsigned threads : {1u, 2u, 5u, AllCores()}) {
    Dib picture = FreshPicture(pattern.get());
    ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), RenderRefusal::None);
    const RenderRowsResult result = RenderRowsOnThreads(threads);
    EXPECT_EQ(result.refusal, RenderRefusal::WrongSeparation) << threads;
    EXPECT_EQ(result.row, expected.row) << threads;
  }
}

// The top refusing row reports even when a lower one refuses first: the hook holds the
// top row's worker until the row below it has refused and been recorded.
std::mutex g_mutex;
std::condition_variable g_changed;
bool g_lowerRecorded = false;

void HoldTopRowUntilTheLowerHasRefused(BatchRowStage stage, std::int16_t row) {
  std::unique_lock lock(g_mutex);
  if (stage == BatchRowStage::kRefusalRecorded && row == 0) {
    g_lowerRecorded = true;
    g_changed.notify_all();
  } else if (stage == BatchRowStage::kStarted && row == 1) {
    // A bound instead of a hang should the second worker never start.
    EXPECT_TRUE(g_changed.wait_for(lock, std::chrono::seconds(30), [] { return g_lowerRecorded; }));
  }
}

TEST(RenderBatchDriver, TopRefusingRowWinsWhenALowerOneRefusesFirst) {
  Dib pattern = DistinctPattern();
  Dib surface = Uniform(640, 480, 100);
  UseDefaultSettings(1);
  SceneSettings.Cols = 320;  // c0 90 reaches the limit of 80 on both rows
  SceneSettings.Rows = 2;
  Dib picture = FreshPicture(pattern.get());
  ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), RenderRefusal::None);
  SetBatchRowHook(HoldTopRowUntilTheLowerHasRefused);
  const RenderRowsResult result = RenderRowsOnThreads(2);
  SetBatchRowHook(nullptr);
  EXPECT_TRUE(g_lowerRecorded);
  EXPECT_EQ(result.refusal, RenderRefusal::WrongSeparation);
  EXPECT_EQ(result.row, 1);
}

// Checksums of the pixel rows of default pictures (800 by 600, the settings' defaults with
// Average set, as after a normal start) on the five function surfaces. They pin every
// output byte: a change to the arithmetic that moves a single pixel changes them.
TEST(RenderBatchDriver, DefaultPictureChecksums) {
  const std::uint64_t expected[] = {0xd3ada2c1ccd27305, 0x5a22cf8cd5dd9c8c, 0x9e413587b54c8578,
                                    0x8f19e2ce126628b6, 0xea820b656535bc08};
  Dib pattern = DistinctPattern();
  for (int id = kFirstSurfaceFunction; id <= kLastSurfaceFunction; ++id) {
    Dib surface = FunctionSurface(id);
    UseDefaultSettings(1);
    Dib picture = FreshPicture(pattern.get());
    ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), RenderRefusal::None);
    ASSERT_EQ(RenderRowsOnThreads(AllCores()).refusal, RenderRefusal::None);
    EXPECT_EQ(PictureChecksum(picture.get()), expected[id - kFirstSurfaceFunction])
        << "function " << id << ": 0x" << std::hex << PictureChecksum(picture.get());
  }
}

}  // namespace
