// sterex-render with depth maps and patterns as people have them: PNG, JPEG and BMP of
// every depth, 16-bit maps, inverted maps, true-colour and random-dot patterns, the
// settings file's pattern, fusion guides, several surfaces in one run, and broken files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "image/dib.h"
#include "image/dib_handle.h"
#include "image/dibfile.h"
#include "image_fixtures.h"
#include "surface/surface_functions.h"
#include "tests/image/memory_limit.h"
#include "tool_fixture.h"

namespace {

using namespace tool_testing;

// At 64 pixels a row takes 8, 32, 64 or 192 bytes at 1, 4, 8 or 24 bits, each a multiple of four,
// so the BMP maps of this size need no row padding.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Stays within 50 to 149, for example 50 + 676 % 100 = 126 at the last pixel (63, 47). The
// inverse, 255 - Level, therefore runs from 106 to 205, and both fit a byte.
int Level(int x, int y) {
  return 50 + (x * 7 + y * 5) % 100;
}

// Entry i is the grey i, so an index and the colour it stands for are the same number. The table
// serves both as a BMP colour table and as a PNG palette.
std::vector<std::uint8_t> GreyTable() {
  std::vector<std::uint8_t> table;
  for (int i = 0; i < 256; ++i)
    table.insert(table.end(), {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
  return table;
}

// Samples of the depth map: `channels` per pixel, grey levels scaled by `scale`, the
// alpha channel (if any) varying so that it would show if it were read.
std::vector<std::uint16_t> MapSamples(int channels, int scale,
                                      const std::function<int(int, int)>& level = Level) {
  std::vector<std::uint16_t> samples;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The product is formed as an int and then narrowed. A scale of 257 is the largest that fits
      // level 255: 255 x 257 = 65535. It repeats the byte in both halves, so level 100 becomes
      // 25700, or 0x6464.
      const auto v = static_cast<std::uint16_t>(level(x, y) * scale);
      // Red, green and blue get the same value, so their order makes no difference: the same
      // samples serve as RGB for PNG and as blue-green-red for BMP.
      const int colour = channels >= 3 ? 3 : 1;
      for (int c = 0; c < colour; ++c) samples.push_back(v);
      // Alpha starts at 0 in column 0 and goes 37, 74 and so on, wrapping at 256. A reader that
      // blended with it would change the levels and so the picture.
      if (channels == 2 || channels == 4)
        samples.push_back(static_cast<std::uint16_t>((x * 37) % 256 * scale));
    }
  }
  return samples;
}

// Keeps the low byte of each sample, so it suits only samples up to 255, those made with scale 1;
// 300 would become 44. The braces build from an iterator range, since iterators cannot be taken as
// byte values.
std::vector<std::uint8_t> Bytes(const std::vector<std::uint16_t>& samples) {
  return {samples.begin(), samples.end()};
}

// An 8-bit BMP surface as the window program reads it: pixel values are the levels.
void WriteReferenceBmp(const fs::path& path, const std::function<int(int, int)>& level = Level) {
  // With the identity grey table, a reader that takes the index and one that looks up its colour
  // arrive at the same level.
  WriteAll(path, TestBmp(kWidth, kHeight, 8, Bytes(MapSamples(1, 1, level)), GreyTable()));
}

// A BMP file with `gap` bytes between its colour table and its rows, bfOffBits and bfSize
// telling so; or, with `offBits`, that offset written as it is.
std::string WithGap(std::string bmp, std::size_t gap, std::uint32_t offBits = 0) {
  const auto field = [&bmp](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bmp[at + i]);
    return v;
  };
  const auto put = [&bmp](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>(v >> (8 * i));
  };
  const std::uint32_t rowsAt = field(10);
  bmp.insert(rowsAt, std::string(gap, '\x5A'));
  put(2, static_cast<std::uint32_t>(bmp.size()));
  put(10, offBits != 0 ? offBits : rowsAt + static_cast<std::uint32_t>(gap));
  return bmp;
}

// The size most runs use. The pattern test counts on its 120 rows, and the guide test on the band
// height that follows from them.
const std::vector<std::string> kSmallPicture = {"--cols", "480", "--rows", "120"};

// Appends the size options to a copy of the arguments. Passing `more` replaces the default size
// instead of adding to it, so a caller with its own scene has to give --cols and --rows itself.
std::vector<std::string> With(std::vector<std::string> args,
                              const std::vector<std::string>& more = kSmallPicture) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Adds nothing to the base fixture but a suite name of its own. The tests pass bare file names to
// Tool and read the results from dir_, so they depend on the tool resolving relative names there.
class SterexRenderInputs : public SterexRenderTool {};

// Every layout of a depth map gives the picture of the 8-bit BMP with the same levels.
TEST_F(SterexRenderInputs, EveryFormatOfADepthMapGivesTheSamePicture) {
  WriteReferenceBmp(dir_ / "reference.bmp");
  const auto palette = GreyTable();
  ASSERT_TRUE(WriteTestPng(dir_ / "grey8.png", kWidth, kHeight, 1, 8, MapSamples(1, 1)));
  ASSERT_TRUE(WriteTestPng(dir_ / "grey16.png", kWidth, kHeight, 1, 16, MapSamples(1, 257)));
  ASSERT_TRUE(WriteTestPng(dir_ / "greyalpha.png", kWidth, kHeight, 2, 8, MapSamples(2, 1)));
  ASSERT_TRUE(WriteTestPng(dir_ / "rgb8.png", kWidth, kHeight, 3, 8, MapSamples(3, 1)));
  ASSERT_TRUE(WriteTestPng(dir_ / "rgb16.png", kWidth, kHeight, 3, 16, MapSamples(3, 257)));
  ASSERT_TRUE(WriteTestPng(dir_ / "rgba8.png", kWidth, kHeight, 4, 8, MapSamples(4, 1)));
  ASSERT_TRUE(WriteTestPng(dir_ / "rgba16.png", kWidth, kHeight, 4, 16, MapSamples(4, 257)));
  ASSERT_TRUE(WriteTestPng(dir_ / "palette.png", kWidth, kHeight, 1, 8, MapSamples(1, 1), palette));
  WriteAll(dir_ / "rgb24.bmp", TestBmp(kWidth, kHeight, 24, Bytes(MapSamples(3, 1)), {}));
  WriteAll(dir_ / "gap.bmp", WithGap(ReadAll(dir_ / "reference.bmp"), 37));
  ASSERT_EQ(Tool(With({"--surface", "reference.bmp", "-o", "reference-picture.bmp"})).status, 0);
  const std::string expected = ReadAll(dir_ / "reference-picture.bmp");

  for (const char* input : {"grey8.png", "grey16.png", "greyalpha.png", "rgb8.png", "rgb16.png",
                            "rgba8.png", "rgba16.png", "palette.png", "rgb24.bmp", "gap.bmp"}) {
    const ToolRun run = Tool(With({"--surface", input, "-o", "picture.bmp"}));
    ASSERT_EQ(run.status, 0) << input << ": " << run.err;
    EXPECT_EQ(ReadAll(dir_ / "picture.bmp"), expected) << input;
  }
}

