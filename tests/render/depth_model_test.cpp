// The depth model: sampling, statistics, the scene layout of the surface and depth lookup.
#include "render/depth_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/render_state.h"
#include "render_fixtures.h"

namespace {

// A level that differs between every pair of the positions the tests read.
int Marker(int c, int r) {
  return (c * 31 + r * 17) % 256;
}

TEST(RenderSampleSurface, ClampsToTheSampledArea) {
  Dib surface = MakeImage(640, 480, Marker);
  PrepareSurfaceSampling(surface.get());
  EXPECT_EQ(RenderState.SampleWidth, 640);
  EXPECT_EQ(RenderState.SampleHeight, 480);
  struct Case {
    int x, y, column, rowFromBottom;
  } const cases[] = {
      {0, 0, 320, 239},       {-320, -240, 0, 479}, {319, 239, 639, 0},    {1000, 1000, 639, 0},
      {-1000, -1000, 0, 479}, {-321, 5, 0, 234},    {320, -241, 639, 479},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SampleSurface(surface.get(), static_cast<std::int16_t>(c.x),
                            static_cast<std::int16_t>(c.y)),
              Marker(c.column, c.rowFromBottom))
        << "(" << c.x << ", " << c.y << ")";
  }
}

TEST(RenderSampleSurface, OddHeightNeverReadsTheTopRow) {
  // 481 rows: h is 240, so y = -240 reads row 479 from the bottom; row 480 is never read.
  Dib surface = MakeImage(4, 481, [](int, int r) { return r == 480 ? 255 : r % 200; });
  PrepareSurfaceSampling(surface.get());
  EXPECT_EQ(RenderState.SampleHeight, 480);
  EXPECT_EQ(SampleSurface(surface.get(), 0, -240), 479 % 200);
  EXPECT_EQ(SampleSurface(surface.get(), 0, -32768), 479 % 200);
  EXPECT_EQ(SampleSurface(surface.get(), 0, 239), 0);
}

TEST(RenderMeasureSurface, SinglePrecisionSumOfABrightSurface) {
  UseDefaultSettings();
  Dib pattern = DistinctPattern();
  Dib surface = Uniform(640, 480, 255);
  Dib picture = FreshPicture(pattern.get());
  SceneSettings.Average = 1;
  ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), RenderRefusal::None);
  // The accumulator ends at 78,577,400 rather than 78,336,000.
  EXPECT_EQ(RenderState.SurfaceMean, static_cast<float>(78577400.0 * 0.5 / 307200));
  EXPECT_NEAR(RenderState.SurfaceMean, 127.89291, 1e-5);
  EXPECT_EQ(RenderState.SurfaceMax, 127.5f);
  EXPECT_EQ(RenderState.SurfaceMin, 127.5f);
}

// The mean of levels of every value, past sums where each addition rounds to 2, 4 ... 8,
// against the accumulator as the design writes it: the double sum rounded to float.
TEST(RenderMeasureSurface, MeanMatchesTheRoundedDoubleSum) {
  UseDefaultSettings(1);
  Dib pattern = DistinctPattern();
  const auto level = [](int c, int r) { return (c * 7919 + r * 104729 + c * r) % 256; };
  Dib surface = MakeImage(1200, 900, level);
  Dib picture = FreshPicture(pattern.get());
  ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), RenderRefusal::None);
  float sum = 0;
  for (int r = 0; r < 900; ++r) {
    for (int c = 0; c < 1200; ++c) sum = static_cast<float>(static_cast<double>(sum) + level(c, r));
  }
  EXPECT_GT(sum, 0x1p27f);
  EXPECT_EQ(RenderState.SurfaceMean, static_cast<float>(sum * 0.5 / (1200 * 900)));
}

