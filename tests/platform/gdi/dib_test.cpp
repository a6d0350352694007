// SetDIBitsToDevice: every bit count with both header kinds, source rectangles, scan
// ranges, clipping and refusals.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>

#include "canvas.h"

using namespace w16;
using gdi_test::Canvas;
using gdi_test::DibSpec;

namespace {

// Red steps by 7, an odd number, so modulo 256 it never repeats within 256 entries and every index
// has its own colour. Entry 7 is RGB(52, 220, 91). Past i = 51 the green term goes negative and
// the cast wraps it. No entry equals RGB(1, 1, 1), the fill used by tests that compare against
// this palette.
COLORREF palette_color(int i) {
  return RGB(static_cast<BYTE>(i * 7 + 3), static_cast<BYTE>(255 - i * 5),
             static_cast<BYTE>(i * 13 % 256));
}

// Keeps the encoded DIB beside the function that produced its pixels, so a test can work out the
// wanted colour without decoding the bytes. A plain function pointer is enough because the lambdas
// stored in it capture nothing.
struct Image {
  DibSpec desc;
  std::vector<std::uint8_t> dib;
  std::uint32_t (*value)(int x, int y);

  // The colour the DIB shows at (x, y), counted from its top row.
  COLORREF expected(int x, int y) const {
    // A 24-bit value is packed as 0xRRGGBB and is split by hand, since COLORREF keeps red in the
    // low byte. For the other bit counts the value is an index into the colour table.
    const std::uint32_t v = value(x, y);
    if (desc.bit_count == 24)
      return RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
    // An index beyond the table counts as black, which the shortened-table test relies on.
    return v < desc.colors.size() ? desc.colors[v] : RGB(0, 0, 0);
  }
  // The pixels follow the header and the colour table, so the offset varies with header kind and
  // table length. The pointer is good only while dib is neither resized nor replaced.
  const void* bits() const { return dib.data() + gdi_test::dib_bits_offset(dib); }
};

// Builds a picture whose pixel values vary along both axes, so a shifted, mirrored or upside-down
// copy does not match. Up to 8 bits the table is full, with 2, 16 or 256 entries; 24-bit images
// have none.
Image make_image(int bit_count, bool core, int width, int height) {
  Image img;
  img.desc.bit_count = bit_count;
  img.desc.core = core;
  img.desc.width = width;
  img.desc.height = height;
  if (bit_count <= 8)
    for (int i = 0; i < (1 << bit_count); ++i) img.desc.colors.push_back(palette_color(i));
  switch (bit_count) {
    case 1:
      img.value = [](int x, int y) -> std::uint32_t { return (x + y) & 1; };
      break;
    case 4:
      img.value = [](int x, int y) -> std::uint32_t { return (x * 3 + y * 5) & 15; };
      break;
    case 8:
      img.value = [](int x, int y) -> std::uint32_t { return (x * 37 + y * 11) & 255; };
      break;
    default:
      img.value = [](int x, int y) -> std::uint32_t {
        // Pixel (2, 3) gives red 80, green 150 and blue (2 ^ 3) * 9 = 9. Larger coordinates spill
        // over: x = 7 makes red 280, which the cast in expected() cuts to 24. Both sides use the
        // same value, so only its low 24 bits matter.
        return static_cast<std::uint32_t>((x * 40) << 16 | (y * 50) << 8 | (x ^ y) * 9);
      };
  }
  img.dib = gdi_test::make_dib(img.desc, img.value);
  return img;
}

}  // namespace

TEST(GdiDib, EveryBitCountWithBothHeaderKinds) {
  for (int bits : {1, 4, 8, 24}) {
    for (bool core : {true, false}) {
      SCOPED_TRACE(testing::Message() << bits << " bits, " << (core ? "core" : "info"));
      // 13 pixels wide, so rows need padding and the low-bit formats split bytes.
      const Image img = make_image(bits, core, 13, 5);
      Canvas c(20, 10, RGB(1, 1, 1));
      // The setter returns the previous mode, so this also checks that a new DC starts in
      // BLACKONWHITE.
      EXPECT_EQ(SetStretchBltMode(c.dc(), COLORONCOLOR), BLACKONWHITE);
      EXPECT_EQ(SetDIBitsToDevice(c.dc(), 3, 2, 13, 5, 0, 0, 0, 5, img.bits(), img.dib.data(),
                                  DIB_RGB_COLORS),
                5);
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
          // Columns 3 to 15 and rows 2 to 6 hold the picture. Checking the whole canvas also
          // catches paint outside them.
          const bool inside = x >= 3 && x < 16 && y >= 2 && y < 7;
          ASSERT_EQ(c.color(x, y), inside ? img.expected(x - 3, y - 2) : RGB(1, 1, 1))
              << x << "," << y;
        }
    }
  }
}

