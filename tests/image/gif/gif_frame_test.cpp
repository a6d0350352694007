// Frames encoded, written and decoded again with giflib: the played frames must be the
// pictures, pixel for pixel.
#include "image/gif/gif_frame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "gif_decoded.h"
#include "gif_pictures.h"
#include "image/gif/gif_file.h"

namespace {

using giftest::MakePicture;
using giftest::Picture;

// Noise of `colours` values, fixed by the seed.
std::function<int(int, int)> Noise(int colours, unsigned seed, int width) {
  // The generator is seeded anew for each pixel, so a value depends on its position alone and not
  // on the order of calls. Two pictures made from the same noise therefore agree wherever a test
  // does not change them. With width 40, pixel (1, 1) uses seed + 41.
  return [=](int x, int y) {
    std::minstd_rand random(seed + static_cast<unsigned>(y * width + x));
    return static_cast<int>(random() % static_cast<unsigned>(colours));
  };
}

// Takes pictures through palette, encoder, file and decoder, in a folder named after the process
// so that test processes running at once do not share files. Every test that calls WriteAndDecode
// also gets the pixel check on each played frame, besides what it checks itself.
class GifFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("gif_frames_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Writes the pictures as an animation with the delays and decodes it; also gives back
  // the encoded frames.
  giftest::DecodedGif WriteAndDecode(const std::vector<const BYTE*>& pictures,
                                     const std::vector<int>& delays,
                                     std::vector<GifFrame>* frames = nullptr) {
    const std::string path = (dir_ / "out.gif").string();
    std::string error;
    // The one palette comes from the first picture, so the others must have the same colour table
    // or EncodeGifFrame refuses them.
    GifPalette palette;
    EXPECT_TRUE(MakeGifPalette(pictures[0], palette, error)) << error;
    GifAnimationFile file;
    EXPECT_TRUE(file.Begin(path, DibWidth(pictures[0]), DibHeight(pictures[0]), palette, 0, error))
        << error;
    // Each frame is encoded against the picture before it, and the first against none, which makes
    // it cover the whole screen. `delays` must hold an entry for every picture.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      GifFrame frame;
      EXPECT_TRUE(EncodeGifFrame(palette, i == 0 ? nullptr : pictures[i - 1], pictures[i],
                                 delays[i], frame, error))
          << error;
      EXPECT_TRUE(file.Append(frame, error)) << error;
      // Moved only after Append has used the frame, since the move empties it.
      if (frames != nullptr) frames->push_back(std::move(frame));
    }
    EXPECT_TRUE(file.Finish(error)) << error;
    giftest::DecodedGif gif;
    EXPECT_TRUE(giftest::DecodeGifFile(path, gif, error)) << error;
    EXPECT_EQ(gif.frames.size(), pictures.size());
    // The count check above does not stop the test, so the loop is bounded by both sizes.
    for (std::size_t i = 0; i < gif.frames.size() && i < pictures.size(); ++i) {
      EXPECT_EQ(gif.frames[i].pixels, giftest::TopDownPixels(pictures[i])) << "frame " << i;
    }
    return gif;
  }

  std::filesystem::path dir_;
};

TEST_F(GifFrames, PlayBackAsThePicturesWithTheirDelaysPaletteAndRectangles) {
  constexpr int kW = 40, kH = 30;
  const auto base = Noise(16, 7, kW);
  // A square of another colour moves from (5, 4) to (9, 6); then nothing changes; then
  // everything does.
  const auto square = [&](int left, int top) {
    // Captures by value, because `left` and `top` are gone once `square` has returned.
    return [=](int x, int y) {
      // The remainder keeps the background within 0 to 14, so colour 15 occurs only inside the
      // square and every pixel it enters or leaves really changes.
      return x >= left && x < left + 6 && y >= top && y < top + 6 ? 15 : base(x, y) % 15;
    };
  };
  const Picture first = MakePicture(16, kW, kH, square(5, 4));
  const Picture moved = MakePicture(16, kW, kH, square(9, 6));
  const Picture same = MakePicture(16, kW, kH, square(9, 6));
  const Picture fresh = MakePicture(16, kW, kH, Noise(16, 99, kW));

  std::vector<GifFrame> frames;
  // 65535 is the longest delay that the format's 16-bit field can hold.
  const giftest::DecodedGif gif = WriteAndDecode(
      {first.get(), moved.get(), same.get(), fresh.get()}, {10, 20, 30, 65535}, &frames);
  EXPECT_EQ(gif.width, kW);
  EXPECT_EQ(gif.height, kH);
  ASSERT_EQ(gif.colours.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    // The colour rule of MakePicture, in red, green, blue order: entry 3 is 3, 252, 1.
    const std::array<std::uint8_t, 3> expected = {static_cast<std::uint8_t>(i),
                                                  static_cast<std::uint8_t>(255 - i),
                                                  static_cast<std::uint8_t>(i / 2)};
    EXPECT_EQ(gif.colours[i], expected) << "colour " << i;
  }
  ASSERT_EQ(gif.frames.size(), 4u);
  const int delays[] = {10, 20, 30, 65535};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(gif.frames[i].delay, delays[i]);
    EXPECT_EQ(gif.frames[i].disposal, 1) << "frames are drawn over the one before";
  }
  // The first whole, the move as the union of the old and new square, one pixel for no
  // change, and the whole screen (less any border that happens to be equal) at the end.
  EXPECT_EQ(gif.frames[0].width * gif.frames[0].height, kW * kH);
  // The squares cover columns 5 to 10 and 9 to 14, and rows 4 to 9 and 6 to 11. Together that is
  // columns 5 to 14 and rows 4 to 11, so 10 by 8.
  EXPECT_EQ(gif.frames[1].left, 5);
  EXPECT_EQ(gif.frames[1].top, 4);
  EXPECT_EQ(gif.frames[1].width, 10);
  EXPECT_EQ(gif.frames[1].height, 8);
  // GifChangedRect gives an empty rectangle for equal pictures, but the encoded frame still stores
  // a pixel and carries its delay of 30.
  EXPECT_EQ(gif.frames[2].width * gif.frames[2].height, 1);
  EXPECT_GT(gif.frames[3].width * gif.frames[3].height, kW * kH / 2);
  EXPECT_EQ(frames[1].rect.left, gif.frames[1].left);
}