// Palette and low-depth files, and JPEG, against 8-bit BMPs of the levels they stand for.
TEST_F(SterexRenderInputs, FewLevelsAndJpegGiveThePictureOfTheirLevels) {
  // Sixteen levels, 0 to 255 in steps of 17, in blocks 4 wide and 3 high. At (20, 9) the block sum
  // is 5 + 3 = 8, which gives level 136.
  const auto sixteen = [](int x, int y) { return 17 * ((x / 4 + y / 3) % 16); };
  // A chequerboard of 8 by 6 blocks with levels 0 and 255; the remainder is taken before the
  // multiplication.
  const auto twoTone = [](int x, int y) { return (x / 8 + y / 6) % 2 * 255; };
  const auto uniform = [](int, int) { return 120; };
  std::vector<std::uint8_t> greys16, blackWhite = {0, 0, 0, 255, 255, 255};
  // Three equal bytes for each entry, so index 8 stands for the grey 136 and index 15 for 255.
  for (int i = 0; i < 16; ++i) greys16.insert(greys16.end(), 3, std::uint8_t(17 * i));
  std::vector<std::uint8_t> indices16, indices2;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The division is exact, since each level is a multiple of 17: 136 gives index 8, and the
      // colour table leads back to 136.
      indices16.push_back(static_cast<std::uint8_t>(sixteen(x, y) / 17));
      indices2.push_back(static_cast<std::uint8_t>(twoTone(x, y) / 255));
    }
  }
  WriteAll(dir_ / "four.bmp", TestBmp(kWidth, kHeight, 4, indices16, greys16));
  WriteAll(dir_ / "one.bmp", TestBmp(kWidth, kHeight, 1, indices2, blackWhite));
  // No palette here: the samples are grey levels of a 4-bit file, where 15 is white. Sample 8 thus
  // means 8 x 255 / 15 = 136, the level that the BMP gets from its colour table.
  ASSERT_TRUE(WriteTestPng(dir_ / "grey4.png", kWidth, kHeight, 1, 4,
                           {indices16.begin(), indices16.end()}));
  ASSERT_TRUE(WriteTestPng(dir_ / "palette1.png", kWidth, kHeight, 1, 1,
                           {indices2.begin(), indices2.end()}, blackWhite));
  // A JPEG of one grey decodes exactly, grey or colour.
  ASSERT_TRUE(
      WriteTestJpeg(dir_ / "grey.jpg", kWidth, kHeight, 1, Bytes(MapSamples(1, 1, uniform))));
  ASSERT_TRUE(
      WriteTestJpeg(dir_ / "colour.jpg", kWidth, kHeight, 3, Bytes(MapSamples(3, 1, uniform))));
  WriteReferenceBmp(dir_ / "sixteen.bmp", sixteen);
  WriteReferenceBmp(dir_ / "two.bmp", twoTone);
  WriteReferenceBmp(dir_ / "uniform.bmp", uniform);

  // Each input is paired with the 8-bit BMP holding the levels it should decode to. The references
  // are rendered again for each case, at the same size as the input.
  const struct {
    const char* input;
    const char* reference;
  } cases[] = {{"four.bmp", "sixteen.bmp"}, {"grey4.png", "sixteen.bmp"},
               {"one.bmp", "two.bmp"},      {"palette1.png", "two.bmp"},
               {"grey.jpg", "uniform.bmp"}, {"colour.jpg", "uniform.bmp"}};
  // Levels from 0 to 255 separate further than a small picture allows.
  const std::vector<std::string> wide = {"--cols", "800", "--rows", "60"};
  for (const auto& c : cases) {
    ASSERT_EQ(Tool(With({"--surface", c.reference, "-o", "expected.bmp"}, wide)).status, 0);
    const ToolRun run = Tool(With({"--surface", c.input, "-o", "picture.bmp"}, wide));
    ASSERT_EQ(run.status, 0) << c.input << ": " << run.err;
    EXPECT_EQ(ReadAll(dir_ / "picture.bmp"), ReadAll(dir_ / "expected.bmp")) << c.input;
  }
}

