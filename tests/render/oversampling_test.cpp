// Oversampled pictures: the set-up at a finer column pitch with the picture's own depth
// model, the linear-light averaging, and the finer separation steps they give.
#include "render/oversampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "image/dib_widen.h"
#include "render/batch_driver.h"
#include "render/pattern_strip.h"
#include "render/render_state.h"
#include "render_fixtures.h"
#include "surface/surface_functions.h"

namespace {

// Levels 0 at the bottom row to 255 at the top, the same along every row: each picture
// row sees one depth, and the depth changes gently from row to row.
Dib VerticalRamp() {
  return MakeImage(640, 480, [](int, int r) { return r * 255 / 479; });
}

// Every field the row loop reads, but the vector tables' address.
void ExpectSameRowState(const RenderStateRecord& a, const RenderStateRecord& b) {
#define SAME(field) EXPECT_EQ(a.field, b.field) << #field
  SAME(SampleWidth);
  SAME(SampleHeight);
  SAME(SurfaceWidth);
  SAME(SurfaceHeight);
  SAME(PatternWidth);
  SAME(PatternHeight);
  SAME(SurfaceMin);
  SAME(SurfaceMax);
  SAME(SurfaceMean);
  SAME(DepthScale);
  SAME(DepthOffset);
  SAME(CellWidth);
  SAME(CellHeight);
  SAME(Pattern);
  SAME(Surface);
  SAME(Picture);
  SAME(Cols);
  SAME(Rows);
  SAME(PixelSize);
  SAME(PictureDistance);
  SAME(EyeX);
  SAME(Limit);
  SAME(EyeHeight);
  SAME(NearT);
  SAME(FarT);
  SAME(SurfaceBits);
  SAME(SurfaceRowBytes);
  SAME(SurfaceLevels);
  SAME(SurfaceRowLevels);
  SAME(DeepLevelValues);
  SAME(LevelThresholds);
  SAME(RowFastPath);
  SAME(RowVector == nullptr);
  SAME(PatternBits);
  SAME(PatternRowBytes);
  SAME(PictureBits);
  SAME(PictureRowBytes);
#undef SAME
}

// With factor 1 the fine picture is the picture: the state the rows read is RenderSetup's
// field for field, so the rows run the very computation they run without oversampling,
// and every byte agrees.
TEST(RenderOversampling, FactorOneIsTheUsualComputation) {
  Dib pattern = DistinctPattern();
  for (int id = kFirstSurfaceFunction; id <= kLastSurfaceFunction; ++id) {
    SCOPED_TRACE(id);
    Dib surface = FunctionSurface(id);
    UseDefaultSettings(1);
    Dib usual = FreshPicture(pattern.get());
    ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), usual.get()), RenderRefusal::None);
    const RenderStateRecord usualState = RenderState;
    ASSERT_EQ(RenderRowsOnThreads(AllCores()).refusal, RenderRefusal::None);

    Dib fine = FreshPicture(pattern.get());
    ASSERT_EQ(RenderSetupOversampled(pattern.get(), surface.get(), fine.get(), 1),
              RenderRefusal::None);
    RenderStateRecord expected = usualState;
    expected.Picture = fine.get();
    expected.PictureBits = DibBits(fine.get());
    ExpectSameRowState(RenderState, expected);
    ASSERT_EQ(RenderRowsOnThreads(AllCores()).refusal, RenderRefusal::None);
    EXPECT_EQ(std::memcmp(DibBits(fine.get()), DibBits(usual.get()),
                          DibRowBytes(usual.get()) * DibHeight(usual.get())),
              0);
  }
}

