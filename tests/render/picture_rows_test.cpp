// Picture generation: the strip, the copy rule, the refusals and the fill outside the row.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/render_state.h"
#include "render/sight_line.h"
#include "render_fixtures.h"
#include "surface/surface_functions.h"

namespace {

bool AllZero(const BYTE* picture) {
  const BYTE* bits = DibBits(picture);
  for (DWORD i = 0; i < DibRowBytes(picture) * DibHeight(picture); ++i) {
    if (bits[i] != 0) return false;
  }
  return true;
}

// Renders every row, checking that each has first separation `c0`, that its strip is the
// pattern tiled from the bottom left, and that every later column repeats the one c0 to
// its left.
void ExpectPeriodicPicture(const BYTE* pattern, const BYTE* surface, int c0) {
  Dib picture = FreshPicture(pattern);
  ASSERT_EQ(RenderSetup(pattern, surface, picture.get()), RenderRefusal::None);
  const int pw = DibWidth(pattern), ph = DibHeight(pattern);
  for (int row = SceneSettings.Rows - 1; row >= 0; --row) {
    std::int16_t first = -1;
    ASSERT_EQ(RenderRowStrip(static_cast<std::int16_t>(row), first), RenderRefusal::None);
    ASSERT_EQ(first, c0) << "row " << row;
    RenderRowRest(static_cast<std::int16_t>(row), first);
    for (int col = 0; col < c0; ++col) {
      ASSERT_EQ(PicturePixel(picture.get(), col, row), PicturePixel(pattern, col % pw, row % ph))
          << col << ", " << row;
    }
    for (int col = c0; col < SceneSettings.Cols; ++col) {
      ASSERT_EQ(PicturePixel(picture.get(), col, row), PicturePixel(picture.get(), col - c0, row))
          << col << ", " << row;
    }
  }
}

TEST(RenderPicture, PlaneRepeatsWithItsSeparation) {
  Dib surface = Uniform(640, 480, 100);
  Dib wide = DistinctPattern(128, 128);  // wider than the strip: only its first columns
  UseDefaultSettings();
  ExpectPeriodicPicture(wide.get(), surface.get(), 82);
  UseDefaultSettings(1);
  ExpectPeriodicPicture(wide.get(), surface.get(), 90);
  // Narrower than the strip and fewer rows than the picture: the pattern repeats.
  Dib narrow = DistinctPattern(10, 7);
  ExpectPeriodicPicture(narrow.get(), surface.get(), 90);
}

TEST(RenderPicture, SeparationLimitIsAQuarterOfTheWidth) {
  Dib pattern = DistinctPattern();
  Dib surface = Uniform(640, 480, 100);
  for (std::int16_t cols : {360, 320}) {
    UseDefaultSettings(1);
    SceneSettings.Cols = cols;
    Dib picture = FreshPicture(pattern.get());
    ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), RenderRefusal::None);
    const SequentialResult result = RenderAllRows();
    EXPECT_EQ(result.refusal, RenderRefusal::WrongSeparation) << cols;
    EXPECT_EQ(result.row, 599) << cols;  // the top row
    EXPECT_TRUE(AllZero(picture.get())) << cols;
  }
  UseDefaultSettings(1);
  SceneSettings.Cols = 364;  // limit 91
  ExpectPeriodicPicture(pattern.get(), surface.get(), 90);
  EXPECT_EQ(RenderRefusalMessage(RenderRefusal::WrongSeparation),
            "Wrong Eye-Surface distance or inappropriate bitmap format.");
}

TEST(RenderPicture, RefusalPartWayLeavesTheRowsAbove) {
  // Near in the top half, far in the bottom half: only the bottom rows' strips are too
  // wide for Cols 320 (limit 80; about 66 and 90 columns).
  Dib pattern = DistinctPattern();
  Dib surface = MakeImage(640, 480, [](int, int r) { return r >= 240 ? 255 : 0; });
  UseDefaultSettings();
  SceneSettings.Cols = 320;
  Dib picture = FreshPicture(pattern.get());
  ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), RenderRefusal::None);
  const SequentialResult result = RenderAllRows();
  ASSERT_EQ(result.refusal, RenderRefusal::WrongSeparation);
  ASSERT_GT(result.row, 0);
  ASSERT_LT(result.row, 599);
  for (int col = 0; col < 320; ++col) {
    EXPECT_EQ(PicturePixel(picture.get(), col, result.row), 0);  // this row is untouched
  }
  EXPECT_NE(PicturePixel(picture.get(), 0, result.row + 1), 0);  // the row above has its strip
}

