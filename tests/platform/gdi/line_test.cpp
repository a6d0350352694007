// Lines: the end point is not painted; clipping never changes which pixels a line has.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "canvas.h"

using namespace w16;
using gdi_test::Canvas;

namespace {

std::vector<std::string> line_rows(int w, int h, POINT a, POINT b) {
  Canvas c(w, h);
  MoveTo(c.dc(), a.x, a.y);
  LineTo(c.dc(), b.x, b.y);
  return c.rows();
}

}  // namespace

TEST(GdiLine, EndPointIsNotPainted) {
  struct Case {
    POINT from, to;
    std::vector<std::string> rows;
  } cases[] = {
      {{1, 1}, {5, 1}, {"......", ".####.", "......", "......", "......", "......"}},
      {{5, 1}, {1, 1}, {"......", "..####", "......", "......", "......", "......"}},
      {{1, 0}, {1, 4}, {".#....", ".#....", ".#....", ".#....", "......", "......"}},
      {{0, 0}, {5, 5}, {"#.....", ".#....", "..#...", "...#..", "....#.", "......"}},
      {{5, 0}, {0, 5}, {".....#", "....#.", "...#..", "..#...", ".#....", "......"}},
      {{0, 0}, {4, 2}, {"##....", "..##..", "......", "......", "......", "......"}},
      {{0, 0}, {1, 5}, {"#.....", "#.....", "#.....", ".#....", ".#....", "......"}},
      {{4, 2}, {0, 0}, {"......", ".##...", "...##.", "......", "......", "......"}},
      {{2, 2}, {2, 2}, {"......", "......", "......", "......", "......", "......"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message()
                 << k.from.x << "," << k.from.y << " -> " << k.to.x << "," << k.to.y);
    EXPECT_EQ(line_rows(6, 6, k.from, k.to), k.rows);
  }
}

TEST(GdiLine, PolylineClosesWithoutGapsOrDoublePixels) {
  // The sunken frame of a framed label with a 5 by 3 client area: the border lies on
  // columns 0 and 6 and rows 0 and 4; shadow on the left and top, white on the right and
  // bottom, the top-right and bottom-left corners left alone.
  Canvas c(7, 5, RGB(192, 192, 192));
  const int l = 0, t = 0, r = 5, b = 3;
  HPEN shadow = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ old = SelectObject(c.dc(), shadow);
  MoveTo(c.dc(), l, b);
  LineTo(c.dc(), l, t);
  LineTo(c.dc(), r + 1, t);
  SelectObject(c.dc(), GetStockObject(WHITE_PEN));
  EXPECT_TRUE(DeleteObject(shadow));
  MoveTo(c.dc(), r + 1, t + 1);
  LineTo(c.dc(), r + 1, b + 1);
  LineTo(c.dc(), l, b + 1);
  SelectObject(c.dc(), old);
  const std::vector<std::string> expected = {
      "gggggg.", "g.....w", "g.....w", "g.....w", ".wwwwww",
  };
  for (int y = 0; y < 5; ++y) {
    std::string row;
    for (int x = 0; x < 7; ++x) {
      const COLORREF p = c.color(x, y);
      row += p == RGB(128, 128, 128) ? 'g' : p == RGB(255, 255, 255) ? 'w' : '.';
    }
    EXPECT_EQ(row, expected[static_cast<std::size_t>(y)]) << "row " << y;
  }
}

TEST(GdiLine, ClippingKeepsExactlyThePixelsOfTheUnclippedLine) {
  // Lines drawn on a 40 by 40 framebuffer and, shifted by an origin, on a DC whose clip
  // is a 10 by 10 window inside it: the window must show the same pixels.
  std::uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range)) - range / 2;
  };
  for (int n = 0; n < 400; ++n) {
    const POINT a{next(60) + 20, next(60) + 20}, b{next(60) + 20, next(60) + 20};
    Canvas full(40, 40);
    MoveTo(full.dc(), a.x, a.y);
    LineTo(full.dc(), b.x, b.y);
    Canvas part(40, 40, POINT{0, 0}, RECT{15, 12, 25, 22});
    MoveTo(part.dc(), a.x, a.y);
    LineTo(part.dc(), b.x, b.y);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool inside = x >= 15 && x < 25 && y >= 12 && y < 22;
        const COLORREF want = inside ? full.color(x, y) : RGB(255, 255, 255);
        ASSERT_EQ(part.color(x, y), want)
            << a.x << "," << a.y << " -> " << b.x << "," << b.y << " at " << x << "," << y;
      }
  }
}

