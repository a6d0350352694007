// sterex-render making one animated GIF of many depth maps: every frame the picture a
// run on its surface alone makes, the timing and looping asked for, dots that move or
// stay, and nothing written when a frame is wrong.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gif_decoded.h"
#include "image/dib.h"
#include "image/dibfile.h"
#include "image_fixtures.h"
#include "tool_fixture.h"

namespace {

using namespace tool_testing;

// Builds small depth maps with a raised disc, has sterex-render turn them into GIFs, and compares
// the decoded frames with BMPs the same tool makes from one surface at a time. The comparison is
// on colour indices, so both sides must be run with the same picture options, which Args appends.
// Single makes the reference picture and removes its file again, while Decode reads the GIF back.
// The later tests cover failing frames and refused options by exit status: 1 for an input or
// output that fails, 2 for a command line that is wrong.
constexpr int kMapWidth = 64;
constexpr int kMapHeight = 48;
const std::vector<std::string> kPicture = {"--cols", "480", "--rows", "60", "--average", "off"};

// A depth map with a raised disc centred at (cx, cy) on a level background.
void WriteDisc(const fs::path& path, int cx, int cy, int width = kMapWidth) {
  std::vector<std::uint16_t> levels;
  for (int y = 0; y < kMapHeight; ++y) {
    for (int x = 0; x < width; ++x) {
      const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      // The disc's radius is just under 10 pixels and its level falls off from 200. Six columns
      // and seven rows from the centre d2 is 85, giving level 115; ten columns away d2 is 100,
      // giving the background's 0.
      levels.push_back(static_cast<std::uint16_t>(d2 < 100 ? 200 - d2 : 0));
    }
  }
  // A failed ASSERT leaves only this helper: the test is marked as failed but goes on with its
  // next statement.
  ASSERT_TRUE(WriteTestPng(path.string(), width, kMapHeight, 1, 8, levels));
}

// The picture options go last, where "--cols" also ends a list of surfaces that stands at the end
// of the caller's arguments.
std::vector<std::string> Args(std::vector<std::string> args) {
  args.insert(args.end(), kPicture.begin(), kPicture.end());
  return args;
}

// The pixels (top row first) and the colour table (red, green, blue) of a BMP picture.
struct Picture {
  // One byte per pixel, an index into the colour table.
  std::vector<std::uint8_t> pixels;
  std::vector<std::array<std::uint8_t, 3>> colours;
};

// Gives an empty Picture when the file cannot be read, so a comparison with real frames then
// fails. One byte per pixel is assumed, as in an 8-bit bitmap.
Picture ReadBmp(const fs::path& path) {
  Picture p;
  PackedDib dib = DibReadFile(path.c_str());
  if (dib == nullptr) return p;
  for (int y = 0; y < DibHeight(dib); ++y) {
    // A DIB stores its bottom row first: with 60 rows, y = 0 reads stored row 59. Stepping by
    // DibRowBytes but copying only DibWidth bytes leaves out any padding at the row's end.
    const BYTE* row = DibBits(dib) + (DibHeight(dib) - 1 - y) * DibRowBytes(dib);
    p.pixels.insert(p.pixels.end(), row, row + DibWidth(dib));
  }
  const BYTE* table = dib + DibHeaderSize(dib);
  for (DWORD i = 0; i < DibNumColors(dib); ++i) {
    // Table entries are four bytes, blue, green, red and a reserved one, so the order is turned
    // round here.
    p.colours.push_back({table[4 * i + 2], table[4 * i + 1], table[4 * i]});
  }
  DibFree(dib);
  return p;
}

class SterexRenderAnimation : public SterexRenderTool {
 protected:
  // A decoding error is reported but does not stop the test, so callers assert the number of
  // frames before they index them.
  giftest::DecodedGif Decode(const std::string& name) {
    giftest::DecodedGif gif;
    std::string error;
    EXPECT_TRUE(giftest::DecodeGifFile((dir_ / name).string(), gif, error)) << error;
    return gif;
  }
  // The single-file picture of one surface, with the extra options.
  Picture Single(const std::string& surface, std::vector<std::string> extra = {}) {
    // The surface and output go before the extra options, and the file name is reused because each
    // call removes the file once it is read.
    extra.insert(extra.begin(), {"--surface", surface, "-o", "single.bmp"});
    const ToolRun run = Tool(Args(extra));
    EXPECT_EQ(run.status, 0) << run.err;
    Picture p = ReadBmp(dir_ / "single.bmp");
    fs::remove(dir_ / "single.bmp");
    return p;
  }
};

TEST_F(SterexRenderAnimation, EveryFrameIsThePictureOfItsSurfaceAlone) {
  WriteDisc(dir_ / "f1.png", 20, 20);
  WriteDisc(dir_ / "f2.png", 30, 24);
  WriteDisc(dir_ / "f3.png", 30, 24);  // no change
  WriteDisc(dir_ / "f4.png", 44, 28);
  const ToolRun run = Tool(Args({"--surface", "f1.png", "f2.png", "f3.png", "f4.png", "-o", "a.gif",
                                 "--fps", "25", "--loop", "3"}));
  ASSERT_EQ(run.status, 0) << run.err;
  const giftest::DecodedGif gif = Decode("a.gif");
  ASSERT_EQ(gif.frames.size(), 4u);
  EXPECT_EQ(gif.loops, 2) << "three plays: two repeats";
  for (int i = 0; i < 4; ++i) {
    const Picture single = Single("f" + std::to_string(i + 1) + ".png");
    // The decoded frame holds the whole picture as it stands after this frame is drawn, even where
    // the GIF stores a smaller rectangle; that is why it can equal a full single picture.
    EXPECT_EQ(gif.frames[i].pixels, single.pixels) << "frame " << i;
    // GIF delays count hundredths of a second: 100 / 25 frames per second is 4.
    EXPECT_EQ(gif.frames[i].delay, 4);
    if (i == 0) {
      // The pattern's colours, every one of them, as the global table.
      ASSERT_GE(gif.colours.size(), single.colours.size());
      // The GIF's table may be longer than the picture's, so only the leading entries are
      // compared.
      EXPECT_TRUE(std::equal(single.colours.begin(), single.colours.end(), gif.colours.begin()));
    }
  }
  EXPECT_LT(gif.frames[1].width * gif.frames[1].height, 480 * 60) << "only what changed";
  // f3 equals f2, yet it still needs a frame of its own to hold its delay; a single pixel is
  // enough for that.
  EXPECT_EQ(gif.frames[2].width * gif.frames[2].height, 1);

  // The order given is the order of the frames; --delay rounds to hundredths.
  ASSERT_EQ(Tool(Args({"--surface", "f4.png", "f1.png", "-o", "b.gif", "--delay", "125"})).status,
            0);
  const giftest::DecodedGif reversed = Decode("b.gif");
  ASSERT_EQ(reversed.frames.size(), 2u);
  EXPECT_EQ(reversed.frames[0].pixels, gif.frames[3].pixels);
  EXPECT_EQ(reversed.frames[1].pixels, gif.frames[0].pixels);
  // 125 milliseconds are 12.5 hundredths, rounded up to 13.
  EXPECT_EQ(reversed.frames[0].delay, 13);
  EXPECT_EQ(reversed.loops, 0) << "for ever by default";
}

TEST_F(SterexRenderAnimation, DynamicDotsChangeInEveryFrameAndAreReproducible) {
  WriteDisc(dir_ / "same.png", 30, 24);
  const std::vector<std::string> three = {"--surface", "same.png", "same.png", "same.png"};
  // All runs share one unchanging surface, so any difference between frames can come only from the
  // dots.
  const auto run = [&](const std::string& out, std::vector<std::string> extra) {
    std::vector<std::string> args = three;
    args.insert(args.end(), {"-o", out});
    args.insert(args.end(), extra.begin(), extra.end());
    const ToolRun r = Tool(Args(args));
    EXPECT_EQ(r.status, 0) << r.err;
  };
  run("dynamic.gif", {"--random-dots", "2:9", "--dynamic-dots"});
  run("again.gif", {"--random-dots", "2:9", "--dynamic-dots"});
  run("static.gif", {"--random-dots", "2:9"});
  run("colours.gif", {"--random-dots", "8:9", "--dynamic-dots"});
  // Equal seeds must give equal files, byte for byte.
  EXPECT_EQ(ReadAll(dir_ / "dynamic.gif"), ReadAll(dir_ / "again.gif"));

  const giftest::DecodedGif dynamic = Decode("dynamic.gif");
  ASSERT_EQ(dynamic.frames.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    // Frame K has the dots of seed 9 + K.
    const Picture single = Single("same.png", {"--random-dots", "2:" + std::to_string(9 + k)});
    EXPECT_EQ(dynamic.frames[k].pixels, single.pixels) << "frame " << k;
  }
  EXPECT_NE(dynamic.frames[0].pixels, dynamic.frames[1].pixels);
  EXPECT_NE(dynamic.frames[1].pixels, dynamic.frames[2].pixels);

  const giftest::DecodedGif still = Decode("static.gif");
  ASSERT_EQ(still.frames.size(), 3u);
  // Without --dynamic-dots the last frame still has the dots of seed 9, which are also those of
  // the first dynamic frame.
  EXPECT_EQ(still.frames[2].pixels, dynamic.frames[0].pixels) << "the dots stay put";

  // More colours: they stay those of the seed in every frame, while the dots move.
  const giftest::DecodedGif colours = Decode("colours.gif");
  const Picture first = Single("same.png", {"--random-dots", "8:9"});
  ASSERT_EQ(colours.frames.size(), 3u);
  EXPECT_EQ(colours.frames[0].pixels, first.pixels);
  EXPECT_NE(colours.frames[1].pixels, first.pixels);
  ASSERT_GE(colours.colours.size(), 8u);
  // Only the eight dot colours are compared, with the table of a single picture of seed 8:9's own
  // run.
  EXPECT_TRUE(
      std::equal(first.colours.begin(), first.colours.begin() + 8, colours.colours.begin()));
}

TEST_F(SterexRenderAnimation, AWrongFrameStopsTheRunWithItsNameAndNoFile) {
  WriteDisc(dir_ / "f1.png", 20, 20);
  WriteDisc(dir_ / "f2.png", 30, 24);
  WriteDisc(dir_ / "f3.png", 40, 24);
  // Two widths, 56 and 55, both differ from the first map's 64, so the test can tell that every
  // misfit is listed and not just the first.
  WriteDisc(dir_ / "narrow.png", 20, 24, kMapWidth - 8);
  WriteDisc(dir_ / "narrower.png", 20, 24, kMapWidth - 9);
  // A header that reads and pixels that do not.
  const std::string whole = ReadAll(dir_ / "f2.png");
  WriteAll(dir_ / "cut.png", whole.substr(0, whole.size() / 2));
  WriteAll(dir_ / "old.gif", "the previous animation");
  // Taken after all inputs and old.gif exist, so any new or leftover file shows as a difference.
  const std::vector<std::string> before = Files();

  struct Case {
    std::vector<std::string> surfaces;
    // Pieces of text that must all occur in the error output, in any order.
    std::vector<const char*> named;
  } const cases[] = {
      {{"f1.png", "narrow.png", "f2.png", "narrower.png"},
       {"narrow.png: 56 by 48 pixels, not 64 by 48 as f1.png", "narrower.png: 55 by 48 pixels",
        "must have the size of the first"}},
      {{"f1.png", "missing.png", "f3.png"}, {"missing.png: file cannot be opened"}},
      {{"f1.png", "f2.png", "cut.png", "f3.png"}, {"cut.png: "}},
  };
  for (const Case& c : cases) {
    // One output does not exist yet and the other does: a failing run must neither create the
    // first nor replace the second.
    for (const char* out : {"new.gif", "old.gif"}) {
      std::vector<std::string> args = c.surfaces;
      args.insert(args.begin(), "--surface");
      args.insert(args.end(), {"-o", out});
      const ToolRun run = Tool(Args(args));
      EXPECT_EQ(run.status, 1) << c.surfaces[1];
      for (const char* text : c.named) {
        EXPECT_NE(run.err.find(text), std::string::npos) << run.err;
      }
      // The good first frame may be mentioned as the size to match, but no message may start with
      // its name as the culprit; the colon tells the two apart.
      EXPECT_EQ(run.err.find("f1.png:"), std::string::npos) << run.err;
      EXPECT_EQ(Files(), before) << "nothing written, no temporary file left";
    }
  }
  EXPECT_EQ(ReadAll(dir_ / "old.gif"), "the previous animation");

  // A GIF that cannot be written is named alone, not after the frame being written.
  const ToolRun full =
      Tool(Args({"--surface", "f1.png", "f2.png", "--animate", "-o", "/dev/full"}));
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "sterex-render: /dev/full: cannot write (No space left on device)\n");
}