TEST(RenderPicture, StopAfterTheSecondStripLeavesOnlyThatStrip) {
  // The window program polls for a stop between a row's strip and its other columns.
  Dib pattern = DistinctPattern();
  Dib surface = MakeImage(640, 480, [](int c, int r) { return (c / 40 + r / 30) * 9; });
  UseDefaultSettings(1);
  Dib complete = FreshPicture(pattern.get());
  ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), complete.get()), RenderRefusal::None);
  ASSERT_EQ(RenderAllRows().refusal, RenderRefusal::None);
  Dib picture = FreshPicture(pattern.get());
  ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), RenderRefusal::None);
  std::int16_t c0 = 0;
  ASSERT_EQ(RenderRowStrip(599, c0), RenderRefusal::None);
  RenderRowRest(599, c0);
  ASSERT_EQ(RenderRowStrip(598, c0), RenderRefusal::None);
  ASSERT_GT(c0, 0);
  for (int row = 0; row < 600; ++row) {
    for (int col = 0; col < 800; ++col) {
      const BYTE pixel = PicturePixel(picture.get(), col, row);
      if (row == 599) {
        ASSERT_EQ(pixel, PicturePixel(complete.get(), col, row)) << col;  // complete
      } else if (row == 598 && col < c0) {
        ASSERT_EQ(pixel, PicturePixel(pattern.get(), col % 128, 598 % 128)) << col;
      } else {
        ASSERT_EQ(pixel, 0) << col << ", " << row;
      }
    }
  }
}

TEST(RenderPicture, SurfaceInFrontOfThePicturePlaneIsRefused) {
  Dib pattern = DistinctPattern();
  Dib surface = MakeImage(640, 480, [](int c, int) { return c == 5 ? 255 : 3; });
  UseDefaultSettings();
  SceneSettings.Bias = 200;  // 127.5 + 200 is in front of the plane at 300
  Dib picture = FreshPicture(pattern.get());
  EXPECT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()),
            RenderRefusal::SurfaceOverlapsPicturePlane);
  EXPECT_TRUE(AllZero(picture.get()));
  EXPECT_EQ(RenderRefusalMessage(RenderRefusal::SurfaceOverlapsPicturePlane),
            "Input surface overlaps the picture plane!");
}

TEST(RenderPicture, SurfaceOnThePicturePlaneIsRefusedAsOneColour) {
  // On the plane every row's first separation is 0: no strip, every pixel copies itself,
  // and the picture would stay 0. Near it the strips are one column wide: every row would
  // repeat one pattern pixel.
  Dib pattern = DistinctPattern();
  Dib surface = Uniform(640, 480, 255);
  struct Case {
    float bias;
    RenderRefusal expected;
  } const cases[] = {
      {172.5f, RenderRefusal::NoPatternStrip},  // 127.5 + 172.5 = 300 exactly
      {170.0f, RenderRefusal::NoPatternStrip},
      {165.0f, RenderRefusal::None},
  };
  for (const Case& c : cases) {
    UseDefaultSettings();
    SceneSettings.Bias = c.bias;
    Dib picture = FreshPicture(pattern.get());
    EXPECT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), c.expected) << c.bias;
    EXPECT_TRUE(AllZero(picture.get())) << c.bias;
  }
  EXPECT_NE(RenderRefusalMessage(RenderRefusal::NoPatternStrip).find("would show no depth"),
            std::string::npos);
}

