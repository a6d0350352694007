// Fills and pixels at and past the edges of a 10 by 10 framebuffer.

#include <gtest/gtest.h>

#include <climits>

#include "canvas.h"

using namespace w16;
using gdi_test::Canvas;

namespace {

// Draws rectangles and pixels through a Canvas device context, then reads the framebuffer back
// through ink_box, count and color. A matching box alone could hide holes, so several tests also
// compare pixel counts with a computed area. Drawing that runs over the edges ends with
// guards_intact. same() compares all four edges, so an expected empty box must be exactly {0, 0,
// 0, 0}.
bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(GdiFillRect, RightAndBottomAreExclusiveAndEdgesClip) {
  struct Case {
    // Passed to FillRect unclipped. The INT_MIN to INT_MAX case is 2^32 - 1 wide, more than a
    // 32-bit int can hold.
    RECT rect;
    RECT painted;  // in the 10 by 10 framebuffer; empty when nothing is painted
  } cases[] = {
      {{2, 3, 5, 7}, {2, 3, 5, 7}},
      {{0, 0, 10, 10}, {0, 0, 10, 10}},
      {{-5, -5, 3, 2}, {0, 0, 3, 2}},
      {{8, 8, 20, 20}, {8, 8, 10, 10}},
      {{4, 4, 4, 9}, {}},    // empty width
      {{6, 6, 2, 2}, {}},    // inverted: nothing
      {{10, 0, 12, 5}, {}},  // just past the right edge
      {{-3, 0, 0, 5}, {}},   // just before the left edge
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 10, 10}},
      {{INT_MAX - 1, 0, INT_MAX, 5}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.rect.left << "," << k.rect.top << "," << k.rect.right
                                    << "," << k.rect.bottom);
    Canvas c(10, 10);
    // The result is 1 even for the cases that paint nothing.
    EXPECT_EQ(FillRect(c.dc(), &k.rect, GetStockObject(BLACK_BRUSH)), 1);
    EXPECT_TRUE(same(c.ink_box(), k.painted));
    // Taken from the clipped box: {-5, -5, 3, 2} paints {0, 0, 3, 2}, so 6 pixels. Together with
    // the box check this shows a solid fill.
    const int area = (k.painted.right - k.painted.left) * (k.painted.bottom - k.painted.top);
    EXPECT_EQ(c.count(RGB(0, 0, 0)), area);
    EXPECT_TRUE(c.guards_intact());
  }
}

TEST(GdiRectangle, OutlineWithPenInsideWithBrushRightBottomExclusive) {
  Canvas c(10, 10);
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(c.dc(), pen);
  SelectObject(c.dc(), brush);
  ASSERT_TRUE(Rectangle(c.dc(), 1, 2, 6, 8));
  // Columns 1 to 5 and rows 2 to 7 are touched; column 6 and row 8 stay blank because right and
  // bottom are exclusive.
  const std::vector<std::string> expected = {
      "..........", "..........", ".rrrrr....", ".rbbbr....", ".rbbbr....",
      ".rbbbr....", ".rbbbr....", ".rrrrr....", "..........", "..........",
  };
  for (int y = 0; y < 10; ++y) {
    std::string row;
    for (int x = 0; x < 10; ++x) {
      const COLORREF p = c.color(x, y);
      row += p == RGB(255, 0, 0) ? 'r' : p == RGB(0, 0, 255) ? 'b' : '.';
    }
    EXPECT_EQ(row, expected[static_cast<std::size_t>(y)]) << "row " << y;
  }
  // Two full rows of 5, plus both sides of the 4 rows between them: 18. With the 12 inside that
  // makes 30, the whole 5 by 6 figure.
  EXPECT_EQ(c.count(RGB(255, 0, 0)), 5 * 2 + 4 * 2);
  EXPECT_EQ(c.count(RGB(0, 0, 255)), 3 * 4);
  // Stock objects replace the pen and brush first, since GDI objects must not be deleted while
  // selected.
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST(GdiRectangle, NullPenNullBrushInvertedThinAndWide) {
  {  // null pen: one pixel smaller, all brush
    Canvas c(10, 10);
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    Rectangle(c.dc(), 1, 1, 5, 5);
    EXPECT_TRUE(same(c.ink_box(), RECT{1, 1, 4, 4}));
  }
  {  // null brush: outline only; inverted corners are put in order
    Canvas c(10, 10);
    SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
    Rectangle(c.dc(), 5, 5, 1, 1);
    EXPECT_TRUE(same(c.ink_box(), RECT{1, 1, 5, 5}));
    // A 4 by 4 outline: 16 pixels less the 2 by 2 inside.
    EXPECT_EQ(c.count(RGB(0, 0, 0)), 12);
  }
  {  // a one-pixel-high figure is a line of the pen
    Canvas c(10, 10);
    Rectangle(c.dc(), 2, 4, 7, 5);
    EXPECT_TRUE(same(c.ink_box(), RECT{2, 4, 7, 5}));
  }
  {  // a wide pen's outline lies inside the figure
    Canvas c(10, 10);
    HPEN wide = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    SelectObject(c.dc(), wide);
    SelectObject(c.dc(), GetStockObject(GRAY_BRUSH));
    Rectangle(c.dc(), 0, 0, 8, 8);
    EXPECT_TRUE(same(c.ink_box(), RECT{0, 0, 8, 8}));
    // The 2-pixel border takes 4 from each dimension, leaving 4 by 4 of brush.
    EXPECT_EQ(c.count(RGB(128, 128, 128)), 16);
    EXPECT_EQ(c.count(RGB(0, 0, 0)), 64 - 16);
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(wide);
  }
  {  // past every edge
    Canvas c(10, 10);
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    // The squares start crossing the top left corner (-12 to 3) and end wholly outside (12 to 27).
    for (int d = -12; d <= 12; d += 3) Rectangle(c.dc(), d, d, d + 15, d + 15);
    Rectangle(c.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_TRUE(c.guards_intact());
  }
}

TEST(GdiPixels, SetAndGetInsideAndOutside) {
  Canvas c(10, 10);
  EXPECT_EQ(SetPixel(c.dc(), 9, 9, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(c.dc(), 9, 9), RGB(1, 2, 3));
  EXPECT_EQ(c.color(9, 9), RGB(1, 2, 3));
  // The high byte of a COLORREF is not a colour.
  EXPECT_EQ(SetPixel(c.dc(), 0, 0, 0x02112233), RGB(0x33, 0x22, 0x11));
  // The low byte is red, so 0x112233 reads back as red 0x33, green 0x22, blue 0x11.
  EXPECT_EQ(GetPixel(c.dc(), 0, 0), RGB(0x33, 0x22, 0x11));
  for (const POINT& p : {POINT{10, 0}, POINT{0, 10}, POINT{-1, 5}, POINT{5, -1},
                         POINT{INT_MAX, INT_MAX}, POINT{INT_MIN, 0}}) {
    // Valid coordinates are 0 to 9, so 10 and -1 are the nearest misses. CLR_INVALID tells a miss
    // from the black that was asked for.
    EXPECT_EQ(SetPixel(c.dc(), p.x, p.y, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(c.dc(), p.x, p.y), CLR_INVALID);
  }
  EXPECT_TRUE(c.guards_intact());
}