TEST_F(SterexRenderInputs, InvertSwapsNearAndFarAtEveryDepth) {
  // The expected result is made without --invert, from a map whose levels were already turned
  // round: 100 becomes 155.
  const auto inverted = [](int x, int y) { return 255 - Level(x, y); };
  WriteReferenceBmp(dir_ / "map.bmp");
  WriteReferenceBmp(dir_ / "inverted.bmp", inverted);
  // Inverting at 16 bits is exact too: 65535 - 25700 = 39835, which is 155 x 257. The 16-bit map
  // can therefore be held to the same expected picture as the 8-bit one.
  ASSERT_TRUE(WriteTestPng(dir_ / "map16.png", kWidth, kHeight, 1, 16, MapSamples(1, 257)));
  ASSERT_EQ(Tool(With({"--surface", "inverted.bmp", "-o", "expected.bmp"})).status, 0);
  ASSERT_EQ(Tool(With({"--surface", "map.bmp", "-o", "plain.bmp"})).status, 0);
  for (const char* input : {"map.bmp", "map16.png"}) {
    const ToolRun run = Tool(With({"--surface", input, "--invert", "-o", "picture.bmp"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadAll(dir_ / "picture.bmp"), ReadAll(dir_ / "expected.bmp")) << input;
  }
  // Shows that the map and its inverse do give different pictures; otherwise the equalities above
  // would hold even if --invert did nothing.
  EXPECT_NE(ReadAll(dir_ / "plain.bmp"), ReadAll(dir_ / "expected.bmp"));
}

// --invert with a built-in function renders the generated surface with every level
// turned over (255 minus it), as the same surface read from a file does.
TEST_F(SterexRenderInputs, InvertWithAFunctionRendersTheTurnedOverSurface) {
  for (const int id : {202, 205}) {
    SCOPED_TRACE(id);
    Dib surface(DibCreate(nullptr, kGeneratedSurfaceWidth, kGeneratedSurfaceHeight));
    ASSERT_NE(surface, nullptr);
    for (int y = -kGeneratedSurfaceHeight / 2; y < kGeneratedSurfaceHeight / 2; ++y)
      GenerateSurfaceRow(surface.get(), id, static_cast<std::int16_t>(y));
    BYTE* bits = DibBits(surface.get());
    for (DWORD i = 0; i < DibRowBytes(surface.get()) * kGeneratedSurfaceHeight; ++i)
      bits[i] = static_cast<BYTE>(255 - bits[i]);
    ASSERT_EQ(DibWriteFile((dir_ / "turned.bmp").c_str(), surface.get()), 0);
    const std::string function = std::to_string(id);
    ASSERT_EQ(Tool(With({"--surface", "turned.bmp", "-o", "expected.bmp"})).status, 0);
    ASSERT_EQ(Tool(With({"--function", function, "--invert", "-o", "inverted.bmp"})).status, 0);
    ASSERT_EQ(Tool(With({"--function", function, "-o", "plain.bmp"})).status, 0);
    EXPECT_TRUE(ReadAll(dir_ / "inverted.bmp") == ReadAll(dir_ / "expected.bmp"));
    EXPECT_FALSE(ReadAll(dir_ / "plain.bmp") == ReadAll(dir_ / "expected.bmp"));
  }
}

// A 16-bit map between two 8-bit levels gives a picture of its own, neither of theirs.
TEST_F(SterexRenderInputs, SixteenBitLevelsAreNotRoundedToEightBits) {
  ASSERT_TRUE(WriteTestPng(dir_ / "low.png", kWidth, kHeight, 1, 16, MapSamples(1, 257)));
  std::vector<std::uint16_t> between = MapSamples(1, 257);
  for (int y = 0; y < kHeight; ++y) {
    // Adds at most 63 x 4 = 252, less than the 257 between neighbouring 8-bit levels. A sample of
    // 25700 (level 100) ends at 25952 or below, short of 25957 (level 101). Column 0 is unchanged.
    for (int x = 0; x < kWidth; ++x) between[y * kWidth + x] += static_cast<std::uint16_t>(x * 4);
  }
  ASSERT_TRUE(WriteTestPng(dir_ / "between.png", kWidth, kHeight, 1, 16, between));
  // Both runs share these options, so a difference between the pictures can come only from the
  // maps.
  const std::vector<std::string> scene = {"--cols",    "400", "--rows",           "40",
                                          "--average", "off", "--multiplication", "2"};
  ASSERT_EQ(Tool(With({"--surface", "low.png", "-o", "low.bmp"}, scene)).status, 0);
  ASSERT_EQ(Tool(With({"--surface", "between.png", "-o", "between.bmp"}, scene)).status, 0);
  EXPECT_NE(ReadAll(dir_ / "low.bmp"), ReadAll(dir_ / "between.bmp"));
}

// Reads the picture's pixel rows (from the top) and its colour table.
struct Picture {
  // Both stay 0, with no rows or colours, when the file cannot be read.
  int width = 0, height = 0;
  // One byte per pixel: the palette index, not a colour. Use `colours` to turn it into one.
  std::vector<std::vector<BYTE>> rows;
  std::vector<std::uint32_t> colours;  // 0xRRGGBB
};

// Meant for 8-bit pictures, as it takes `width` bytes from each row as the pixels. The tests check
// the exit status of the run before reading its picture, since an unreadable file gives only an
// empty result.
Picture ReadPicture(const fs::path& path) {
  Picture p;
  PackedDib dib = DibReadFile(path.c_str());
  if (dib == nullptr) return p;
  p.width = DibWidth(dib);
  p.height = DibHeight(dib);
  for (int y = 0; y < p.height; ++y) {
    // The rows are stored from the bottom up, so in a picture of 120 rows the top one is stored
    // row 119. The step is the full row size, while only `width` bytes are copied, which leaves
    // out any padding.
    const BYTE* row = DibBits(dib) + (p.height - 1 - y) * DibRowBytes(dib);
    p.rows.emplace_back(row, row + p.width);
  }
  // In a packed DIB the colour table follows the header directly.
  const BYTE* table = dib + DibHeaderSize(dib);
  for (DWORD i = 0; i < DibNumColors(dib); ++i) {
    // Table entries are four bytes: blue, green, red and one unused. The bytes 10 20 30 00 (hex)
    // become 0x302010.
    p.colours.push_back(table[4 * i + 2] << 16 | table[4 * i + 1] << 8 | table[4 * i]);
  }
  // The rows and colours are copies, so the result stays valid after the DIB is freed.
  DibFree(dib);
  return p;
}

TEST_F(SterexRenderInputs, PatternFilesOfEveryKind) {
  // An 8-bit BMP pattern and a palette PNG of the same palette and indices.
  const int w = 40, h = 30;
  std::vector<std::uint8_t> palette, indices;
  for (int i = 0; i < 256; ++i) {
    // The three channels run differently, so swapped channels would show. Red alone makes all 256
    // entries distinct; blue wraps, as at i = 100, where 300 becomes 44.
    palette.insert(palette.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 3)});
  }
  for (int y = 0; y < h; ++y) {
    // The sum reaches 39 x 5 + 29 x 11 = 514 and wraps at 256, so the last index is 2.
    for (int x = 0; x < w; ++x) indices.push_back(static_cast<std::uint8_t>(x * 5 + y * 11));
  }
  WriteAll(dir_ / "pattern.bmp", TestBmp(w, h, 8, indices, palette));
  ASSERT_TRUE(
      WriteTestPng(dir_ / "pattern.png", w, h, 1, 8, {indices.begin(), indices.end()}, palette));
  ASSERT_EQ(Tool(With({"--function", "202", "--pattern", "pattern.bmp", "-o", "bmp.bmp"})).status,
            0);
  const ToolRun run =
      Tool(With({"--function", "202", "--pattern", "pattern.png", "-o", "png.bmp"}));
  ASSERT_EQ(run.status, 0) << run.err;
  const Picture fromBmp = ReadPicture(dir_ / "bmp.bmp");
  const Picture fromPng = ReadPicture(dir_ / "png.bmp");
  // Indices are compared, not just colours: the PNG's palette must come through in its own order,
  // as the BMP's table does.
  EXPECT_EQ(fromPng.rows, fromBmp.rows);
  EXPECT_EQ(fromPng.colours, fromBmp.colours);

  // True colour with more than 256 colours: reduced, dithered by default; each strip
  // pixel's colour stays near the pattern's.
  std::vector<std::uint16_t> rgb;
  // 40 x 30 = 1200 pixels, all of different colours because x sets the red and y the green. The
  // largest values are 234, 232 and 204, so nothing wraps in 8 bits.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      rgb.insert(rgb.end(),
                 {std::uint16_t(x * 6), std::uint16_t(y * 8), std::uint16_t((x + y) * 3)});
  }
  ASSERT_TRUE(WriteTestPng(dir_ / "true.png", w, h, 3, 8, rgb));
  for (const char* dither : {"", "--no-dither"}) {
    std::vector<std::string> args = {"--function", "202", "--pattern",
                                     "true.png",   "-o",  "true.bmp"};
    // The empty string stands for the default, dithering on. It must not be passed on, or the tool
    // would get an empty argument.
    if (*dither != '\0') args.push_back(dither);
    const ToolRun t = Tool(With(args));
    ASSERT_EQ(t.status, 0) << t.err;
    const Picture picture =
        ReadPicture(dir_ / (std::string(dither) + "true.bmp").substr(std::string(dither).size()));
    // The row arithmetic below holds for this height, and without any rows the lookup in rows[0]
    // would be out of bounds.
    ASSERT_EQ(picture.height, 120);
    // The top row's first pixels are the pattern's row (120 - 1) % 30 from the bottom,
    // which is its top row, row 0 from the top.
    for (int x = 0; x < 10; ++x) {
      // The order of the reduced palette is not fixed by this test, so pixels are compared by
      // colour, through the picture's own table.
      const std::uint32_t c = picture.colours[picture.rows[0][x]];
      const int r = c >> 16, g = c >> 8 & 255, b = c & 255;
      // In the pattern's top row y is 0, so column 9 should be near red 54, green 0, blue 27. The
      // margin of 24 leaves room for both the colour reduction and the dithering.
      EXPECT_NEAR(r, x * 6, 24) << dither << " column " << x;
      EXPECT_NEAR(g, 0, 24) << dither << " column " << x;
      EXPECT_NEAR(b, x * 3, 24) << dither << " column " << x;
    }
    // Both passes write true.bmp, so each result is copied under a name of its own before the next
    // pass replaces it.
    WriteAll(dir_ / (std::string(dither).empty() ? "dithered" : "plain"),
             ReadAll(dir_ / "true.bmp"));
  }
  EXPECT_NE(ReadAll(dir_ / "dithered"), ReadAll(dir_ / "plain"));
}

