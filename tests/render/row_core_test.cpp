// The row loop's faster forms against the operations they stand for, over many inputs.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "render/conversions.h"
#include "render/render_core.h"
#include "render/render_state.h"
#include "render_fixtures.h"

namespace {

// Each quarter of the two million inputs comes from one kind of x, chosen by n % 4. The reference
// divides in double before flooring, while the tested form is given the reciprocal 1.0 / c as
// well.
TEST(RenderRowCore, FloorOfQuotientEqualsTheDivision) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> cell(0.01f, 20.0f);
  std::uniform_int_distribution<int> multiple(-4000, 4000);
  std::uniform_int_distribution<int> nudge(-3, 3);
  std::uniform_real_distribution<float> anywhere(-50000.0f, 50000.0f);
  std::uniform_real_distribution<float> nearZero(-1e-6f, 1e-6f);
  for (int n = 0; n < 2000000; ++n) {
    const float c = cell(random);
    float x;
    switch (n % 4) {
      case 0:  // at and next to multiples of the cell, where floor changes
        // Adding to the bit pattern moves x by up to three neighbouring floats, so it lands on
        // either side of the step. When the product is 0, a negative nudge gives a NaN; the check
        // still works because it compares the integer results.
        x = std::bit_cast<float>(
            std::bit_cast<std::int32_t>(c * static_cast<float>(multiple(random))) + nudge(random));
        break;
      case 1:
        x = anywhere(random);
        break;
      case 2:
        // With c at least 0.01 the quotient stays within 0.0001 of zero, so the sign of x alone
        // decides between -1 and 0.
        x = nearZero(random);
        break;
      default:
        x = static_cast<float>(multiple(random)) * c;
    }
    ASSERT_EQ(render_detail::FloorOfQuotient(x, c, 1.0 / c),
              FloorToInt16(static_cast<double>(x) / c))
        << std::hexfloat << x << " / " << c;
  }
  // The smallest negative float must still floor to -1, while -0.0 gives 0. The divisor 1.390625
  // is exact in binary, so float and double hold the same cell size.
  for (const float x :
       {0.0f, -0.0f, -std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::denorm_min(), 1e30f, -1e30f,
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(render_detail::FloorOfQuotient(x, 1.390625f, 1.0 / 1.390625f),
              FloorToInt16(static_cast<double>(x) / 1.390625f));
  }
}

// At parameter t the line is at height eyeHeight - d * t. With eyeHeight = 2d and depth = f * d,
// it reaches the depth at t = 2 - f, here between 0.8 and 2.5, inside the range of the random t
// values.
TEST(RenderRowCore, LevelThresholdDecidesAsTheHeights) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> distance(1.0f, 2000.0f);
  std::uniform_real_distribution<double> fraction(-0.5, 1.2);
  std::uniform_real_distribution<float> t(0.5f, 3.0f);
  for (int n = 0; n < 20000; ++n) {
    const float d = distance(random);
    const double eyeHeight = static_cast<float>(2.0 * d);
    const double depth = fraction(random) * d;
    const float threshold = render_detail::LevelThreshold(eyeHeight, d, depth);
    const auto below = [&](float tM) { return eyeHeight - static_cast<double>(d) * tM <= depth; };
    // The threshold must satisfy the height test and the next float below it must not, so an error
    // of a single float step is caught.
    for (const float tM : {threshold, std::nextafter(threshold, 0.0f),
                           std::nextafter(threshold, 4.0f), t(random), t(random)}) {
      ASSERT_EQ(tM >= threshold, below(tM)) << std::hexfloat << tM << " " << depth;
    }
  }
}