TEST(RenderPicture, SourceLeftOfTheRowReadsZero) {
  // The 200 leftmost columns at level 255, the rest at 0, Average set: on row 300 the
  // strip is 74 wide and column 74 takes its value from column -1.
  Dib pattern = DistinctPattern();
  Dib surface = MakeImage(640, 480, [](int c, int) { return c < 200 ? 255 : 0; });
  UseDefaultSettings(1);
  Dib picture = FreshPicture(pattern.get());
  ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), RenderRefusal::None);
  std::int16_t c0 = 0;
  ASSERT_EQ(RenderRowStrip(300, c0), RenderRefusal::None);
  EXPECT_EQ(c0, 74);
  float x, y;
  IntersectSightLine(RenderState.EyeX, 300, 74, x, y);
  EXPECT_EQ(ProjectToColumn(-RenderState.EyeX, x, y), -1);
  RenderRowRest(300, c0);
  EXPECT_EQ(PicturePixel(picture.get(), 74, 300), 0);
  EXPECT_NE(PicturePixel(picture.get(), 73, 300), 0);
}

// The copy rule on real surfaces: every column from c0 on holds what its source held
// when it was computed: the source's final value when it lies left of the column (it is
// never written again), 0 otherwise.
void ExpectCopyRule(const BYTE* surface, int* outsideSources = nullptr) {
  Dib pattern = DistinctPattern(37, 23);
  Dib picture = FreshPicture(pattern.get());
  ASSERT_EQ(RenderSetup(pattern.get(), surface, picture.get()), RenderRefusal::None);
  for (int row = SceneSettings.Rows - 1; row >= 0; --row) {
    std::int16_t c0 = 0;
    ASSERT_EQ(RenderRowStrip(static_cast<std::int16_t>(row), c0), RenderRefusal::None);
    RenderRowRest(static_cast<std::int16_t>(row), c0);
    for (int col = std::max<int>(c0, 0); col < SceneSettings.Cols; ++col) {
      float x, y;
      IntersectSightLine(RenderState.EyeX, static_cast<std::int16_t>(row),
                         static_cast<std::int16_t>(col), x, y);
      const int src = ProjectToColumn(-RenderState.EyeX, x, y);
      if (outsideSources != nullptr && (src < 0 || src >= SceneSettings.Cols)) ++*outsideSources;
      const int expected = src >= 0 && src < col ? PicturePixel(picture.get(), src, row) : 0;
      ASSERT_EQ(PicturePixel(picture.get(), col, row), expected) << col << ", " << row;
    }
  }
}

TEST(RenderPicture, EveryPixelCopiesItsSource) {
  for (int id = kFirstSurfaceFunction; id <= kLastSurfaceFunction; ++id) {
    SCOPED_TRACE(id);
    Dib surface = FunctionSurface(id);
    UseDefaultSettings(1);
    SceneSettings.Cols = 240;  // a small picture: narrower eyes keep the strip below 60
    SceneSettings.Rows = 90;
    SceneSettings.EyeDistance = 40;
    ExpectCopyRule(surface.get());
  }
}

TEST(RenderPicture, SurfaceBroughtInFrontStaysInsideTheRow) {
  // Multiplication 3 brings the bright middle of function 201 in front of the picture
  // plane (the check measures the surface at Multiplication 1): sources fall outside the
  // row and read 0, and a strip that would start left of column 0 is left out.
  Dib surface = FunctionSurface(201);
  UseDefaultSettings(1);
  SceneSettings.Multiplication = 3;
  SceneSettings.Cols = 200;
  SceneSettings.Rows = 150;
  SceneSettings.EyeDistance = 40;
  int outside = 0;
  ExpectCopyRule(surface.get(), &outside);
  EXPECT_GT(outside, 0);

  // The top half far in front of the picture plane, the bottom half behind it: the top
  // rows' first separations are below 0, so they have no strip and start at column 0.
  Dib halves = MakeImage(64, 64, [](int, int r) { return r >= 32 ? 250 : 150; });
  UseDefaultSettings(1);
  SceneSettings.Multiplication = 4.6f;  // level 250 stands 475 mm high
  SceneSettings.Cols = 200;
  SceneSettings.Rows = 20;
  Dib pattern = DistinctPattern();
  Dib picture = FreshPicture(pattern.get());
  ASSERT_EQ(RenderSetup(pattern.get(), halves.get(), picture.get()), RenderRefusal::None);
  std::int16_t c0 = 0;
  ASSERT_EQ(RenderRowStrip(19, c0), RenderRefusal::None);
  EXPECT_LT(c0, 0);
  outside = 0;
  ExpectCopyRule(halves.get(), &outside);

  // The whole surface in front: no row has a strip, and the picture would be all 0.
  Dib plane = MakeImage(64, 64, [](int c, int r) { return c == 0 && r == 0 ? 0 : 250; });
  Dib blank = FreshPicture(pattern.get());
  EXPECT_EQ(RenderSetup(pattern.get(), plane.get(), blank.get()), RenderRefusal::NoPatternStrip);
}