// A BMP pattern under a 16-byte header (the fields up to the bit count), which viewers
// refuse: the picture has the 40-byte header and the same pixels and colours as the one
// made from the pattern under a 40-byte header.
TEST_F(SterexRenderInputs, APatternsShortHeaderGivesAPictureWithTheFullHeader) {
  const int w = 40, h = 30;
  std::vector<std::uint8_t> palette, indices;
  for (int i = 0; i < 256; ++i)
    palette.insert(palette.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) indices.push_back(static_cast<std::uint8_t>(x * 3 + y * 7));
  }
  const std::string full = TestBmp(w, h, 8, indices, palette);
  // The same file with bytes 16 to 39 of its header left out, and its offsets moved.
  std::string shortened = full.substr(0, 14) + full.substr(14, 16) + full.substr(14 + 40);
  shortened[14] = 16;
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) shortened[at + i] = static_cast<char>(v >> (8 * i));
  };
  put32(2, static_cast<std::uint32_t>(shortened.size()));
  put32(10, 14 + 16 + 256 * 4);
  WriteAll(dir_ / "full.bmp", full);
  WriteAll(dir_ / "short.bmp", shortened);
  for (const char* pattern : {"full.bmp", "short.bmp"}) {
    const ToolRun run = Tool(
        With({"--function", "202", "--pattern", pattern, "-o", std::string("from-") + pattern}));
    ASSERT_EQ(run.status, 0) << run.err;
  }
  const std::string picture = ReadAll(dir_ / "from-short.bmp");
  ASSERT_GT(picture.size(), 18u);
  EXPECT_EQ(picture.substr(14, 4), std::string("\x28\0\0\0", 4));
  const Picture fromShort = ReadPicture(dir_ / "from-short.bmp");
  const Picture fromFull = ReadPicture(dir_ / "from-full.bmp");
  ASSERT_EQ(fromShort.height, 120);
  EXPECT_EQ(fromShort.rows, fromFull.rows);
  EXPECT_EQ(fromShort.colours, fromFull.colours);
}