TEST(GdiLine, FarOutsideAndHugeLinesAreSafe) {
  Canvas c(10, 10);
  const POINT ends[][2] = {
      {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}},
      {{INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}},
      {{-1000000, 5}, {1000000, 5}},
      {{5, -1000000}, {5, 1000000}},
      {{-50, -50}, {-10, -10}},
      {{20, 0}, {30, 40}},
  };
  for (const auto& e : ends) {
    MoveTo(c.dc(), e[0].x, e[0].y);
    EXPECT_TRUE(LineTo(c.dc(), e[1].x, e[1].y));
  }
  EXPECT_EQ(c.color(5, 5), RGB(0, 0, 0));  // the long diagonals and verticals cross it
  EXPECT_EQ(c.color(0, 5), RGB(0, 0, 0));
  EXPECT_TRUE(c.guards_intact());
  HPEN wide = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
  SelectObject(c.dc(), wide);
  MoveTo(c.dc(), INT_MIN, 0);
  LineTo(c.dc(), INT_MAX, 9);
  MoveTo(c.dc(), -3, -3);
  LineTo(c.dc(), 13, 13);
  EXPECT_TRUE(c.guards_intact());
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(wide);
}

TEST(GdiLine, LineToMovesTheCurrentPosition) {
  Canvas c(10, 10);
  MoveTo(c.dc(), 1, 1);
  LineTo(c.dc(), 5, 1);
  LineTo(c.dc(), 5, 5);
  POINT p;
  MoveToEx(c.dc(), 0, 0, &p);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 5);
  EXPECT_EQ(c.color(5, 1), RGB(0, 0, 0));  // painted by the second line
  EXPECT_EQ(c.color(5, 5), RGB(255, 255, 255));
}

TEST(GdiLine, NullStyledAndWidePens) {
  {
    Canvas c(10, 3);
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    MoveTo(c.dc(), 0, 1);
    LineTo(c.dc(), 10, 1);
    EXPECT_EQ(c.ink_box().right, 0);
  }
  {  // dots: three on, three off; the gaps take the background colour in OPAQUE mode
    Canvas c(12, 2, RGB(9, 9, 9));
    HPEN dot = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    SelectObject(c.dc(), dot);
    SetBkColor(c.dc(), RGB(255, 255, 255));
    MoveTo(c.dc(), 0, 0);
    LineTo(c.dc(), 12, 0);
    SetBkMode(c.dc(), TRANSPARENT);
    MoveTo(c.dc(), 0, 1);
    LineTo(c.dc(), 12, 1);
    const std::string opaque = "###...###...", transparent = "###,,,###,,,";
    for (int x = 0; x < 12; ++x) {
      EXPECT_EQ(c.color(x, 0), opaque[x] == '#' ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x;
      EXPECT_EQ(c.color(x, 1), transparent[x] == '#' ? RGB(0, 0, 0) : RGB(9, 9, 9)) << x;
    }
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(dot);
  }
  {  // a 3-pixel pen paints a band centred on the line
    Canvas c(10, 10);
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    SelectObject(c.dc(), wide);
    MoveTo(c.dc(), 2, 5);
    LineTo(c.dc(), 8, 5);
    const RECT r = c.ink_box();
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.right, 9);  // squares around x = 2 .. 7
    EXPECT_EQ(r.top, 4);
    EXPECT_EQ(r.bottom, 7);
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(wide);
  }
}
