// The sight-line solver: bisection, its stop test and tie rule, and the projection.
#include "render/sight_line.h"

#include <gtest/gtest.h>

#include "render/render_state.h"
#include "render_fixtures.h"

namespace {

class RenderSightLine : public ::testing::Test {
 protected:
  void SetUpScene(Dib surface) {
    surface_ = std::move(surface);
    picture_ = FreshPicture(pattern_.get());
    ASSERT_EQ(RenderSetup(pattern_.get(), surface_.get(), picture_.get()), RenderRefusal::None);
  }
  Dib pattern_ = DistinctPattern();
  Dib surface_;
  Dib picture_;
};

TEST_F(RenderSightLine, WorkedExampleOnAPlane) {
  UseDefaultSettings();
  SetUpScene(Uniform(640, 480, 100));  // the plane z = 50
  EXPECT_EQ(RenderState.NearT, 1.8333334f);
  EXPECT_EQ(RenderState.FarT, 1.8333334f);
  float x, y;
  IntersectSightLine(-45, 599, 0, x, y);
  EXPECT_FLOAT_EQ(x, -329.16669f);
  EXPECT_FLOAT_EQ(y, -274.08334f);
  EXPECT_EQ(ProjectToColumn(45, x, y), 82);

  IntersectSightLine(45, 300, 82, x, y);
  EXPECT_FLOAT_EQ(x, -329.0f);
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(ProjectToColumn(-45, -329, 0), 0);
}

TEST_F(RenderSightLine, ColumnUnderTheEyeTakesNoStep) {
  // Levels 0 to 255 across the surface: the bracket runs from t = 1.575 to 2.
  UseDefaultSettings();
  SetUpScene(MakeImage(640, 480, [](int c, int) { return c * 255 / 639; }));
  EXPECT_EQ(RenderState.NearT, 1.575f);
  EXPECT_EQ(RenderState.FarT, 2.0f);
  float x, y;
  // Column 490 has dx = 0: the result is the bracket's midpoint wherever the surface is.
  IntersectSightLine(45, 100, 490, x, y);
  EXPECT_EQ(x, 45.0f);
  EXPECT_EQ(y, 178.75f);
  // Its neighbours' brackets are about 0.21 mm wide: under the stop test (0.045 mm^2 is
  // not above 0.125) they take no step either and give the midpoint too.
  for (int col : {489, 491}) {
    const double dx = static_cast<float>((col - 400) * 0.5 - 45);
    const float xA = static_cast<float>(45 + dx * 1.575f);
    const float xB = static_cast<float>(45 + dx * 2.0f);
    IntersectSightLine(45, 100, static_cast<std::int16_t>(col), x, y);
    EXPECT_EQ(x, static_cast<float>((static_cast<double>(xA) + xB) / 2)) << col;
  }
  // Farther away the bisection runs and the result leaves the midpoint.
  IntersectSightLine(45, 100, 700, x, y);
  const float mid = static_cast<float>(45 + ((700 - 400) * 0.5 - 45) * (1.575 + 2) / 2);
  EXPECT_NE(x, mid);
}

TEST_F(RenderSightLine, MiddleRowHasNoVerticalExtent) {
  UseDefaultSettings();
  SetUpScene(MakeImage(640, 480, [](int c, int r) { return (c + r) % 256; }));
  for (int col : {0, 1, 250, 399, 400, 401, 799}) {
    float x, y;
    IntersectSightLine(45, 300, static_cast<std::int16_t>(col), x, y);
    EXPECT_EQ(y, 0.0f) << col;
  }
}

TEST_F(RenderSightLine, MidpointOnTheSurfaceBecomesTheFarEnd) {
  // PictureDistance 256, PixelSize 2: levels 0 and 128 put the bracket at t = 1 and 2, so
  // the first midpoint t = 1.5 is at height 512 - 384 = 128, exactly the height of level
  // 64 (2 mm a level). Everywhere on the middle row the surface is at level 64.
  SceneSettings = SceneSettingsRecord{200, 10, 0.0f, 1.0f, 2.0f, 256.0f, 90.0f, 0};
  SetUpScene(MakeImage(64, 8, [](int c, int r) { return r > 0 ? 64 : c == 0 ? 0 : 128; }));
  ASSERT_EQ(RenderState.NearT, 1.0f);
  ASSERT_EQ(RenderState.FarT, 2.0f);
  const std::int16_t col = 190;  // dx = (190 - 100) * 2 - 45 = 135 mm
  const double crossing = 45 + 135 * 1.5;
  float x, y;
  IntersectSightLine(45, 5, col, x, y);
  // The midpoint became B: the search then closes in on t = 1.5 from the eye's side.
  EXPECT_LT(x, crossing);
  EXPECT_GT(x, crossing - 0.6);
  EXPECT_EQ(y, 0.0f);
}

TEST_F(RenderSightLine, ProjectionRoundsHalfwayToTheRight) {
  // On the plane z = 0 with the eye at x = 0 the projection lands at X/2, which is X
  // columns at PixelSize 0.5; with Cols 2 the column is floor(X + 1 + 0.5).
  SceneSettings = SceneSettingsRecord{2, 2, 0.0f, 1.0f, 0.5f, 300.0f, 90.0f, 0};
  SetUpScene(Uniform(4, 2, 0));
  struct Case {
    float x;
    int column;
  } const cases[] = {{80.5f, 82}, {80.49f, 81}, {-1.5f, 0}, {-1.51f, -1}, {0.0f, 1}};
  for (const Case& c : cases) EXPECT_EQ(ProjectToColumn(0, c.x, 0), c.column) << c.x;
}

}  // namespace