TEST(GdiDib, ClipsToTheDcAndTheFramebufferBeforeConverting) {
  const Image img = make_image(8, false, 16, 12);
  // The cases hang over the top left, over the bottom right, meet a clip smaller than the picture,
  // or miss the canvas altogether. With dest (2, 2) and clip {3, 4, 7, 6}, only source columns 1
  // to 4 of rows 2 and 3 appear.
  struct Case {
    POINT dest;
    RECT clip;  // framebuffer pixels
  } cases[] = {
      {{-5, -4}, {0, 0, 10, 10}}, {{6, 7}, {0, 0, 10, 10}},  {{2, 2}, {3, 4, 7, 6}},
      {{-20, 0}, {0, 0, 10, 10}}, {{0, 30}, {0, 0, 10, 10}}, {{INT_MIN, INT_MAX}, {0, 0, 10, 10}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.dest.x << "," << k.dest.y);
    Canvas c(10, 10, POINT{0, 0}, k.clip, RGB(1, 1, 1));
    // The result counts the scan lines supplied, not those visible, so it is 12 even when nothing
    // lands on the canvas.
    EXPECT_EQ(SetDIBitsToDevice(c.dc(), k.dest.x, k.dest.y, 16, 12, 0, 0, 0, 12, img.bits(),
                                img.dib.data(), DIB_RGB_COLORS),
              12);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        // The subtraction is done in 64 bits because 0 - INT_MIN does not fit an int.
        const std::int64_t sx = std::int64_t{x} - k.dest.x, sy = std::int64_t{y} - k.dest.y;
        const bool inside = x >= k.clip.left && x < k.clip.right && y >= k.clip.top &&
                            y < k.clip.bottom && sx >= 0 && sx < 16 && sy >= 0 && sy < 12;
        ASSERT_EQ(c.color(x, y),
                  inside ? img.expected(static_cast<int>(sx), static_cast<int>(sy)) : RGB(1, 1, 1))
            << x << "," << y;
      }
    EXPECT_TRUE(c.guards_intact());
  }
}

// A picture drawn again and again at the same place (after every computed row) is
// converted only where its source changed; what the screen shows must still be exactly
// the picture, whatever else was painted or changed in between.
TEST(GdiDib, DrawingAgainShowsEveryChangeOfTheSourceTheTableOrTheScreen) {
  Image img = make_image(8, false, 16, 12);
  Canvas c(20, 14, RGB(1, 1, 1));
  // The steps below edit the DIB in place, so each draw passes the same addresses and a change
  // shows only in the contents.
  BYTE* bits = img.dib.data() + gdi_test::dib_bits_offset(img.dib);
  const std::size_t row_bytes = 16;
  const auto draw = [&] {
    SetDIBitsToDevice(c.dc(), 2, 1, 16, 12, 0, 0, 0, 12, bits, img.dib.data(), DIB_RGB_COLORS);
  };
  // What the DIB holds now, shown at (2, 1), and the fill outside.
  const auto shows_the_dib = [&] {
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 20; ++x) {
        COLORREF want = RGB(1, 1, 1);
        if (x >= 2 && x < 18 && y >= 1 && y < 13) {
          // Rows are stored bottom-up: canvas row 1 reads stored row 11, and canvas row 12 reads
          // stored row 0.
          const BYTE v = bits[(11 - (y - 1)) * row_bytes + (x - 2)];
          want = img.desc.colors[v];
        }
        if (c.color(x, y) != want) return testing::AssertionFailure() << x << "," << y;
      }
    return testing::AssertionSuccess();
  };
  draw();
  ASSERT_TRUE(shows_the_dib());
  // The steps build on each other, since no change is undone. The pixel painted over at (9, 6) has
  // an unchanged source, so only a redraw that notices the screen can restore it.
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"nothing changed", [] {}},
      {"one source row", [&] { std::memset(bits + 5 * row_bytes, 7, 16); }},
      {"the top and the bottom row",
       [&] {
         // The first byte is the bottom-left pixel, shown at (2, 12); the other is the top-right
         // one, shown at (17, 1).
         bits[0] = 200;
         bits[11 * row_bytes + 15] = 201;
       }},
      {"a pixel painted over by something else", [&] { SetPixel(c.dc(), 9, 6, RGB(9, 9, 9)); }},
      {"the colour table",
       [&] {
         // The table follows the 40-byte info header, four bytes an entry in the order blue,
         // green, red, reserved.
         BYTE* table = img.dib.data() + 40;
         // Index 7 fills the row written by the earlier step, so the new colour must show there
         // although no pixel byte changed. Blue goes from 91 to 14.
         table[7 * 4] ^= 0x55;
         // shows_the_dib looks colours up in desc, which must follow the patched table.
         img.desc.colors[7] = RGB(table[7 * 4 + 2], table[7 * 4 + 1], table[7 * 4]);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    draw();
    EXPECT_TRUE(shows_the_dib());
  }
  EXPECT_TRUE(c.guards_intact());
}

