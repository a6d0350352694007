// The set-up's tables are sized by the surface: with no memory left to make them, the
// set-up refuses, and once memory is there again the same images set up and render.
#include <gtest/gtest.h>

#include <cstdlib>

#include "render/row_vector.h"
#include "render_fixtures.h"
#include "tests/image/memory_limit.h"

namespace {

using memory_testing::AddressSpaceLimit;

// The exit code says what failed.
int SetUpWithoutMemory() {
  UseDefaultSettings();
  SceneSettings.Cols = 400;
  SceneSettings.Rows = 30;
  Dib surface = MakeImage(640, 480, [](int c, int r) { return 60 + (c + 3 * r) % 90; });
  Dib pattern = DistinctPattern();
  Dib picture = FreshPicture(pattern.get());
  if (!surface || !pattern || !picture) return 10;
  RenderRefusal refused;
  {
    AddressSpaceLimit limit(memory_testing::AddressSpaceInUse());
    if (!limit.set()) return 11;
    refused = RenderSetup(pattern.get(), surface.get(), picture.get());
  }
  if (refused != RenderRefusal::NoMemory) return 12;
  if (RenderSetup(pattern.get(), surface.get(), picture.get()) != RenderRefusal::None) return 13;
  return RenderAllRows().refusal == RenderRefusal::None ? 0 : 14;
}

TEST(RenderSetup, NoMemoryForItsTablesIsARefusal) {
  if (memory_testing::InFreshProcess()) std::_Exit(SetUpWithoutMemory());
  if (memory_testing::kAddressSanitizer) GTEST_SKIP() << "the sanitizer reserves the space";
  if (!render_detail::RowVectorSupported()) GTEST_SKIP() << "no per-cell table without AVX2";
  EXPECT_EQ(memory_testing::RunThisTestAlone(), 0);
  EXPECT_EQ(RenderRefusalMessage(RenderRefusal::NoMemory),
            "not enough memory to compute the picture");
}

}  // namespace