TEST(GifChangedRect, IsTheSmallestRectangleHoldingEveryChange) {
  struct Case {
    std::vector<std::pair<int, int>> changed;  // (x, y) from the top
    // Left and top are the smallest changed coordinates, and the sizes count both ends. Changes at
    // (3, 2) and (1, 5) give left 1, top 2, width 3 - 1 + 1 = 3 and height 5 - 2 + 1 = 4. No
    // change gives all zeros.
    GifRect expected;
  } cases[] = {
      {{}, {0, 0, 0, 0}},
      {{{0, 0}}, {0, 0, 1, 1}},
      {{{9, 6}}, {9, 6, 1, 1}},
      {{{3, 2}, {1, 5}}, {1, 2, 3, 4}},
      {{{0, 6}, {9, 0}}, {0, 0, 10, 7}},
      {{{4, 3}, {2, 3}, {7, 3}}, {2, 3, 6, 1}},
  };
  // Holds only 0 to 2, so writing a 3 is a change at any position.
  const Picture before = MakePicture(4, 10, 7, [](int x, int y) { return (x + y) % 3; });
  for (const Case& c : cases) {
    const Picture after = MakePicture(4, 10, 7, [&](int x, int y) {
      for (auto [cx, cy] : c.changed) {
        if (cx == x && cy == y) return 3;
      }
      return (x + y) % 3;
    });
    const GifRect r = GifChangedRect(before.get(), after.get());
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
  }
}

TEST_F(GifFrames, UnchangedPixelsBecomeTransparentOnlyWhereAnIndexIsFreeAndItPays) {
  constexpr int kW = 64, kH = 48;
  struct Case {
    const char* what;
    int colours;
    std::function<int(int, int)> before, after;
    // Whether the second frame should use a transparent index. An index is free when no changed
    // pixel takes it. In "no free index" the top 8 rows hold 512 pixels that count through all 256
    // values twice; in "two colours" the flipped first and last rows contain both values and
    // stretch the rectangle over the full height.
    bool transparent;
  } cases[] = {
      // Noise with two changed corners: the unchanged noise in between costs far more
      // plain than as one transparent index.
      {"corners of noise", 16, Noise(15, 3, kW),
       [&](int x, int y) {
         // The noise stops at 14, so 15 is sure to change both corners. Being opposite corners,
         // they make the rectangle the whole picture although only two pixels differ.
         return (x == 0 && y == 0) || (x == kW - 1 && y == kH - 1) ? 15 : Noise(15, 3, kW)(x, y);
       },
       true},
      // The same with a full table of 256 colours, each taken by some changed pixel.
      {"no free index", 256, Noise(256, 3, kW),
       [&](int x, int y) { return y < 8 ? (y * kW + x + 1) % 256 : Noise(256, 3, kW)(x, y); },
       false},
      // Two colours, both among the changes: nothing is free.
      {"two colours", 2, [](int x, int y) { return (x + y) % 2; },
       [](int x, int y) { return y == 0 || y == kH - 1 ? (x + y + 1) % 2 : (x + y) % 2; }, false},
      // Every pixel of the rectangle changed: nothing to leave out.
      {"all changed", 16, [](int, int) { return 0; }, [](int x, int y) { return 1 + (x + y) % 8; },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture before = MakePicture(c.colours, kW, kH, c.before);
    const Picture after = MakePicture(c.colours, kW, kH, c.after);
    std::vector<GifFrame> frames;
    const giftest::DecodedGif gif = WriteAndDecode({before.get(), after.get()}, {5, 5}, &frames);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].transparent >= 0, c.transparent) << frames[1].transparent;
    ASSERT_EQ(gif.frames.size(), 2u);
    // The decoder reports -1 for no transparent index, so the encoder's value must be exactly -1
    // then, not just negative.
    EXPECT_EQ(gif.frames[1].transparent, frames[1].transparent);
  }
}