// The threshold from the line's own solution against the search over all floats, for
// scenes as the settings make them, depths far outside them, and depths that no float or
// every float satisfies.
TEST(RenderRowCore, LevelThresholdEqualsTheSearch) {
  std::mt19937 random(19);
  std::uniform_real_distribution<float> distance(0.01f, 5000.0f);
  std::uniform_real_distribution<double> fraction(-3.0, 3.0);
  std::uniform_real_distribution<double> exponent(-140.0, 140.0);
  // Comparing bits tells 0.0 from -0.0 and lets equal NaNs match. A failed ASSERT leaves only this
  // lambda, so the calling loop goes on to the next input.
  const auto expectSame = [](double eyeHeight, double d, double depth) {
    const float fast = render_detail::LevelThreshold(eyeHeight, d, depth);
    const float search = render_detail::LevelThresholdBySearch(eyeHeight, d, depth);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(fast), std::bit_cast<std::uint32_t>(search))
        << std::hexfloat << eyeHeight << " " << d << " " << depth;
  };
  for (int n = 0; n < 200000; ++n) {
    const float d = distance(random);
    const double eyeHeight = static_cast<float>(2.0 * d);
    // Every fourth depth has a magnitude from 2^-140 to 2^140, past both ends of the normal float
    // range; fraction supplies only its sign.
    const double depth = n % 4 == 0 ? std::copysign(std::exp2(exponent(random)), fraction(random))
                                    : fraction(random) * d;
    expectSame(eyeHeight, d, depth);
  }
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // With these heights, depth 600 is met exactly at t = 0 and depth 0 at t = 2. The values beside
  // 600 put the solution just to either side of t = 0.
  for (const double depth : {kInfinity, -kInfinity, std::numeric_limits<double>::quiet_NaN(), 600.0,
                             600.0000000001, 599.9999999999, 0.0, -0.0, 1e300, -1e300}) {
    expectSame(600.0, 300.0, depth);
  }
}

TEST(RenderRowCore, FloatMidpointEqualsTheDoubleOne) {
  std::mt19937 random(13);
  std::uniform_real_distribution<float> start(1.0f, 1000.0f);
  std::uniform_real_distribution<float> ratio(1.0f, 3.0f);
  for (int n = 0; n < 2000000; ++n) {
    const float tA = start(random);
    const float tB = tA * ratio(random);
    ASSERT_EQ(render_detail::FloatMidpointOf(tA, tB), render_detail::MidpointOf(tA, tB))
        << std::hexfloat << tA << " " << tB;
  }
}

// Every pixel's sight line and source column, by the row loop's forms and by the
// operations they stand for, on a rough surface of all levels and with settings whose
// values round (PixelSize, Multiplication, Bias).
TEST(RenderRowCore, SightLinesAndColumnsEqualTheOperations) {
  std::mt19937 random(17);
  std::uniform_int_distribution<int> level(0, 255);
  Dib surface = MakeImage(97, 61, [&](int, int) { return level(random); });
  Dib pattern = DistinctPattern();
  const SceneSettingsRecord scenes[] = {
      {400, 300, 0.0f, 1.0f, 0.5f, 300.0f, 90.0f, 0},
      {333, 211, 0.0f, 1.3f, 0.37f, 310.7f, 63.3f, 1},
      {256, 190, 17.3f, 0.71f, 0.61f, 277.1f, 71.9f, 0},
      {301, 150, 0.0f, 0.33f, 0.29f, 450.0f, 58.1f, 1},
  };
  for (const SceneSettingsRecord& scene : scenes) {
    // The settings must be in place first, because FreshPicture takes the picture's size from
    // them.
    SceneSettings = scene;
    Dib picture = FreshPicture(pattern.get());
    ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), RenderRefusal::None);
    // PrepareRowState works on this copy, so the global state stays as RenderSetup left it. It
    // must run before the row forms are called.
    RenderStateRecord s = RenderState;
    ASSERT_TRUE(s.RowFastPath);
    render_detail::PrepareRowState(s);
    for (int row = 0; row < s.Rows; ++row) {
      for (int col = 0; col < s.Cols; ++col) {
        const auto r = static_cast<std::int16_t>(row);
        const auto c = static_cast<std::int16_t>(col);
        float x, y, fastX, fastY;
        render_detail::IntersectSightLineAt(s, s.EyeX, r, c, x, y);
        render_detail::IntersectSightLineOfRow<BYTE>(s, s.EyeX, r, c, fastX, fastY);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(fastX), std::bit_cast<std::uint32_t>(x))
            << row << " " << col;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(fastY), std::bit_cast<std::uint32_t>(y))
            << row << " " << col;
        // Both projections get the reference x and y, so this compares the projection alone. The
        // sight line starts at one eye and the point is projected for the opposite one, hence
        // -s.EyeX.
        ASSERT_EQ(render_detail::ProjectToColumnOfRow<BYTE>(s, -s.EyeX, x, y),
                  render_detail::ProjectToColumnAt(s, -s.EyeX, x, y))
            << row << " " << col;
      }
    }
  }
}

}  // namespace