// A true-colour pattern of more than 4.2 M pixels, which the colour reduction handles in its
// low-memory mode, is reduced like a small one (its colour, black, in every strip).
TEST_F(SterexRenderInputs, ALargeTrueColourPatternIsReduced) {
  ASSERT_TRUE(memory_testing::WriteBlankPng((dir_ / "large.png").string(), 2500, 2100, 2));
  const ToolRun run = Tool(With({"--function", "202", "--pattern", "large.png", "-o", "p.bmp"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const Picture picture = ReadPicture(dir_ / "p.bmp");
  ASSERT_EQ(picture.height, 120);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(picture.colours[picture.rows[0][x]], 0u) << x;
}

TEST_F(SterexRenderInputs, RandomDotsAreReproducibleAndAsWideAsTheWidestStrip) {
  // The value is optional and can be given as a separate argument or after an equals sign. Its
  // first number is the count of colours, as the index checks below show; a different second
  // number gives different dots.
  ASSERT_EQ(Tool(With({"--function", "201", "--random-dots", "-o", "a.bmp"})).status, 0);
  ASSERT_EQ(Tool(With({"--function", "201", "--random-dots", "2:1", "-o", "b.bmp"})).status, 0);
  ASSERT_EQ(Tool(With({"--function", "201", "--random-dots=2:7", "-o", "c.bmp"})).status, 0);
  ASSERT_EQ(Tool(With({"--function", "201", "--random-dots", "5", "-o", "d.bmp"})).status, 0);
  EXPECT_EQ(ReadAll(dir_ / "a.bmp"), ReadAll(dir_ / "b.bmp"));  // the default is 2:1
  EXPECT_NE(ReadAll(dir_ / "a.bmp"), ReadAll(dir_ / "c.bmp"));

  const Picture two = ReadPicture(dir_ / "a.bmp");
  // The table has its full 256 entries although the dots use only the first two.
  ASSERT_EQ(two.colours.size(), 256u);
  EXPECT_EQ(two.colours[0], 0x000000u);
  EXPECT_EQ(two.colours[1], 0xFFFFFFu);
  const Picture five = ReadPicture(dir_ / "d.bmp");
  // Each row is compared with the top one. A pattern a single row high would repeat it all the way
  // down and leave this false.
  bool rowsDiffer = false;
  for (int y = 0; y < two.height; ++y) {
    for (int x = 0; x < two.width; ++x) {
      ASSERT_LT(two.rows[y][x], 2);
      ASSERT_LT(five.rows[y][x], 5);
    }
    rowsDiffer = rowsDiffer || two.rows[y] != two.rows[0];
  }
  EXPECT_TRUE(rowsDiffer);  // as high as the picture: no row repeats the pattern's first

  // The fixed golden of the generator: a change to it would change users' pictures.
  ASSERT_EQ(Tool({"--function", "201", "--random-dots", "3:99", "--cols", "200", "--rows", "8",
                  "--eye-distance", "20", "-o", "g.bmp"})
                .status,
            0);
  // This run does not go through With, because the golden belongs to exactly the options given
  // here; another size or eye distance may give other dots.
  const Picture golden = ReadPicture(dir_ / "g.bmp");
  std::string top;
  // One digit per pixel, which works because three colours give only the indices 0 to 2.
  for (int x = 0; x < 16; ++x) top += static_cast<char>('0' + golden.rows[0][x]);
  EXPECT_EQ(top, "0120101220120211");
}

// The distance at which the row repeats itself most: the p for which most pixels equal
// the one p before them, and how many of the pixels from p on do.
struct Repeat {
  int distance = 0;
  double share = 0;
};
Repeat RowRepeat(const std::vector<BYTE>& row) {
  Repeat best;
  int bestCount = -1;
  for (std::size_t p = 1; p < row.size() / 2; ++p) {
    int count = 0;
    for (std::size_t x = p; x < row.size(); ++x) count += row[x] == row[x - p];
    if (count > bestCount) {
      bestCount = count;
      best = {static_cast<int>(p), count / static_cast<double>(row.size() - p)};
    }
  }
  return best;
}

// The columns where the runs of marks start in a row of the band.
std::vector<int> MarkStarts(const std::vector<BYTE>& row) {
  std::vector<int> starts;
  for (std::size_t x = 0; x < row.size(); ++x) {
    if (row[x] != row[0] && (x == 0 || row[x - 1] == row[0])) starts.push_back(static_cast<int>(x));
  }
  return starts;
}

TEST_F(SterexRenderInputs, GuidesSitAboveThePictureAtTheFarPlaneRepeat) {
  // The upper half lies lower than the rest; with Average on neither is on the base plane,
  // so the far plane's repeat is not a whole number of pixels in the scene.
  WriteReferenceBmp(dir_ / "steps.bmp", [](int, int y) { return y < kHeight / 2 ? 60 : 140; });
  const std::vector<std::string> picture = {"--surface", "steps.bmp", "--random-dots", "256:5",
                                            "--cols",    "800",       "--rows",        "96"};
  const std::vector<std::string> settings[] = {
      {},
      {"--eye-distance", "65"},
      {"--invert"},
      {"--pixel-size", "0.45"},
      {"--picture-distance", "420"},
      {"--average", "off", "--bias", "30"},
  };
  for (const std::vector<std::string>& scene : settings) {
    const std::string what = scene.empty() ? "defaults" : scene[0];
    SCOPED_TRACE(what);
    std::vector<std::string> args = With(picture, scene);
    args.insert(args.end(), {"-o", "plain.bmp"});
    ASSERT_EQ(Tool(args).status, 0);
    args.back() = "guides.bmp";
    args.push_back("--guides");
    const ToolRun run = Tool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture plain = ReadPicture(dir_ / "plain.bmp");
    const Picture guided = ReadPicture(dir_ / "guides.bmp");
    const int band = 24;  // at least 24 rows, or a sixteenth of the picture
    ASSERT_EQ(guided.height, plain.height + band);
    EXPECT_EQ(guided.colours, plain.colours);
    for (int y = 0; y < plain.height; ++y) ASSERT_EQ(guided.rows[band + y], plain.rows[y]) << y;

    // The far plane's rows repeat farthest apart of all the rows, every pixel (but for
    // the few random dots that happen to match) at one distance.
    Repeat far;
    for (const std::vector<BYTE>& row : plain.rows) {
      const Repeat r = RowRepeat(row);
      if (r.distance > far.distance) far = r;
    }
    ASSERT_GT(far.share, 0.99) << far.distance;
    const int farRepeat = far.distance;

    // The band's middle row: a background with two equal marks that far apart, centred.
    const std::vector<BYTE>& middle = guided.rows[band / 2];
    const std::vector<int> starts = MarkStarts(middle);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1] - starts[0], farRepeat);
    const int side =
        static_cast<int>(std::count(middle.begin(), middle.end(), middle[starts[0]])) / 2;
    EXPECT_NEAR((starts[0] + starts[1] + side) / 2.0, guided.width / 2.0, 1);
    EXPECT_EQ(guided.rows[0], std::vector<BYTE>(guided.width, middle[0]));  // the band's top
  }
}

TEST_F(SterexRenderInputs, SeveralSurfacesInOneRunWithOneFailing) {
  ASSERT_TRUE(WriteTestPng(dir_ / "a.png", kWidth, kHeight, 1, 8, MapSamples(1, 1)));
  WriteReferenceBmp(dir_ / "b.bmp", [](int x, int y) { return 255 - Level(x, y); });
  // The file begins as a PNG does, so it is taken for one and fails only when the rest is read.
  WriteAll(dir_ / "bad.png", "\x89PNG\r\n\x1a\n this is not the rest of a PNG file");
  fs::create_directory(dir_ / "out");
  const ToolRun run = Tool(With({"--surface", "a.png", "bad.png", "b.bmp", "--output-dir", "out",
                                 "--format", "png", "--threads", "3"}));
  // One bad surface makes the whole run's status 1, yet the surfaces before and after it are still
  // made.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(run.err.rfind("sterex-render: bad.png: ", 0), 0u) << run.err;
  std::vector<std::string> made;
  for (const auto& entry : fs::directory_iterator(dir_ / "out"))
    made.push_back(entry.path().filename());
  // Directory entries come in no fixed order.
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"a.png", "b.png"}));
  for (const char* name : {"a", "b"}) {
    const std::string input = std::string(name) + (name[0] == 'a' ? ".png" : ".bmp");
    ASSERT_EQ(Tool(With({"--surface", input, "-o", "single.png"})).status, 0);
    EXPECT_EQ(ReadAll(dir_ / "out" / (std::string(name) + ".png")), ReadAll(dir_ / "single.png"))
        << name;
  }

  // Two inputs that would be written to one file are refused before anything is made.
  const ToolRun clash = Tool(With({"--surface", "a.png", "sub/a.bmp", "--output-dir", "out"}));
  EXPECT_EQ(clash.status, 2);
  EXPECT_NE(clash.err.find("out/a.bmp"), std::string::npos) << clash.err;
}