// At factors 2 to 8 the fine rows keep the picture's depth model and its rows' depths:
// every row's first strip is factor times the usual one, to within a column either way
// (a flattened depth or rows squeezed toward the middle of the surface would move them
// by many pixels on this ramp, whose rows' strips run from 79 to 99 pixels).
TEST(RenderOversampling, FineRowsSeeTheUsualDepths) {
  Dib surface = VerticalRamp();
  Dib pattern = DistinctPattern();
  UseDefaultSettings(1);
  Dib usual = FreshPicture(pattern.get());
  ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), usual.get()), RenderRefusal::None);
  const RenderStateRecord usualState = RenderState;
  std::vector<int> strips;
  for (int row = 0; row < SceneSettings.Rows; ++row)
    strips.push_back(RenderFirstSeparation(static_cast<std::int16_t>(row)));
  EXPECT_LE(*std::min_element(strips.begin(), strips.end()), 82);
  EXPECT_GE(*std::max_element(strips.begin(), strips.end()), 98);

  for (int factor : {2, 3, 4, 7, 8}) {
    SCOPED_TRACE(factor);
    Dib wide(DibWidenColumns(pattern.get(), static_cast<std::int16_t>(128 * factor)));
    Dib fine(DibCreate(wide.get(), static_cast<std::int16_t>(800 * factor), 600));
    ASSERT_EQ(RenderSetupOversampled(wide.get(), surface.get(), fine.get(), factor),
              RenderRefusal::None);
    const RenderStateRecord& s = RenderState;
    EXPECT_EQ(s.Cols, 800 * factor);
    EXPECT_EQ(s.Limit, 200 * factor);
    EXPECT_EQ(s.DepthScale, usualState.DepthScale);
    EXPECT_EQ(s.DepthOffset, usualState.DepthOffset);
    EXPECT_EQ(s.CellWidth, usualState.CellWidth);
    EXPECT_EQ(s.SurfaceMax, usualState.SurfaceMax);
    for (int row = 0; row < SceneSettings.Rows; ++row) {
      const int fineStrip = RenderFirstSeparation(static_cast<std::int16_t>(row));
      ASSERT_LE(std::abs(fineStrip - factor * strips[row]), factor) << "row " << row;
    }
    // The vector row loop (where the processor has it) reads tables made for the fine
    // columns: it gives the scalar loop's picture.
    ASSERT_EQ(RenderRowsOnThreads(AllCores()).refusal, RenderRefusal::None);
    const RenderStateRecord fineState = RenderState;
    Dib scalar(DibCreate(wide.get(), static_cast<std::int16_t>(800 * factor), 600));
    RenderState.RowVector = nullptr;
    RenderState.Picture = scalar.get();
    RenderState.PictureBits = DibBits(scalar.get());
    ASSERT_EQ(RenderRowsOnThreads(AllCores()).refusal, RenderRefusal::None);
    RenderState = fineState;
    EXPECT_EQ(PictureChecksum(scalar.get()), PictureChecksum(fine.get()));
  }
}

// Colours blend where the separation is not a whole number of pixels, which is how the
// finer depth shows, and nowhere else: not in the strip, where the pattern's widened
// columns line up with the picture's, and not on a plane 90 pixels deep (Average set),
// while a plane 81.75 pixels deep (Average clear; 327 fine columns) blends right of it.
TEST(RenderOversampling, BlendsOnlyAtFractionalSeparations) {
  Dib surface = Uniform(640, 480, 100);
  Dib pattern = DistinctPattern();
  for (std::int16_t average : {1, 0}) {
    SCOPED_TRACE(average);
    UseDefaultSettings(average);
    Dib wide(DibWidenColumns(pattern.get(), 512));
    Dib fine(DibCreate(wide.get(), 3200, 600));
    ASSERT_EQ(RenderSetupOversampled(wide.get(), surface.get(), fine.get(), 4),
              RenderRefusal::None);
    const int strip = RenderFirstSeparation(0);
    EXPECT_EQ(strip, average ? 360 : 327);
    ASSERT_EQ(RenderRowsOnThreads(AllCores()).refusal, RenderRefusal::None);
    Dib picture(DibAverageColumns(fine.get(), 4));
    Dib onThreads(DibAverageColumns(fine.get(), 4, 7));
    EXPECT_EQ(
        std::memcmp(picture.get(), onThreads.get(),
                    DibBits(picture.get()) - picture.get() + DibRowBytes(picture.get()) * 600),
        0);
    int blendsInStrip = 0, blendsAfter = 0;
    for (int row = 0; row < 600; ++row) {
      for (int x = 0; x < 800; ++x) {
        const BYTE* pixel = DibBits(picture.get()) + row * DibRowBytes(picture.get()) + 3 * x;
        // The pattern's colours are greys: a blend of two of them is a grey between.
        const BYTE* sources = DibBits(fine.get()) + row * DibRowBytes(fine.get()) + 4 * x;
        const bool blend =
            sources[0] != sources[1] || sources[0] != sources[2] || sources[0] != sources[3];
        if (!blend) {
          ASSERT_EQ(pixel[0], sources[0]) << x << ", " << row;
        }
        (4 * x + 3 < strip ? blendsInStrip : blendsAfter) += blend;
      }
    }
    EXPECT_EQ(blendsInStrip, 0);
    if (average) {
      EXPECT_EQ(blendsAfter, 0);
    } else {
      EXPECT_GT(blendsAfter, 600 * 700 / 2);  // most of them
    }
  }
}