TEST(RenderPicture, BisectionEndsWhenItCanNoLongerNarrow) {
  // Eyes a billion kilometres apart: the bracket's ends become neighbouring floats while
  // still far more than the stop distance apart in x. The search ends there instead of
  // repeating the same step for ever, and the strip is refused as too wide.
  Dib pattern = DistinctPattern();
  Dib surface = MakeImage(640, 480, [](int c, int) { return c * 255 / 639; });
  UseDefaultSettings();
  SceneSettings.EyeDistance = 1e12f;
  SceneSettings.Rows = 3;
  Dib picture = FreshPicture(pattern.get());
  ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), RenderRefusal::None);
  float x, y;
  IntersectSightLine(RenderState.EyeX, 1, 400, x, y);
  EXPECT_TRUE(std::isfinite(x));
  EXPECT_EQ(RenderAllRows().refusal, RenderRefusal::WrongSeparation);
}

TEST(RenderPicture, UnusableSettingsAndImagesAreRefusedBeforeTheFirstRow) {
  struct Case {
    const char* what;
    void (*change)(SceneSettingsRecord&);
    RenderRefusal expected;
  } const cases[] = {
      {"Cols 0", [](SceneSettingsRecord& s) { s.Cols = 0; }, RenderRefusal::ColsNotPositive},
      {"Cols -800", [](SceneSettingsRecord& s) { s.Cols = -800; }, RenderRefusal::ColsNotPositive},
      {"Rows 0", [](SceneSettingsRecord& s) { s.Rows = 0; }, RenderRefusal::RowsNotPositive},
      {"PixelSize 0", [](SceneSettingsRecord& s) { s.PixelSize = 0; },
       RenderRefusal::PixelSizeNotPositive},
      {"PixelSize -0.5", [](SceneSettingsRecord& s) { s.PixelSize = -0.5f; },
       RenderRefusal::PixelSizeNotPositive},
      {"PixelSize NaN", [](SceneSettingsRecord& s) { s.PixelSize = std::nanf(""); },
       RenderRefusal::PixelSizeNotPositive},
      {"PictureDistance 0", [](SceneSettingsRecord& s) { s.PictureDistance = 0; },
       RenderRefusal::PictureDistanceNotPositive},
      {"PictureDistance inf",
       [](SceneSettingsRecord& s) { s.PictureDistance = std::numeric_limits<float>::infinity(); },
       RenderRefusal::PictureDistanceNotPositive},
      {"EyeDistance inf",
       [](SceneSettingsRecord& s) { s.EyeDistance = std::numeric_limits<float>::infinity(); },
       RenderRefusal::SettingNotFinite},
      {"Multiplication NaN", [](SceneSettingsRecord& s) { s.Multiplication = std::nanf(""); },
       RenderRefusal::SettingNotFinite},
      {"Bias NaN", [](SceneSettingsRecord& s) { s.Bias = std::nanf(""); },
       RenderRefusal::SettingNotFinite},
      // The eyes coincide, are swapped, or are closer than one pixel (0.5 mm): every
      // pixel would copy itself or one not yet computed.
      {"EyeDistance 0", [](SceneSettingsRecord& s) { s.EyeDistance = 0; },
       RenderRefusal::EyeDistanceTooSmall},
      {"EyeDistance 1e-30", [](SceneSettingsRecord& s) { s.EyeDistance = 1e-30f; },
       RenderRefusal::EyeDistanceTooSmall},
      {"EyeDistance 0.4", [](SceneSettingsRecord& s) { s.EyeDistance = 0.4f; },
       RenderRefusal::EyeDistanceTooSmall},
      {"EyeDistance -10", [](SceneSettingsRecord& s) { s.EyeDistance = -10; },
       RenderRefusal::EyeDistanceTooSmall},
      {"EyeDistance -90", [](SceneSettingsRecord& s) { s.EyeDistance = -90; },
       RenderRefusal::EyeDistanceTooSmall},
      {"EyeDistance -800", [](SceneSettingsRecord& s) { s.EyeDistance = -800; },
       RenderRefusal::EyeDistanceTooSmall},
      // Two pixels apart, the eyes see the base plane one pixel apart: strips of one column.
      {"EyeDistance 1", [](SceneSettingsRecord& s) { s.EyeDistance = 1; },
       RenderRefusal::NoPatternStrip},
  };
  Dib pattern = DistinctPattern();
  Dib surface = Uniform(640, 480, 0);
  for (const Case& c : cases) {
    UseDefaultSettings();
    Dib picture = FreshPicture(pattern.get());  // at the default size
    c.change(SceneSettings);
    EXPECT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), c.expected) << c.what;
    EXPECT_FALSE(RenderRefusalMessage(c.expected).empty());
    EXPECT_TRUE(AllZero(picture.get())) << c.what;
  }
  // The refusals name the value that caused them.
  struct Named {
    void (*change)(SceneSettingsRecord&);
    RenderRefusal refusal;
    const char* named;
  } const named[] = {
      {[](SceneSettingsRecord& s) { s.PictureDistance = 3e38f; }, RenderRefusal::CellSizeZero,
       "PictureDistance 3e+38 mm"},
      {[](SceneSettingsRecord& s) { s.EyeDistance = -10; }, RenderRefusal::EyeDistanceTooSmall,
       "EyeDistance must be at least one pixel, PixelSize 0.5 mm, for the eyes to see any depth "
       "(it is -10 mm)"},
      // The longest message, whole to its last word.
      {[](SceneSettingsRecord& s) { s.EyeDistance = 1; }, RenderRefusal::NoPatternStrip,
       "or in front of it, or EyeDistance 1 mm is too small for PixelSize 0.5 mm"},
  };
  for (const Named& n : named) {
    UseDefaultSettings();
    Dib picture = FreshPicture(pattern.get());
    n.change(SceneSettings);
    ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), n.refusal);
    EXPECT_NE(RenderRefusalMessage(n.refusal).find(n.named), std::string::npos)
        << RenderRefusalMessage(n.refusal);
  }

  // Bias plays no part with Average set, so it may be anything.
  UseDefaultSettings(1);
  SceneSettings.Bias = std::nanf("");
  Dib picture = FreshPicture(pattern.get());
  EXPECT_EQ(RenderSetup(pattern.get(), surface.get(), picture.get()), RenderRefusal::None);

  // Images.
  UseDefaultSettings();
  Dib thin = Uniform(640, 1, 0);
  Dib small(DibCreate(pattern.get(), 799, 600));
  EXPECT_EQ(RenderSetup(nullptr, surface.get(), picture.get()), RenderRefusal::NoPattern);
  EXPECT_EQ(RenderSetup(pattern.get(), nullptr, picture.get()), RenderRefusal::NoSurface);
  EXPECT_EQ(RenderSetup(pattern.get(), thin.get(), picture.get()), RenderRefusal::SurfaceTooSmall);
  EXPECT_EQ(RenderSetup(pattern.get(), surface.get(), nullptr), RenderRefusal::PictureMismatch);
  EXPECT_EQ(RenderSetup(pattern.get(), surface.get(), small.get()), RenderRefusal::PictureMismatch);
  // A pattern whose header says it has no width.
  Dib noWidth(DibCreate(pattern.get(), 8, 8));
  noWidth.get()[4] = 0;
  noWidth.get()[5] = 0;
  EXPECT_EQ(RenderSetup(noWidth.get(), surface.get(), picture.get()), RenderRefusal::PatternEmpty);
  // A 4-bit image as pattern or surface.
  Dib fourBit(DibCreate(pattern.get(), 8, 8));
  fourBit.get()[14] = 4;
  EXPECT_EQ(RenderSetup(fourBit.get(), surface.get(), picture.get()),
            RenderRefusal::PatternNotEightBit);
  EXPECT_EQ(RenderSetup(pattern.get(), fourBit.get(), picture.get()),
            RenderRefusal::SurfaceNotEightBit);
}

}  // namespace