// Many surfaces, failing at each stage of their picture (reading, rendering, writing), in
// the middle of the run: each failure is reported in input order, and every other picture
// is the one a run of its surface alone makes.
TEST_F(SterexRenderInputs, ManySurfacesFailingAtEveryStageAreReportedInOrder) {
  ASSERT_TRUE(WriteTestPng(dir_ / "a.png", kWidth, kHeight, 1, 16, MapSamples(1, 200)));
  WriteAll(dir_ / "bad.png", "\x89PNG\r\n\x1a\n this is not the rest of a PNG file");
  WriteReferenceBmp(dir_ / "b.bmp", [](int x, int y) { return 255 - Level(x, y); });
  // Levels from 0 to 255 separate further than a small picture allows.
  WriteReferenceBmp(dir_ / "steep.bmp", [](int x, int y) { return (x / 8 + y / 6) % 2 * 255; });
  ASSERT_TRUE(WriteTestPng(dir_ / "c.png", kWidth, kHeight, 3, 8, MapSamples(3, 1)));
  ASSERT_TRUE(WriteTestPng(dir_ / "d.png", kWidth, kHeight, 1, 8, MapSamples(1, 1)));
  WriteAll(
      dir_ / "e.bmp",
      TestBmp(kWidth, kHeight, 24,
              Bytes(MapSamples(3, 1, [](int x, int y) { return 60 + (x + 2 * y) % 90; })), {}));
  const std::vector<std::string> inputs = {"a.png", "bad.png", "b.bmp", "steep.bmp",
                                           "c.png", "d.png",   "e.bmp"};
  for (const std::string format : {"bmp", "png"}) {
    SCOPED_TRACE(format);
    fs::remove_all(dir_ / "out");
    // A folder where d's picture would go: its write fails.
    fs::create_directories(dir_ / "out" / ("d." + format));
    std::vector<std::string> args = {"--surface"};
    args.insert(args.end(), inputs.begin(), inputs.end());
    args.insert(args.end(), {"--output-dir", "out", "--format", format, "--threads", "3"});
    const ToolRun run = Tool(With(args));
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = run.err.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(run.err.substr(at, end - at));
    const std::vector<std::string> starts = {
        "sterex-render: bad.png: the PNG file is broken",
        "sterex-render: steep.bmp: ",
        "sterex-render: steep.bmp: with --eye-distance 90, ",  // what to change
        "sterex-render: d.png: out/d." + format + ": is a directory",
    };
    ASSERT_EQ(lines.size(), starts.size()) << run.err;
    for (std::size_t i = 0; i < starts.size(); ++i)
      EXPECT_EQ(lines[i].rfind(starts[i], 0), 0u) << lines[i];
    EXPECT_NE(lines[1].find(" (at row "), std::string::npos) << lines[1];  // while rendering

    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(dir_ / "out"))
      made.push_back(entry.path().filename());
    std::sort(made.begin(), made.end());
    const std::vector<std::string> expected = {"a." + format, "b." + format, "c." + format,
                                               "d." + format, "e." + format};
    EXPECT_EQ(made, expected);
    for (const std::string input : {"a.png", "b.bmp", "c.png", "e.bmp"}) {
      ASSERT_EQ(Tool(With({"--surface", input, "-o", "single." + format})).status, 0);
      EXPECT_EQ(ReadAll(dir_ / "out" / (input.substr(0, 1) + "." + format)),
                ReadAll(dir_ / ("single." + format)))
          << input;
    }
  }
}

