// sterex-render's --fit-pattern and --oversample, and the warning for a pattern that
// repeats inside the strip: checked against the render core run in-process.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/settings/scene_settings.h"
#include "gif_decoded.h"
#include "image/dib.h"
#include "image/dib_widen.h"
#include "image/dibfile.h"
#include "image_fixtures.h"
#include "render/batch_driver.h"
#include "render/oversampling.h"
#include "render/pattern_strip.h"
#include "render/picture_rows.h"
#include "surface/surface_functions.h"
#include "tool_fixture.h"

namespace {

using namespace tool_testing;

struct Freed {
  void operator()(BYTE* dib) const { DibFree(dib); }
};
using Image = std::unique_ptr<BYTE, Freed>;

// A scene as the tool's options give it: the defaults (Average on) and a few overrides.
struct Geometry {
  const char* name;
  int function;
  std::vector<std::string> options;
  SceneSettingsRecord settings;
};

const Geometry kGeometries[] = {
    {"defaults, sinc", 201, {}, {800, 600, 0, 1, 0.5f, 300, 90, 1}},
    {"wide, eyes 65 mm",
     204,
     {"--cols", "1600", "--eye-distance", "65"},
     {1600, 600, 0, 1, 0.5f, 300, 65, 1}},
    {"fine pixels, bias",
     202,
     {"--pixel-size", "0.25", "--average", "off", "--bias", "20"},
     {800, 600, 20, 1, 0.25f, 300, 90, 0}},
    {"small, far",
     205,
     {"--cols", "420", "--rows", "240", "--picture-distance", "500"},
     {420, 240, 0, 1, 0.5f, 500, 90, 1}},
};

Image FunctionSurface(int id) {
  Image surface(DibCreate(nullptr, kGeneratedSurfaceWidth, kGeneratedSurfaceHeight));
  for (int y = -240; y < 240; ++y)
    GenerateSurfaceRow(surface.get(), id, static_cast<std::int16_t>(y));
  return surface;
}

// Pattern pixel (c, r) is 1 + c: every column its own value, the same in every row, so a
// strip shows which pattern column each of its pixels came from.
std::string ColumnPattern(int width) {
  std::vector<std::uint8_t> pixels, colours;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < width; ++c) pixels.push_back(static_cast<std::uint8_t>(1 + c));
  for (int i = 0; i < 256; ++i) colours.insert(colours.end(), 3, static_cast<std::uint8_t>(i));
  return TestBmp(width, 8, 8, pixels, colours);
}

// The picture the render core makes for the geometry with this pattern, without
// oversampling, the widest strip it sets up and each row's strip.
Image CorePicture(const Geometry& g, const BYTE* pattern, int* widest = nullptr,
                  std::vector<int>* strips = nullptr) {
  SceneSettings = g.settings;
  Image surface = FunctionSurface(g.function);
  Image picture(DibCreate(pattern, SceneSettings.Cols, SceneSettings.Rows));
  EXPECT_EQ(RenderSetup(pattern, surface.get(), picture.get()), RenderRefusal::None);
  if (widest != nullptr) *widest = RenderWidestStrip();
  for (int row = 0; strips != nullptr && row < SceneSettings.Rows; ++row)
    strips->push_back(RenderFirstSeparation(static_cast<std::int16_t>(row)));
  EXPECT_EQ(RenderRowsOnThreads(4).refusal, RenderRefusal::None);
  return picture;
}