TEST(GdiDib, SourceRectangleAndScanRange) {
  const Image img = make_image(24, false, 8, 8);
  {  // source (2, 1) counted from the bottom-left, 3 by 4: DIB rows 1..4 from the bottom
    Canvas c(10, 10, RGB(1, 1, 1));
    SetDIBitsToDevice(c.dc(), 0, 0, 3, 4, 2, 1, 0, 8, img.bits(), img.dib.data(), DIB_RGB_COLORS);
    // Canvas row 3 is the lowest one drawn and shows DIB row 1 from the bottom, which is row 6
    // from the top; canvas row 0 shows row 3 from the top.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(c.color(x, y), img.expected(x + 2, 8 - 1 - 1 - (3 - y))) << x << "," << y;
    EXPECT_EQ(c.color(3, 0), RGB(1, 1, 1));
    EXPECT_EQ(c.color(0, 4), RGB(1, 1, 1));
  }
  {  // only scan lines 2..4 (from the bottom) are supplied: the rest stays untouched
    Canvas c(10, 10, RGB(1, 1, 1));
    // The bits pointer addresses the first supplied scan line, not the start of the DIB, so it
    // moves on by two rows of 24 bytes.
    const auto* rows = static_cast<const std::uint8_t*>(img.bits()) + 2 * 24;  // row bytes 24
    EXPECT_EQ(
        SetDIBitsToDevice(c.dc(), 0, 0, 8, 8, 0, 0, 2, 3, rows, img.dib.data(), DIB_RGB_COLORS), 3);
    for (int y = 0; y < 8; ++y) {
      const int from_bottom = 7 - y;
      const bool supplied = from_bottom >= 2 && from_bottom < 5;
      EXPECT_EQ(c.color(1, y), supplied ? img.expected(1, y) : RGB(1, 1, 1)) << y;
    }
  }
  {  // a scan range running past the top is cut to the DIB
    Canvas c(10, 10);
    EXPECT_EQ(SetDIBitsToDevice(c.dc(), 0, 0, 8, 8, 0, 0, 6, 100,
                                static_cast<const std::uint8_t*>(img.bits()) + 6 * 24,
                                img.dib.data(), DIB_RGB_COLORS),
              2);
  }
}

TEST(GdiDib, ColorsUsedShortensTheTableAndUnlistedValuesShowBlack) {
  // Built by hand because make_image would supply all 256 table entries.
  Image img;
  img.desc.bit_count = 8;
  img.desc.width = 6;
  img.desc.height = 1;
  img.desc.colors = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  img.desc.clr_used = 3;
  img.value = [](int x, int) -> std::uint32_t { return static_cast<std::uint32_t>(x); };
  img.dib = gdi_test::make_dib(img.desc, img.value);
  Canvas c(6, 1, RGB(9, 9, 9));
  EXPECT_EQ(
      SetDIBitsToDevice(c.dc(), 0, 0, 6, 1, 0, 0, 0, 1, img.bits(), img.dib.data(), DIB_RGB_COLORS),
      1);
  // Values 3 to 5 have no entry. The canvas starts as RGB(9, 9, 9), so black proves those pixels
  // were painted and not skipped.
  const COLORREF want[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), 0, 0, 0};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(c.color(x, 0), want[x]) << x;
}

TEST(GdiDib, RefusesWhatItCannotShow) {
  Image img = make_image(8, false, 4, 4);
  Canvas c(10, 10, RGB(9, 9, 9));
  auto draw = [&](const std::vector<std::uint8_t>& dib, UINT use = DIB_RGB_COLORS) {
    return SetDIBitsToDevice(c.dc(), 0, 0, 4, 4, 0, 0, 0, 4, img.bits(), dib.data(), use);
  };
  // Changes one header field in a copy, so each refusal has a single cause. The memcpy takes the
  // low bytes of value, which relies on a little-endian machine.
  auto patched = [&](std::size_t offset, std::uint32_t value, int bytes) {
    std::vector<std::uint8_t> d = img.dib;
    std::memcpy(d.data() + offset, &value, static_cast<std::size_t>(bytes));
    return d;
  };
  EXPECT_EQ(draw(img.dib, 1), 0);                                     // palette indices
  EXPECT_EQ(draw(patched(14, 16, 2)), 0);                             // 16 bits per pixel
  EXPECT_EQ(draw(patched(14, 32, 2)), 0);                             // 32 bits per pixel
  EXPECT_EQ(draw(patched(16, 1, 4)), 0);                              // run-length compressed
  EXPECT_EQ(draw(patched(8, static_cast<std::uint32_t>(-4), 4)), 0);  // top-down
  EXPECT_EQ(draw(patched(4, 0, 4)), 0);                               // no width
  EXPECT_EQ(draw(patched(0, 8, 4)), 0);                               // header too small
  EXPECT_EQ(
      SetDIBitsToDevice(c.dc(), 0, 0, 4, 4, 0, 0, 0, 4, nullptr, img.dib.data(), DIB_RGB_COLORS),
      0);
  EXPECT_EQ(SetDIBitsToDevice(c.dc(), 0, 0, 4, 4, 0, 0, 0, 4, img.bits(), nullptr, DIB_RGB_COLORS),
            0);
  EXPECT_EQ(
      SetDIBitsToDevice(c.dc(), 0, 0, 4, 4, 0, 0, 4, 1, img.bits(), img.dib.data(), DIB_RGB_COLORS),
      0);  // first scan line past the top
  // All 100 pixels keep the fill, so none of the refused calls painted before failing.
  EXPECT_EQ(c.count(RGB(9, 9, 9)), 100);
}
