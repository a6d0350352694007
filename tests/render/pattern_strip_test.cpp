// The widest strip of a set-up picture, and a pattern put in place after set-up.
#include "render/pattern_strip.h"

#include <gtest/gtest.h>

#include <cstring>

#include "image/dib_widen.h"
#include "render/oversampling.h"
#include "render_fixtures.h"

namespace {

TEST(RenderPatternStrip, WidestStripOfPlanesAndSlopes) {
  Dib pattern = DistinctPattern();
  struct Case {
    const char* name;
    Dib surface;
    std::int16_t average;
    int widest;
  } cases[] = {
      {"plane at level 100", Uniform(640, 480, 100), 0, 82},
      {"the same about its mean", Uniform(640, 480, 100), 1, 90},
      // Level 0 at the bottom to 255 at the top: the strip grows toward the far rows.
      {"vertical ramp", MakeImage(640, 480, [](int, int r) { return r * 255 / 479; }), 1, 99},
  };
  for (Case& c : cases) {
    UseDefaultSettings(c.average);
    Dib picture = FreshPicture(pattern.get());
    ASSERT_EQ(RenderSetup(pattern.get(), c.surface.get(), picture.get()), RenderRefusal::None);
    EXPECT_EQ(RenderWidestStrip(), c.widest) << c.name;
    int widest = 0;
    for (int row = 0; row < 600; ++row) {
      std::int16_t c0 = 0;
      ASSERT_EQ(RenderRowStrip(static_cast<std::int16_t>(row), c0), RenderRefusal::None);
      widest = std::max<int>(widest, c0);
    }
    EXPECT_EQ(widest, c.widest) << c.name;
    // In the columns of a fine picture, four times as wide to within a column.
    Dib wide(DibWidenColumns(pattern.get(), 512));
    Dib fine(DibCreate(wide.get(), 3200, 600));
    ASSERT_EQ(RenderSetupOversampled(wide.get(), c.surface.get(), fine.get(), 4),
              RenderRefusal::None);
    EXPECT_NEAR(RenderWidestStrip(), 4 * c.widest, 4) << c.name;
  }
}

// A pattern put in place after set-up gives the picture set up with it from the start.
TEST(RenderPatternStrip, ReplacedPatternActsAsIfSetUpWithIt) {
  Dib surface = MakeImage(640, 480, [](int c, int r) { return (c / 40 + r / 30) % 2 * 120; });
  Dib narrow = DistinctPattern(50, 40);
  Dib wide(DibWidenColumns(narrow.get(), 97));
  UseDefaultSettings(1);
  Dib direct = FreshPicture(wide.get());
  ASSERT_EQ(RenderSetup(wide.get(), surface.get(), direct.get()), RenderRefusal::None);
  ASSERT_EQ(RenderAllRows().refusal, RenderRefusal::None);

  Dib replaced = FreshPicture(narrow.get());
  ASSERT_EQ(RenderSetup(narrow.get(), surface.get(), replaced.get()), RenderRefusal::None);
  ASSERT_EQ(RenderReplacePattern(wide.get()), RenderRefusal::None);
  ASSERT_EQ(RenderAllRows().refusal, RenderRefusal::None);
  EXPECT_EQ(PictureChecksum(replaced.get()), PictureChecksum(direct.get()));

  // Refused as set-up refuses them, the pattern set up kept.
  Dib notEightBit(DibCreate(nullptr, 4, 4));
  notEightBit.get()[14] = 24;
  EXPECT_EQ(RenderReplacePattern(nullptr), RenderRefusal::NoPattern);
  EXPECT_EQ(RenderReplacePattern(notEightBit.get()), RenderRefusal::PatternNotEightBit);
  Dib repaint = FreshPicture(narrow.get());
  ASSERT_EQ(RenderSetup(narrow.get(), surface.get(), repaint.get()), RenderRefusal::None);
  EXPECT_EQ(RenderReplacePattern(nullptr), RenderRefusal::NoPattern);
  ASSERT_EQ(RenderAllRows().refusal, RenderRefusal::None);
  Dib again = FreshPicture(narrow.get());
  ASSERT_EQ(RenderSetup(narrow.get(), surface.get(), again.get()), RenderRefusal::None);
  ASSERT_EQ(RenderAllRows().refusal, RenderRefusal::None);
  EXPECT_EQ(PictureChecksum(repaint.get()), PictureChecksum(again.get()));
}

}  // namespace
