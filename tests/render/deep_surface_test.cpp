// 16-bit surfaces: level 257 x L gives exactly the picture of the 8-bit level L, and
// levels between keep their precision.
#include <gtest/gtest.h>

#include <vector>

#include "render/depth_model.h"
#include "render/render_state.h"
#include "render_fixtures.h"
#include "surface/surface_functions.h"

namespace {

// The 8-bit surface's levels times `scale`, plus `extra`, as a 16-bit surface.
std::vector<std::uint16_t> DeepLevels(const BYTE* surface, int scale, int extra = 0) {
  std::vector<std::uint16_t> levels;
  for (int r = 0; r < DibHeight(surface); ++r) {
    // Rows in the image can carry padding, so each one is found by its row bytes; the levels are
    // pushed without gaps, which is why View can give the width as the stride.
    const BYTE* row = DibBits(surface) + r * DibRowBytes(surface);
    for (int c = 0; c < DibWidth(surface); ++c) {
      // A scale of 257 maps 255 to 65535, the largest 16-bit value. With an extra of 128 the
      // highest level that fits is 254 (65406); 255 would wrap round.
      levels.push_back(static_cast<std::uint16_t>(row[c] * scale + extra));
    }
  }
  return levels;
}

// The view points into `levels` and owns nothing, so the vector has to outlive it. The stride
// counts levels, not bytes.
DeepSurface View(const BYTE* surface, const std::vector<std::uint16_t>& levels) {
  return DeepSurface{DibWidth(surface), DibHeight(surface), levels.data(),
                     static_cast<std::uint32_t>(DibWidth(surface))};
}

TEST(RenderDeepSurface, ScaledBy257GivesTheEightBitPicture) {
  const Dib pattern = DistinctPattern();
  struct Scene {
    int function;
    std::int16_t average;
    float bias, multiplication;
  } const scenes[] = {{201, 1, 0, 1}, {204, 0, 20, 1}, {205, 1, 0, 2.5f}, {203, 0, 100, 0.5f}};
  for (const Scene& scene : scenes) {
    UseDefaultSettings(scene.average);
    SceneSettings.Bias = scene.bias;
    SceneSettings.Multiplication = scene.multiplication;
    Dib surface(DibCreate(nullptr, kGeneratedSurfaceWidth, kGeneratedSurfaceHeight));
    for (int y = -240; y < 240; ++y) {
      GenerateSurfaceRow(surface.get(), scene.function, static_cast<std::int16_t>(y));
    }
    const Dib eight = FreshPicture(pattern.get());
    ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), eight.get()), RenderRefusal::None);
    // A copy, because the deep setup below overwrites the global state these values are compared
    // with.
    const RenderStateRecord shallow = RenderState;
    // The rows take their surface and picture from the latest setup, so the 8-bit picture must be
    // finished before the deep setup runs.
    ASSERT_EQ(RenderAllRows().refusal, RenderRefusal::None);

    const std::vector<std::uint16_t> levels = DeepLevels(surface.get(), 257);
    const Dib sixteen = FreshPicture(pattern.get());
    ASSERT_EQ(RenderSetupDeep(pattern.get(), View(surface.get(), levels), sixteen.get()),
              RenderRefusal::None);
    // Exact equality: a difference here points to the measuring or layout of the surface, not to
    // the rows.
    EXPECT_EQ(RenderState.SurfaceMean, shallow.SurfaceMean) << scene.function;
    EXPECT_EQ(RenderState.CellWidth, shallow.CellWidth) << scene.function;
    ASSERT_EQ(RenderAllRows().refusal, RenderRefusal::None);
    EXPECT_EQ(PictureChecksum(sixteen.get()), PictureChecksum(eight.get())) << scene.function;
  }
}

TEST(RenderDeepSurface, LevelsBetweenEightBitStepsKeepTheirHeight) {
  UseDefaultSettings(0);
  SceneSettings.Bias = 10;
  const Dib pattern = DistinctPattern();
  const Dib surface = MakeImage(64, 48, [](int c, int r) { return (c + r) % 200; });
  // Column plus row is at most 110 here, so the highest level is 110 x 257 + 128 = 28398 and
  // nothing wraps.
  const std::vector<std::uint16_t> levels = DeepLevels(surface.get(), 257, 128);
  const Dib picture = FreshPicture(pattern.get());
  ASSERT_EQ(RenderSetupDeep(pattern.get(), View(surface.get(), levels), picture.get()),
            RenderRefusal::None);
  // The middle of surface column 39 (7 right of the centre) and of row 10 from the bottom
  // (13 below the centre) holds 257 x 49 + 128: 128/257 of a step above level 49.
  const double step = RenderState.DepthScale;
  const double offset = RenderState.DepthOffset;
  // The halves aim at the middle of the cell, so rounding in the product cannot slip into a
  // neighbouring one.
  const double depth = SurfaceDepth(7.5f * RenderState.CellWidth, 13.5f * RenderState.CellHeight);
  EXPECT_EQ(depth, (257.0 * 49 + 128) / 257.0 * step + offset);
  // Both bounds are strict: a level cut or rounded to 8 bits would land on one of them and fail.
  EXPECT_GT(depth, 49 * step + offset);
  EXPECT_LT(depth, 50 * step + offset);
  // The lowest level is 128, at column 0 of row 0. The minimum leaves out the Bias of 10.
  EXPECT_FLOAT_EQ(RenderState.SurfaceMin, 128 / 257.0f * SceneSettings.PixelSize);
}

TEST(RenderDeepSurface, UnusableSurfacesAreRefused) {
  UseDefaultSettings();
  const Dib pattern = DistinctPattern();
  const Dib picture = FreshPicture(pattern.get());
  std::vector<std::uint16_t> levels(10 * 10, 1000);
  EXPECT_EQ(RenderSetupDeep(pattern.get(), DeepSurface{}, picture.get()), RenderRefusal::NoSurface);
  // Ten columns but a single row.
  EXPECT_EQ(RenderSetupDeep(pattern.get(), DeepSurface{10, 1, levels.data(), 10}, picture.get()),
            RenderRefusal::SurfaceTooSmall);
  // A stride of 9 is shorter than the 10 columns, so neighbouring rows would overlap.
  EXPECT_EQ(RenderSetupDeep(pattern.get(), DeepSurface{10, 10, levels.data(), 9}, picture.get()),
            RenderRefusal::SurfaceTooSmall);
  EXPECT_EQ(RenderSetupDeep(nullptr, DeepSurface{10, 10, levels.data(), 10}, picture.get()),
            RenderRefusal::NoPattern);
  EXPECT_EQ(RenderSetupDeep(pattern.get(), DeepSurface{10, 10, levels.data(), 10}, nullptr),
            RenderRefusal::PictureMismatch);
}

}  // namespace