TEST(EncodeGifFrame, RefusesPicturesThatDoNotFitTheAnimation) {
  const auto zero = [](int, int) { return 0; };
  const Picture first = MakePicture(16, 8, 6, zero);
  GifPalette palette;
  std::string error;
  ASSERT_TRUE(MakeGifPalette(first.get(), palette, error));
  EXPECT_EQ(palette.used, 16);

  // Same size and count but one colour changed.
  Picture recoloured = MakePicture(16, 8, 6, zero);
  // The four bytes before the pixels are the last table entry, blue first. Its blue goes from 7 to
  // 6, the smallest possible difference in one colour.
  DibBits(recoloured.get())[-4] ^= 1;
  Picture deep(DibCreate(nullptr, 8, 6));  // 256 grey colours

  struct Case {
    const char* what;
    // Released from its Picture to fit this plain struct; the loop below takes ownership back and
    // frees it.
    const BYTE* picture;
    int delay;
    // A part of the expected message. A table of 16 colours ends at index 15, so the pixel of 16
    // at (3, 2) is one too high, and its row is counted from the top.
    const char* reason;
  } cases[] = {
      {"another size", MakePicture(16, 8, 7, zero).release(), 1, "8 by 7 pixels"},
      {"fewer colours", MakePicture(8, 8, 6, zero).release(), 1, "colour table differs"},
      {"another colour", recoloured.release(), 1, "colour table differs"},
      {"grey table", deep.release(), 1, "colour table differs"},
      {"pixel past the table",
       MakePicture(16, 8, 6, [](int x, int y) { return x == 3 && y == 2 ? 16 : 0; }).release(), 1,
       "pixel value 16 in row 2"},
      {"negative delay", MakePicture(16, 8, 6, zero).release(), -1, "delay"},
      {"delay too long", MakePicture(16, 8, 6, zero).release(), kGifMaxDelay + 1, "delay"},
  };
  for (const Case& c : cases) {
    Picture owned(const_cast<BYTE*>(c.picture));
    GifFrame frame;
    // Cleared so that the reason left by the case before cannot satisfy the search.
    error.clear();
    EXPECT_FALSE(EncodeGifFrame(palette, first.get(), c.picture, c.delay, frame, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST(MakeGifPalette, PadsTheTableToAPowerOfTwoWithBlackCoveringEveryPixel) {
  struct Case {
    // `used` is the larger of the colour count and the highest pixel plus one, and `size` is the
    // next power of two, at least 2. With 4 colours and a pixel of 9, `used` is 10 and `size` is
    // 16.
    int colours, highest_pixel, used;
    std::size_t size;
  } cases[] = {{1, 0, 1, 2},       {2, 1, 2, 2},         {3, 0, 3, 4},   {5, 2, 5, 8},
               {200, 0, 200, 256}, {256, 255, 256, 256}, {4, 9, 10, 16}, {2, 255, 256, 256}};
  for (auto [colours, highest, used, size] : cases) {
    const Picture picture =
        MakePicture(colours, 2, 2, [&](int x, int y) { return x == 1 && y == 1 ? highest : 0; });
    GifPalette palette;
    std::string error;
    ASSERT_TRUE(MakeGifPalette(picture.get(), palette, error));
    EXPECT_EQ(palette.table, colours);
    EXPECT_EQ(palette.used, used);
    ASSERT_EQ(palette.colours.size(), size) << colours;
    const std::array<BYTE, 3> last_used = {static_cast<BYTE>(colours - 1),
                                           static_cast<BYTE>(256 - colours),
                                           static_cast<BYTE>((colours - 1) / 2)};
    EXPECT_EQ(palette.colours[colours - 1], last_used);
    // Starts at the picture's own colour count, not at `used`: indices that only pixels reach,
    // such as 4 to 9 in the case of 4 colours, are black like the padding.
    for (std::size_t i = colours; i < palette.colours.size(); ++i)
      EXPECT_EQ(palette.colours[i], (std::array<BYTE, 3>{0, 0, 0}));
  }
}

}  // namespace