// The progress bar of a run with failures counts the rows of the pictures made: a picture
// that fails while it is read, rendered or written leaves the count, and the last frame
// is full.
TEST_F(SterexRenderInputs, ProgressBarCountsOnlyThePicturesMade) {
  WriteReferenceBmp(dir_ / "a.bmp");
  WriteAll(dir_ / "bad.png", "\x89PNG\r\n\x1a\n this is not the rest of a PNG file");
  WriteReferenceBmp(dir_ / "b.bmp", [](int x, int y) { return 255 - Level(x, y); });
  WriteReferenceBmp(dir_ / "d.bmp");
  // Levels from 0 to 255 separate further than a small picture allows, some rows down.
  WriteReferenceBmp(dir_ / "steep.bmp", [](int x, int y) { return (x / 8 + y / 6) % 2 * 255; });
  fs::create_directories(dir_ / "out" / "d.bmp");  // d's picture cannot be written
  const ToolRun run = ToolOnTerminal(With(
      {"--surface", "a.bmp", "bad.png", "b.bmp", "d.bmp", "steep.bmp", "--output-dir", "out"}));
  EXPECT_EQ(run.status, 1);
  // Frames are "Rendering [###...] DONE/TOTAL rows..." after a carriage return.
  std::vector<std::pair<int, int>> frames;
  for (std::size_t at = 0; (at = run.err.find("] ", at)) != std::string::npos; ++at) {
    int done = 0, total = 0;
    if (std::sscanf(run.err.c_str() + at, "] %d/%d rows", &done, &total) == 2)
      frames.emplace_back(done, total);
  }
  ASSERT_FALSE(frames.empty()) << run.err;
  for (const auto& [done, total] : frames) EXPECT_LE(done, total);
  EXPECT_EQ(frames.front().second, 5 * 120);
  EXPECT_EQ(frames.back(), std::make_pair(2 * 120, 2 * 120)) << run.err;
  EXPECT_NE(run.err.find("steep.bmp: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(" (at row "), std::string::npos) << "failed while rendering";
}

TEST_F(SterexRenderInputs, TheSettingsFilesPatternIsUsedAsTheWindowProgramFindsIt) {
  std::vector<std::uint8_t> palette, indices(20 * 10);
  for (int i = 0; i < 256; ++i)
    palette.insert(palette.end(), {std::uint8_t(255 - i), 40, std::uint8_t(i)});
  // Wraps at 256: pixel 37 has 259, stored as 3.
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i * 7);
  WriteAll(dir_ / "mine.bmp", TestBmp(20, 10, 8, indices, palette));
  fs::create_directories(dir_ / "config" / "sterex");
  const fs::path ini = dir_ / "config" / "sterex" / "STEREX.INI";

  // The expected picture is made with --pattern before the settings file exists. The runs below
  // leave that option out, so their pattern has to come from the file.
  ASSERT_EQ(Tool(With({"--function", "203", "--pattern", "mine.bmp", "-o", "given.bmp"})).status,
            0);
  // First a bare name, with the pattern lying in dir_, then the same file by its full path; both
  // must give the same picture.
  WriteAll(ini, "[Output]\nDefaultPattern=mine.bmp\n");
  ToolRun run = Tool(With({"--function", "203", "-o", "named.bmp"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadAll(dir_ / "named.bmp"), ReadAll(dir_ / "given.bmp"));

  WriteAll(ini, "[Output]\nDefaultPattern=" + (dir_ / "mine.bmp").string() + "\n");
  run = Tool(With({"--function", "203", "-o", "full.bmp"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadAll(dir_ / "full.bmp"), ReadAll(dir_ / "given.bmp"));

  WriteAll(ini, "[Output]\nDefaultPattern=gone.bmp\n");
  run = Tool(With({"--function", "203", "-o", "gone.bmp"}));
  // A pattern that is named but not found ends the run instead of being replaced by another. The
  // message has to mention the setting too, because the name was not on the command line.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("gone.bmp"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("DefaultPattern"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir_ / "gone.bmp"));
}

// The CRC-32 of PNG chunks.
std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  // Taken as unsigned, since a byte such as 0x89 in a signed char would be extended with ones and
  // spoil the upper bits.
  for (unsigned char b : bytes) {
    crc ^= b;
    // The subtraction gives all ones when the lowest bit is set and zero otherwise, so the
    // polynomial is applied only when a one is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// PNG stores its numbers with the high byte first: 13 becomes 00 00 00 0D.
std::string BigEndian(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// A PNG file's signature and IHDR chunk for the size, with a good CRC.
std::string PngHead(std::uint32_t width, std::uint32_t height) {
  // The length 5 is given because the text contains zero bytes, which would otherwise end it
  // early. Two sizes of four bytes and these five make the chunk length of 13; the type is covered
  // by the CRC but not counted in the length.
  const std::string ihdr =
      "IHDR" + BigEndian(width) + BigEndian(height) + std::string("\x08\x00\x00\x00\x00", 5);
  // An empty IDAT chunk, so that the header is read to its end.
  return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + ihdr + BigEndian(Crc32(ihdr)) +
         BigEndian(0) + "IDAT" + BigEndian(Crc32("IDAT"));
}

TEST_F(SterexRenderInputs, BrokenFilesAreRefusedWithOneLine) {
  ASSERT_TRUE(WriteTestPng(dir_ / "good.png", kWidth, kHeight, 1, 8, MapSamples(1, 1)));
  ASSERT_TRUE(WriteTestJpeg(dir_ / "good.jpg", kWidth, kHeight, 3, Bytes(MapSamples(3, 1))));
  const std::string png = ReadAll(dir_ / "good.png");
  const std::string jpeg = ReadAll(dir_ / "good.jpg");
  WriteAll(dir_ / "cut.png", png.substr(0, png.size() / 2));
  std::string crc = png;
  crc[20] ^= 0x40;  // inside IHDR
  WriteAll(dir_ / "crc.png", crc);
  WriteAll(dir_ / "huge.png", PngHead(100000, 100000));
  WriteAll(dir_ / "empty.png", PngHead(0, 5));
  WriteAll(dir_ / "cut.jpg", jpeg.substr(0, jpeg.size() / 2));
  WriteAll(dir_ / "head.jpg", jpeg.substr(0, 40));
  // BMP sides may reach 65535, past the 16-bit coordinates of the render core.
  WriteAll(dir_ / "wide.bmp",
           TestBmp(40000, 2, 4, std::vector<std::uint8_t>(80000, 1), {0, 0, 0, 255, 255, 255}));
  WriteAll(dir_ / "tall.bmp", TestBmp(2, 40000, 24, std::vector<std::uint8_t>(240000, 9), {}));
  WriteAll(dir_ / "wide8.bmp",
           TestBmp(40000, 2, 8, std::vector<std::uint8_t>(80000, 1), {0, 0, 0, 255, 255, 255}));
  WriteAll(dir_ / "offset.bmp",
           WithGap(TestBmp(4, 2, 24, std::vector<std::uint8_t>(24, 9), {}), 0, 1000000000));
  fs::remove(dir_ / "good.png");
  fs::remove(dir_ / "good.jpg");

  const struct {
    const char* option;
    const char* file;
    const char* message;
  } cases[] = {
      {"--surface", "cut.png", "cut.png: the file is truncated"},
      {"--surface", "crc.png", "crc.png: the PNG file is broken (IHDR: CRC error)"},
      {"--surface", "huge.png", "huge.png: the image is 100000 by 100000 pixels; at most"},
      {"--surface", "empty.png", "empty.png: the PNG file is broken"},
      {"--surface", "cut.jpg", "cut.jpg: the JPEG file is broken"},
      {"--surface", "head.jpg", "head.jpg: the JPEG file is broken"},
      {"--pattern", "cut.png", "cut.png: the file is truncated"},
      {"--pattern", "cut.jpg", "cut.jpg: the JPEG file is broken"},
      {"--pattern", "huge.png", "huge.png: the image is 100000 by 100000"},
      {"--surface", "wide.bmp", "wide.bmp: the image is 40000 by 2 pixels; at most 32767"},
      {"--surface", "tall.bmp", "tall.bmp: the image is 2 by 40000 pixels; at most 32767"},
      {"--pattern", "wide.bmp", "wide.bmp: the image is 40000 by 2 pixels; at most 32767"},
      {"--pattern", "tall.bmp", "tall.bmp: the image is 2 by 40000 pixels; at most 32767"},
      {"--pattern", "wide8.bmp", "wide8.bmp: the image is 40000 by 2 pixels; at most 32767"},
      {"--surface", "offset.bmp", "offset.bmp: bitmap pixel offset lies outside the file"},
      {"--pattern", "offset.bmp", "offset.bmp: bitmap pixel offset lies outside the file"},
  };
  const std::vector<std::string> before = Files();
  for (const auto& c : cases) {
    std::vector<std::string> args = {c.option, c.file, "-o", "x.png"};
    if (std::string(c.option) == "--pattern") args.insert(args.end(), {"--function", "201"});
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 1) << c.option << " " << c.file << "\n" << run.err;
    EXPECT_EQ(run.err.rfind(std::string("sterex-render: ") + c.message, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(Files(), before) << c.file;
  }
}

// A FIFO given as an input is refused at once, whether a surface, a pattern or a frame of
// an animation, and the pictures after it in a folder run are still made. Nothing writes
// to the FIFO: an open that waited for a writer would wait for ever, so after a grace
// period (a guard, not a speed target) the test opens it itself to let the tool go on,
// and says so.
TEST_F(SterexRenderInputs, AFifoIsRefusedWithoutWaitingForAWriter) {
  ASSERT_EQ(mkfifo((dir_ / "hang.png").c_str(), 0600), 0);
  WriteReferenceBmp(dir_ / "map.bmp");
  fs::create_directory(dir_ / "out");
  const std::vector<std::vector<std::string>> cases = {
      {"--surface", "hang.png", "-o", "x.png"},
      {"--function", "201", "--pattern", "hang.png", "-o", "x.png"},
      {"--surface", "hang.png", "map.bmp", "-o", "x.gif"},
      {"--surface", "hang.png", "map.bmp", "--output-dir", "out", "--cols", "480"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[1] + " " + args[2]);
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool released = false;
    std::thread guard([&] {
      std::unique_lock lock(mutex);
      if (done.wait_for(lock, std::chrono::seconds(20), [&] { return finished; })) return;
      while (!finished) {  // open for writing while the tool waits in its open
        lock.unlock();
        const int fd = open((dir_ / "hang.png").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          released = true;
          close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        lock.lock();
      }
    });
    const ToolRun run = Tool(args);
    {
      std::lock_guard lock(mutex);
      finished = true;
    }
    done.notify_all();
    guard.join();
    EXPECT_FALSE(released) << "the tool waited for a writer";
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("hang.png: is not a regular file"), std::string::npos) << run.err;
  }
  EXPECT_TRUE(fs::exists(dir_ / "out" / "map.bmp"));
  EXPECT_FALSE(fs::exists(dir_ / "x.png"));
  EXPECT_FALSE(fs::exists(dir_ / "x.gif"));
}

}  // namespace