std::vector<std::string> Args(const Geometry& g, std::vector<std::string> more) {
  std::vector<std::string> args = {"--function", std::to_string(g.function)};
  args.insert(args.end(), g.options.begin(), g.options.end());
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

bool SamePixels(const BYTE* a, const BYTE* b) {
  return DibWidth(a) == DibWidth(b) && DibHeight(a) == DibHeight(b) &&
         DibBitCount(a) == DibBitCount(b) &&
         std::memcmp(DibBits(a), DibBits(b), DibRowBytes(a) * DibHeight(a)) == 0;
}

// Narrower than the widest strip: one line on stderr, and the same picture as ever. As
// wide or wider: nothing said.
TEST_F(SterexRenderTool, WarnsOfAPatternNarrowerThanTheWidestStrip) {
  for (const Geometry& g : kGeometries) {
    SCOPED_TRACE(g.name);
    int widest = 0;
    {
      WriteAll(dir_ / "probe.bmp", ColumnPattern(4));
      Image probe(DibReadFile((dir_ / "probe.bmp").c_str()));
      CorePicture(g, probe.get(), &widest);
    }
    ASSERT_GT(widest, 2);
    for (int width : {1, widest - 1, widest, widest + 1}) {
      SCOPED_TRACE(width);
      WriteAll(dir_ / "p.bmp", ColumnPattern(width));
      const ToolRun run = Tool(Args(g, {"--pattern", "p.bmp", "-o", "out.bmp"}));
      ASSERT_EQ(run.status, 0) << run.err;
      const std::string expected =
          width < widest ? "sterex-render: the pattern is " + std::to_string(width) +
                               (width == 1 ? " pixel" : " pixels") +
                               " wide, narrower than the widest strip of this picture (" +
                               std::to_string(widest) +
                               " pixels), so it repeats inside the strip; --fit-pattern "
                               "widens it\n"
                         : "";
      EXPECT_EQ(run.err, expected);
      Image pattern(DibReadFile((dir_ / "p.bmp").c_str()));
      Image made(DibReadFile((dir_ / "out.bmp").c_str()));
      ASSERT_NE(made, nullptr);
      EXPECT_TRUE(SamePixels(made.get(), CorePicture(g, pattern.get()).get()));
    }
  }
}

// On every row the strip takes each pattern column at most once run after run, in order:
// no repeat of the pattern inside it. Without --fit-pattern the 64 columns start again.
TEST_F(SterexRenderTool, FitPatternLeavesNoRepeatInsideTheStrip) {
  const Geometry& g = kGeometries[0];
  WriteAll(dir_ / "p64.bmp", ColumnPattern(64));
  Image pattern(DibReadFile((dir_ / "p64.bmp").c_str()));
  std::vector<int> strips;
  CorePicture(g, pattern.get(), nullptr, &strips);

  for (bool fit : {false, true}) {
    SCOPED_TRACE(fit);
    std::vector<std::string> more = {"--pattern", "p64.bmp", "-o", "out.bmp"};
    if (fit) more.push_back("--fit-pattern");
    const ToolRun run = Tool(Args(g, more));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.empty(), fit);
    Image made(DibReadFile((dir_ / "out.bmp").c_str()));
    ASSERT_NE(made, nullptr);
    int rowsWithRepeats = 0;
    for (int row = 0; row < 600; ++row) {
      const BYTE* line = DibBits(made.get()) + row * DibRowBytes(made.get());
      bool repeats = false;
      for (int x = 1; x < strips[row]; ++x) repeats = repeats || line[x] < line[x - 1];
      rowsWithRepeats += repeats;
      if (fit) {
        ASSERT_EQ(line[0], 1) << row;
        if (strips[row] > 64) {
          ASSERT_GE(line[strips[row] - 1], 60) << row;
        }
      }
    }
    if (fit) {
      EXPECT_EQ(rowsWithRepeats, 0);
    } else {
      EXPECT_GT(rowsWithRepeats, 500);  // every row whose strip is over 64 columns
    }
  }
}

