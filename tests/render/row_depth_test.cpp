// The row loop's depth lookup (a table of level heights and a floor without the library
// conversion) gives exactly the values of SurfaceDepth, which the design defines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "render/render_core.h"
#include "render_fixtures.h"
#include "surface/surface_functions.h"

namespace {

using render_detail::FloorOfQuotient;

// Quotients next to integers are where a floor that rounds first would go wrong: x is
// n x c and the floats on either side of it.
TEST(RenderRowDepth, FloorOfQuotientIsTheFloorOfTheQuotient) {
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> cells(0.01f, 50.0f);
  std::uniform_int_distribution<int> wholes(-33000, 33000);
  std::uniform_real_distribution<float> anywhere(-2e6f, 2e6f);
  for (int i = 0; i < 2000000; ++i) {
    const float c = cells(random);
    const float on = static_cast<float>(wholes(random) * static_cast<double>(c));
    for (float x :
         {on, std::nextafter(on, -INFINITY), std::nextafter(on, INFINITY), anywhere(random)}) {
      ASSERT_EQ(FloorOfQuotient(x, c), FloorToInt16(static_cast<double>(x) / c)) << x << " / " << c;
    }
  }
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float x : {0.0f, -0.0f, 1e-40f, -1e-40f, inf, -inf, nan, 1e30f, -1e30f, 32767.0f, -32768.0f,
                  32766.5f, -32767.5f}) {
    for (float c : {1.0f, 0.5f, 1.390625f, 3e-5f, 7e4f, -2.0f, inf, nan, 0.0f}) {
      EXPECT_EQ(FloorOfQuotient(x, c), FloorToInt16(static_cast<double>(x) / c)) << x << " / " << c;
    }
  }
}

TEST(RenderRowDepth, TabledDepthIsSurfaceDepth) {
  const Dib pattern = DistinctPattern();
  std::mt19937 random(99);
  for (int id = kFirstSurfaceFunction; id <= kLastSurfaceFunction; ++id) {
    UseDefaultSettings(id % 2);
    SceneSettings.Multiplication = 0.5f + static_cast<float>(id - 200) * 0.3f;
    Dib surface(DibCreate(nullptr, kGeneratedSurfaceWidth, kGeneratedSurfaceHeight));
    for (int y = -240; y < 240; ++y)
      GenerateSurfaceRow(surface.get(), id, static_cast<std::int16_t>(y));
    const Dib picture = FreshPicture(pattern.get());
    ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), RenderRefusal::None);
    const RenderStateRecord& s = RenderState;
    const render_detail::TabledDepth<w16::BYTE> tabled{s};
    std::uniform_real_distribution<float> xs(-600, 600), ys(-450, 450);
    for (int i = 0; i < 200000; ++i) {
      const float x = xs(random), y = ys(random);
      ASSERT_EQ(tabled(x, y), render_detail::SurfaceDepthAt(s, x, y)) << x << ", " << y;
    }
  }
}

}  // namespace