TEST(RenderOversampling, RefusesAFinePictureOfTheWrongSize) {
  Dib surface = Uniform(640, 480, 100);
  Dib pattern = DistinctPattern();
  UseDefaultSettings(1);
  struct Case {
    int width, height, factor;
  } const cases[] = {{800, 600, 2}, {1600, 599, 2}, {1601, 600, 2}, {1600, 600, 0}};
  for (const Case& c : cases) {
    Dib fine(DibCreate(pattern.get(), static_cast<std::int16_t>(c.width),
                       static_cast<std::int16_t>(c.height)));
    EXPECT_EQ(RenderSetupOversampled(pattern.get(), surface.get(), fine.get(), c.factor),
              RenderRefusal::PictureMismatch)
        << c.width << " by " << c.height << " at " << c.factor;
    EXPECT_EQ(DibWidth(fine.get()), c.width);  // the fine picture's header is as it was
  }
  // Finer columns than 16 bits can count.
  SceneSettings.Cols = 4100;
  Dib fine(DibCreate(pattern.get(), 32000, 600));
  EXPECT_EQ(RenderSetupOversampled(pattern.get(), surface.get(), fine.get(), 8),
            RenderRefusal::PictureMismatch);
  // The picture's own refusals come first, and leave the header as it was.
  UseDefaultSettings(0);
  SceneSettings.Bias = 200;  // level 100 at 250 mm: fine; a level-255 surface is not
  Dib high = Uniform(640, 480, 255);
  Dib fine2(DibCreate(pattern.get(), 1600, 600));
  EXPECT_EQ(RenderSetupOversampled(pattern.get(), high.get(), fine2.get(), 2),
            RenderRefusal::SurfaceOverlapsPicturePlane);
  EXPECT_EQ(DibWidth(fine2.get()), 1600);
  SceneSettings.PixelSize = 0;
  EXPECT_EQ(RenderSetupOversampled(pattern.get(), high.get(), fine2.get(), 2),
            RenderRefusal::PixelSizeNotPositive);
}

// A fine picture of two colours, black (0) and white (1), one true-colour pixel from each
// run of `factor` columns.
struct AverageCase {
  const char* fine;  // '0' black, '1' white, '2' the mid grey 128
  int factor;
  BYTE expected;  // every channel of the one pixel
};