TEST(RenderMeasureSurface, BoundsIgnoreMultiplicationButDepthUsesIt) {
  // Levels from 10 to 200.
  Dib surface = MakeImage(640, 480, [](int c, int) { return 10 + c * 190 / 639; });
  Dib pattern = DistinctPattern();
  for (float multiplication : {1.0f, 2.0f}) {
    UseDefaultSettings();
    SceneSettings.Multiplication = multiplication;
    SceneSettings.Bias = 10;
    Dib picture = FreshPicture(pattern.get());
    ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), RenderRefusal::None);
    EXPECT_EQ(RenderState.SurfaceMin, 5.0f);
    EXPECT_EQ(RenderState.SurfaceMax, 100.0f);
    EXPECT_EQ(RenderState.DepthScale, 0.5f * multiplication);
  }
  // Multiplication 2, Bias 10: a pixel of level 100 lies at 110 mm. Column 303 has level
  // 100 (10 + 303 * 190 / 639); it is surface column -17 from the centre.
  ASSERT_EQ(10 + 303 * 190 / 639, 100);
  const float x = static_cast<float>((-17 + 0.5) * RenderState.CellWidth);
  EXPECT_EQ(SurfaceDepth(x, 0), 110.0);
}

TEST(RenderDepthModel, WorkedExampleAtTheDefaults) {
  Dib pattern = DistinctPattern();
  {
    // Lowest level 0.
    UseDefaultSettings();
    Dib surface = MakeImage(640, 480, [](int c, int) { return c % 256; });
    Dib picture = FreshPicture(pattern.get());
    ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), RenderRefusal::None);
    EXPECT_EQ(RenderState.DepthOffset, 0.0f);
    EXPECT_EQ(RenderState.CellHeight, 1.25f);
    EXPECT_EQ(RenderState.CellWidth, 1.390625f);
  }
  Dib surface = Uniform(640, 480, 100);
  {
    UseDefaultSettings();
    Dib picture = FreshPicture(pattern.get());
    ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), RenderRefusal::None);
    EXPECT_EQ(RenderState.SurfaceMin, 50.0f);
    EXPECT_EQ(RenderState.SurfaceMax, 50.0f);
    EXPECT_EQ(RenderState.SurfaceMean, 50.0f);
    EXPECT_EQ(RenderState.CellHeight, 1.1458334f);
    EXPECT_EQ(RenderState.CellWidth, 1.2864584f);
    for (float x : {-500.0f, -0.1f, 0.0f, 123.4f, 9999.0f}) EXPECT_EQ(SurfaceDepth(x, x / 2), 50.0);
  }
  {
    UseDefaultSettings(1);
    SceneSettings.Bias = 77;  // no effect with Average set
    Dib picture = FreshPicture(pattern.get());
    ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), RenderRefusal::None);
    EXPECT_EQ(RenderState.DepthOffset, -50.0f);
    EXPECT_EQ(RenderState.CellHeight, 1.25f);  // F = 600
    EXPECT_EQ(SurfaceDepth(3.0f, -7.0f), 0.0);
  }
}

TEST(RenderSurfaceDepth, FloorsNegativeCoordinates) {
  UseDefaultSettings();
  Dib pattern = DistinctPattern();
  Dib surface = MakeImage(640, 480, [](int c, int) { return c % 200; });
  Dib picture = FreshPicture(pattern.get());
  ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), RenderRefusal::None);
  RenderState.CellWidth = 1.25f;
  RenderState.CellHeight = 1.25f;
  // x = -0.1 lies in surface column -1 (display column 319), not 0 (column 320).
  EXPECT_EQ(SurfaceDepth(-0.1f, 0.0f), 319 % 200 * 0.5);
  EXPECT_EQ(SurfaceDepth(0.0f, 0.0f), 320 % 200 * 0.5);
  EXPECT_EQ(SurfaceDepth(-1.25f, 0.0f), 319 % 200 * 0.5);
  EXPECT_EQ(SurfaceDepth(-1.26f, 0.0f), 318 % 200 * 0.5);
  // Far outside the 16-bit cell range, and not a number: clamped, never undefined.
  EXPECT_EQ(SurfaceDepth(1e30f, 0.0f), 639 % 200 * 0.5);
  EXPECT_EQ(SurfaceDepth(-1e30f, 0.0f), 0.0);
  EXPECT_EQ(SurfaceDepth(std::nanf(""), 0.0f), 320 % 200 * 0.5);
}

}  // namespace