// The frames of an animation share one pattern: fitted, it is widened to the strip limit
// (119 columns for 480), so that it stands still from frame to frame while the strips are
// 90 and 82 pixels wide; not fitted, its repeat is reported once for the whole animation.
TEST_F(SterexRenderTool, AnimationFramesShareOneFittedPattern) {
  const std::vector<std::uint16_t> far(64 * 48, 0), nearer(64 * 48, 100);
  ASSERT_TRUE(WriteTestPng((dir_ / "f1.png").string(), 64, 48, 1, 8, far));
  ASSERT_TRUE(WriteTestPng((dir_ / "f2.png").string(), 64, 48, 1, 8, nearer));
  WriteAll(dir_ / "p.bmp", ColumnPattern(50));
  const std::vector<std::string> scene = {"--cols",    "480", "--rows",    "60",
                                          "--average", "off", "--pattern", "p.bmp"};
  std::vector<std::string> args = {"--surface", "f1.png", "f2.png", "-o", "a.gif"};
  args.insert(args.end(), scene.begin(), scene.end());
  ToolRun run = Tool(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "sterex-render: f1.png: the pattern is 50 pixels wide, narrower than the widest strip "
            "of this picture (90 pixels), so it repeats inside the strip; --fit-pattern widens "
            "it\n");

  args.push_back("--fit-pattern");
  run = Tool(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  giftest::DecodedGif gif;
  std::string error;
  ASSERT_TRUE(giftest::DecodeGifFile((dir_ / "a.gif").string(), gif, error)) << error;
  ASSERT_EQ(gif.frames.size(), 2u);
  for (int y = 0; y < 60; ++y) {
    const std::uint8_t* first = &gif.frames[0].pixels[static_cast<std::size_t>(y) * 480];
    const std::uint8_t* second = &gif.frames[1].pixels[static_cast<std::size_t>(y) * 480];
    for (int x = 0; x < 82; ++x) {
      ASSERT_EQ(first[x], second[x]) << x << ", " << y;  // the same pattern under both strips
      if (x > 0) {
        ASSERT_GE(first[x], first[x - 1]) << x << ", " << y;  // no repeat in it
      }
    }
  }
}

// A folder of pictures says it once, for the first that repeats the pattern, and then how
// many more do; --quiet leaves warnings alone.
TEST_F(SterexRenderTool, FolderRunWarnsOfTheRepeatOnce) {
  const std::vector<std::uint16_t> far(64 * 48, 0), nearer(64 * 48, 100);
  for (const char* name : {"f1.png", "f2.png", "f3.png"})
    ASSERT_TRUE(WriteTestPng((dir_ / name).string(), 64, 48, 1, 8, name[1] == '2' ? nearer : far));
  WriteAll(dir_ / "p.bmp", ColumnPattern(50));
  fs::create_directory(dir_ / "out");
  const ToolRun run =
      Tool({"--surface", "f1.png", "f2.png", "f3.png", "--output-dir", "out", "-q", "--cols", "480",
            "--rows", "60", "--average", "off", "--pattern", "p.bmp"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "sterex-render: f1.png: the pattern is 50 pixels wide, narrower than the widest strip "
            "of this picture (90 pixels), so it repeats inside the strip; --fit-pattern widens "
            "it\nsterex-render: the pattern repeats inside the strip of 2 more pictures too\n");
}

// The RGB pixels of a PNG file, rows from the top; empty when it is not 8-bit RGB.
std::vector<std::uint8_t> ReadRgbPng(const fs::path& path, int& width, int& height) {
  std::vector<std::uint8_t> pixels;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return pixels;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8) {
      png_bytepp rows = png_get_rows(png, info);
      for (int y = 0; y < height; ++y) pixels.insert(pixels.end(), rows[y], rows[y] + 3 * width);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return pixels;
}

// The tool's oversampled picture is the render core's: the pattern widened K times, the
// fine picture set up and computed, averaged in linear light, in a PNG of the picture's
// size (RGB; red, green, blue from the top row down).
TEST_F(SterexRenderTool, OversampledPictureIsTheCoresAveragedPicture) {
  for (const Geometry& g : {kGeometries[0], kGeometries[3]}) {
    for (int factor : {2, 5}) {
      SCOPED_TRACE(std::string(g.name) + ", factor " + std::to_string(factor));
      std::vector<std::uint8_t> pixels, colours;
      for (int i = 0; i < 100 * 30; ++i)
        pixels.push_back(static_cast<std::uint8_t>(i * 7919 % 251));
      for (int i = 0; i < 256 * 3; ++i) colours.push_back(static_cast<std::uint8_t>(i * 31 % 256));
      WriteAll(dir_ / "p.bmp", TestBmp(100, 30, 8, pixels, colours));
      const ToolRun run = Tool(
          Args(g, {"--pattern", "p.bmp", "--oversample", std::to_string(factor), "-o", "out.png"}));
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");  // the pattern is wider than every strip

      Image pattern(DibReadFile((dir_ / "p.bmp").c_str()));
      Image widened(DibWidenColumns(pattern.get(), static_cast<std::int16_t>(100 * factor)));
      SceneSettings = g.settings;
      Image surface = FunctionSurface(g.function);
      Image fine(DibCreate(widened.get(), static_cast<std::int16_t>(g.settings.Cols * factor),
                           g.settings.Rows));
      ASSERT_EQ(RenderSetupOversampled(widened.get(), surface.get(), fine.get(), factor),
                RenderRefusal::None);
      ASSERT_EQ(RenderRowsOnThreads(4).refusal, RenderRefusal::None);
      Image expected(DibAverageColumns(fine.get(), factor));

      int width = 0, height = 0;
      const std::vector<std::uint8_t> made = ReadRgbPng(dir_ / "out.png", width, height);
      ASSERT_EQ(width, g.settings.Cols);
      ASSERT_EQ(height, g.settings.Rows);
      ASSERT_EQ(made.size(), std::size_t{3} * width * height);
      for (int y = 0; y < height; ++y) {
        const BYTE* row = DibBits(expected.get()) + (height - 1 - y) * DibRowBytes(expected.get());
        for (int x = 0; x < width; ++x) {
          const std::uint8_t* rgb = &made[3 * (std::size_t{1} * y * width + x)];
          ASSERT_TRUE(rgb[0] == row[3 * x + 2] && rgb[1] == row[3 * x + 1] && rgb[2] == row[3 * x])
              << x << ", " << y;
        }
      }
    }
  }
}

// A 16-bit map of levels 257 x L gives the oversampled picture of the 8-bit map of L, and
// a pattern fitted at the fine strips: the deep set-up takes the same path.
TEST_F(SterexRenderTool, OversampledSixteenBitMapIsTheEightBitOnes) {
  std::vector<std::uint16_t> eight, sixteen;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int level = (x + y / 2) * 255 / 439;
      eight.push_back(static_cast<std::uint16_t>(level));
      sixteen.push_back(static_cast<std::uint16_t>(257 * level));
    }
  }
  ASSERT_TRUE(WriteTestPng((dir_ / "eight.png").string(), 320, 240, 1, 8, eight));
  ASSERT_TRUE(WriteTestPng((dir_ / "sixteen.png").string(), 320, 240, 1, 16, sixteen));
  WriteAll(dir_ / "p.bmp", ColumnPattern(40));
  for (const char* map : {"eight.png", "sixteen.png"}) {
    const ToolRun run = Tool({"--surface", map, "--pattern", "p.bmp", "--fit-pattern",
                              "--oversample", "4", "-o", std::string(map) + ".out.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
  }
  int width = 0, height = 0;
  const std::vector<std::uint8_t> a = ReadRgbPng(dir_ / "eight.png.out.png", width, height);
  EXPECT_EQ(width, 800);
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(ReadRgbPng(dir_ / "sixteen.png.out.png", width, height), a);
}

// The guides' marks of an oversampled picture stand where they do without oversampling,
// in the picture's pixels, drawn in its brightest and darkest colours.
TEST_F(SterexRenderTool, GuidesOnAnOversampledPicture) {
  ASSERT_EQ(Tool({"--function", "204", "--guides", "-o", "plain.bmp"}).status, 0);
  const ToolRun run = Tool({"--function", "204", "--guides", "--oversample", "3", "-o", "o.png"});
  ASSERT_EQ(run.status, 0) << run.err;
  Image plain(DibReadFile((dir_ / "plain.bmp").c_str()));
  int width = 0, height = 0;
  const std::vector<std::uint8_t> made = ReadRgbPng(dir_ / "o.png", width, height);
  ASSERT_EQ(width, DibWidth(plain.get()));
  ASSERT_EQ(height, DibHeight(plain.get()));
  const int middle = (height - 600) / 2;  // a row through the marks, from the top
  const BYTE* plainRow = DibBits(plain.get()) + (height - 1 - middle) * DibRowBytes(plain.get());
  int marks = 0;
  for (int x = 0; x < width; ++x) {
    const std::uint8_t* rgb = &made[3 * (std::size_t{1} * middle * width + x)];
    const std::uint8_t* background = &made[3 * (std::size_t{1} * middle * width)];
    const bool mark = std::memcmp(rgb, background, 3) != 0;
    ASSERT_EQ(mark, plainRow[x] != plainRow[0]) << x;
    marks += mark;
    if (mark) {
      ASSERT_LT(rgb[0] + rgb[1] + rgb[2], background[0] + background[1] + background[2]);
    }
  }
  EXPECT_GT(marks, 10);
}

TEST_F(SterexRenderTool, OversampleRefusals) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;  // the start of the one line after "sterex-render: "
  } const cases[] = {
      {{"--oversample", "4", "-o", "x.bmp"}, 2, "--oversample makes a true-colour PNG picture"},
      {{"--oversample", "2", "--output-dir", "."},
       2,
       "--oversample makes a true-colour PNG picture"},
      {{"--oversample", "2", "--output-dir", ".", "--format", "bmp"},
       2,
       "--oversample makes a true-colour PNG picture"},
      {{"--oversample", "1", "-o", "x.png"}, 2, "--oversample: '1' is outside 2 to 8"},
      {{"--oversample", "9", "-o", "x.png"}, 2, "--oversample: '9' is outside 2 to 8"},
      {{"--oversample", "two", "-o", "x.png"}, 2, "--oversample: 'two' is not a whole number"},
      {{"--oversample", "8", "--cols", "5000", "-o", "x.png"},
       1,
       "--oversample 8: a picture of 5000 columns would be computed at 40000, more than 32767"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--function", "201"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, c.status) << c.message;
    EXPECT_EQ(run.err.rfind(std::string("sterex-render: ") + c.message, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(Files().empty()) << c.message;
  }
  // A PNG named in any case, and PNG pictures into a folder, are taken.
  EXPECT_EQ(Tool({"--function", "203", "--oversample", "2", "-o", "x.PNG"}).status, 0);
  fs::create_directory(dir_ / "out");
  EXPECT_EQ(
      Tool({"--function", "203", "--oversample", "3", "--output-dir", "out", "--format", "png"})
          .status,
      0);
  EXPECT_TRUE(fs::exists(dir_ / "out" / "function-203.png"));
}

}  // namespace