TEST(RenderOversampling, AveragesInLinearLight) {
  // Linear-light means: a quarter of white is 0.25, sRGB 137; a half 188; three quarters
  // 225; one colour alone keeps its value exactly.
  const AverageCase cases[] = {{"0", 1, 0},      {"1", 1, 255},        {"2", 1, 128},
                               {"00", 2, 0},     {"11111111", 8, 255}, {"22222222", 8, 128},
                               {"22", 2, 128},   {"01", 2, 188},       {"0001", 4, 137},
                               {"0111", 4, 225}, {"10", 2, 188},       {"00000001", 8, 99},
                               {"02", 2, 92}};
  for (const AverageCase& c : cases) {
    const int width = static_cast<int>(std::strlen(c.fine));
    Dib fine(DibCreate(nullptr, static_cast<std::int16_t>(width), 2));  // grey table
    for (int r = 0; r < 2; ++r) {
      for (int i = 0; i < width; ++i) {
        DibBits(fine.get())[r * DibRowBytes(fine.get()) + i] = c.fine[i] == '0'   ? 0
                                                               : c.fine[i] == '1' ? 255
                                                                                  : 128;
      }
    }
    Dib picture(DibAverageColumns(fine.get(), c.factor));
    ASSERT_NE(picture, nullptr) << c.fine;
    EXPECT_EQ(DibBitCount(picture.get()), 24);
    EXPECT_EQ(DibWidth(picture.get()), width / c.factor);
    for (int r = 0; r < 2; ++r) {
      for (int channel = 0; channel < 3; ++channel) {
        EXPECT_EQ(DibBits(picture.get())[r * DibRowBytes(picture.get()) + channel], c.expected)
            << c.fine << " at " << c.factor;
      }
    }
  }
  Dib odd(DibCreate(nullptr, 6, 1));
  EXPECT_EQ(DibAverageColumns(odd.get(), 4), nullptr);
  EXPECT_EQ(DibAverageColumns(odd.get(), 9), nullptr);
}

// Every pair of 8-bit values, and runs of one value with another, against sRGB's formulas
// in double precision: the mean of the linear values, encoded and rounded.
TEST(RenderOversampling, EveryMeanRoundsAsTheFormulasDo) {
  const auto linear = [](int v) {
    const double e = v / 255.0;
    return e <= 0.04045 ? e / 12.92 : std::pow((e + 0.055) / 1.055, 2.4);
  };
  const auto encoded = [](double l) {
    return 255 * (l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055);
  };
  for (int factor : {2, 7}) {
    Dib fine(DibCreate(nullptr, static_cast<std::int16_t>(256 * factor), 256));  // grey table
    for (int a = 0; a < 256; ++a) {
      BYTE* row = DibBits(fine.get()) + a * DibRowBytes(fine.get());
      for (int b = 0; b < 256; ++b) {
        for (int k = 0; k < factor; ++k) row[b * factor + k] = static_cast<BYTE>(k == 0 ? a : b);
      }
    }
    Dib picture(DibAverageColumns(fine.get(), factor));
    for (int a = 0; a < 256; ++a) {
      for (int b = 0; b < 256; ++b) {
        const double exact = encoded((linear(a) + (factor - 1) * linear(b)) / factor);
        const int got = DibBits(picture.get())[a * DibRowBytes(picture.get()) + 3 * b];
        // Only a mean within the tables' resolution (linear light in steps of 2^-24) of a
        // rounding point may go either way.
        if (got != std::lround(exact)) {
          ASSERT_LT(std::abs(exact - std::floor(exact) - 0.5), 1e-4) << a << ", " << b;
        }
      }
    }
  }
}

// Every colour of a table and every channel on its own: each run of one colour comes back
// as that colour, and the channels are kept apart (blue, green, red in the table; the same
// order in the picture's pixels).
TEST(RenderOversampling, OneColourRunsKeepTheirColour) {
  Dib pattern = DistinctPattern(64, 1);
  BYTE* table = pattern.get() + DibHeaderSize(pattern.get());
  for (int i = 0; i < 256; ++i) {
    table[4 * i] = static_cast<BYTE>(i);
    table[4 * i + 1] = static_cast<BYTE>(255 - i);
    table[4 * i + 2] = static_cast<BYTE>(i * 7);
  }
  Dib fine(DibCreate(pattern.get(), 256 * 3, 1));
  for (int i = 0; i < 256 * 3; ++i) DibBits(fine.get())[i] = static_cast<BYTE>(i / 3);
  Dib picture(DibAverageColumns(fine.get(), 3));
  for (int i = 0; i < 256; ++i) {
    const BYTE* pixel = DibBits(picture.get()) + 3 * i;
    ASSERT_EQ(pixel[0], i);
    ASSERT_EQ(pixel[1], 255 - i);
    ASSERT_EQ(pixel[2], static_cast<BYTE>(i * 7));
  }
}