TEST_F(SterexRenderAnimation, OptionsThatDoNotFitAreRefused) {
  WriteDisc(dir_ / "f1.png", 20, 20);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } const cases[] = {
      {{"--surface", "f1.png", "-o", "a.bmp", "--fps", "5"}, "--fps goes with an animation"},
      {{"--surface", "f1.png", "-o", "a.bmp", "--loop", "2"}, "--loop goes with an animation"},
      {{"--surface", "f1.png", "-o", "a.gif", "--fps", "5", "--delay", "100"}, "not both"},
      {{"--surface", "f1.png", "-o", "a.gif", "--fps", "0"}, "--fps: '0' is outside 1 to 100"},
      {{"--surface", "f1.png", "-o", "a.gif", "--loop", "-1"}, "--loop: '-1' is outside"},
      {{"--surface", "f1.png", "-o", "a.gif", "--dynamic-dots"}, "goes with --random-dots"},
      {{"--surface", "f1.png", "--animate", "--output-dir", "out"}, "an animation is one file"},
      {{"--surface", "f1.png", "f1.png", "-o", "a.bmp"}, "or -o NAME.gif for an animation"},
      {{"--surface", "f1.png", "--animate", "-o", "a.png", "--oversample", "2"}, "true-colour"},
  };
  for (const Case& c : cases) {
    // These arguments are passed without Args, so nothing but the case's own options can cause the
    // refusal.
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // --animate makes a GIF whatever the name, to standard output too.
  const ToolRun piped = Tool(Args({"--surface", "f1.png", "f1.png", "--animate", "-o", "-"}));
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out.substr(0, 6), "GIF89a");
  // A semicolon is the GIF trailer byte, so the stream was written to its end.
  EXPECT_EQ(piped.out.back(), ';');
  ASSERT_EQ(Tool(Args({"--surface", "f1.png", "--animate", "-o", "scene.anim"})).status, 0);
  EXPECT_EQ(ReadAll(dir_ / "scene.anim").substr(0, 6), "GIF89a");
}

}  // namespace