// Linear light of an 8-bit sRGB value.
double Light(BYTE value) {
  const double e = value / 255.0;
  return e <= 0.04045 ? e / 12.92 : std::pow((e + 0.055) / 1.055, 2.4);
}

// The separation at columns x0 to x0 + 31 of a row of the true-colour picture, to 1/8 of
// a pixel: the shift, with linear interpolation between pixels, at which those columns
// best match the ones to their left.
double MeasuredSeparation(const BYTE* picture, int row, int x0, double low, double high) {
  const BYTE* line = DibBits(picture) + static_cast<std::size_t>(row) * DibRowBytes(picture);
  double best = 0, bestError = -1;
  for (double shift = low; shift <= high; shift += 1.0 / 8) {
    const int whole = static_cast<int>(std::floor(shift));
    const double part = shift - whole;
    double error = 0;
    for (int x = x0; x < x0 + 32; ++x) {
      for (int c = 0; c < 3; ++c) {
        const double a = Light(line[3 * (x - whole) + c]);
        const double b = Light(line[3 * (x - whole - 1) + c]);
        const double d = Light(line[3 * x + c]) - ((1 - part) * a + part * b);
        error += d * d;
      }
    }
    if (bestError < 0 || error < bestError) best = shift, bestError = error;
  }
  return best;
}

// Renders the vertical ramp at `factor` and measures the separation over windows of 32
// columns on every second row: the values that at least 1 % of the windows find. (A window
// where the depth changes finds something between its two, which few windows share.)
std::set<double> RampSeparations(int factor) {
  Dib surface = VerticalRamp();
  // A smooth pattern, which linear interpolation between its pixels follows closely.
  Dib pattern = MakeImage(128, 128, [](int c, int r) {
    return static_cast<int>(128 + 60 * std::sin(c * 0.55 + r) + 60 * std::sin(c * 0.9 + 2 * r));
  });
  UseDefaultSettings(1);
  Dib wide(DibWidenColumns(pattern.get(), static_cast<std::int16_t>(128 * factor)));
  Dib fine(DibCreate(wide.get(), static_cast<std::int16_t>(800 * factor), 600));
  EXPECT_EQ(RenderSetupOversampled(wide.get(), surface.get(), fine.get(), factor),
            RenderRefusal::None);
  EXPECT_EQ(RenderRowsOnThreads(AllCores()).refusal, RenderRefusal::None);
  Dib picture(DibAverageColumns(fine.get(), factor));
  std::map<double, int> windows;
  int measured = 0;
  for (int row = 0; row < 600; row += 2) {
    for (int x0 = 210; x0 + 32 <= 800; x0 += 32)
      ++windows[MeasuredSeparation(picture.get(), row, x0, 76, 102)], ++measured;
  }
  std::set<double> separations;
  for (const auto& [separation, count] : windows) {
    if (count * 100 >= measured) separations.insert(separation);
  }
  return separations;
}

TEST(RenderOversampling, FourTimesFinerStepsOnARamp) {
  const std::set<double> whole = RampSeparations(1);
  const std::set<double> quarter = RampSeparations(4);
  for (double s : whole) EXPECT_EQ(s, std::floor(s)) << "at factor 1: " << s;
  for (double s : quarter) EXPECT_EQ(4 * s, std::floor(4 * s)) << "at factor 4: " << s;
  std::printf("distinct separations: %zu at factor 1, %zu at factor 4\n", whole.size(),
              quarter.size());
  EXPECT_GE(quarter.size(), 4 * whole.size() - 4);
}

}  // namespace
