// DrawText formats: measuring, wrapping, alignment, prefixes, vertical placement, clipping.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "canvas.h"

using namespace w16;
using gdi_test::Canvas;

namespace {

constexpr int kLine = 13;  // the dialog font's height

class GdiDrawText : public testing::Test {
 protected:
  void SetUp() override {
    font_ = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  }
  void TearDown() override { DeleteObject(font_); }

  int width(const char* text) {
    Canvas c(1, 1);
    SelectObject(c.dc(), font_);
    const int w = LOWORD(GetTextExtent(c.dc(), text, static_cast<int>(std::strlen(text))));
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    return w;
  }

  // Draws on a 200 by 60 canvas and returns the ink box; `result` gets DrawText's value.
  RECT draw(const char* text, RECT rect, UINT format, int* result = nullptr,
            Canvas* out = nullptr) {
    Canvas local(200, 60);
    Canvas& c = out ? *out : local;
    SelectObject(c.dc(), font_);
    SetBkMode(c.dc(), TRANSPARENT);
    const int r = DrawText(c.dc(), text, -1, &rect, format);
    if (result) *result = r;
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    return c.ink_box();
  }

  RECT calc(const char* text, RECT rect, UINT format, int* result = nullptr) {
    Canvas c(200, 60);
    SelectObject(c.dc(), font_);
    const int r = DrawText(c.dc(), text, -1, &rect, format | DT_CALCRECT);
    if (result) *result = r;
    EXPECT_EQ(c.ink_box().right, 0) << "DT_CALCRECT draws nothing";
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    return rect;
  }

  HFONT font_ = 0;
};

}  // namespace

TEST_F(GdiDrawText, CalcRectMeasuresLinesAndWrapping) {
  int h = 0;
  RECT r = calc("Eye Distance", RECT{10, 5, 10, 5}, DT_SINGLELINE, &h);
  EXPECT_EQ(h, kLine);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right, 10 + width("Eye Distance"));
  EXPECT_EQ(r.bottom, 5 + kLine);

  // Wrapped at the word that no longer fits; the width becomes the widest line.
  const int limit = width("one two") + 2;
  r = calc("one two three", RECT{0, 0, limit, 0}, DT_WORDBREAK, &h);
  EXPECT_EQ(h, 2 * kLine);
  EXPECT_EQ(r.right, width("one two"));
  EXPECT_EQ(r.bottom, 2 * kLine);

  // Explicit line breaks, in both conventions; a final break adds no line.
  r = calc("a\r\nlonger line\nb\n", RECT{0, 0, 100, 0}, DT_LEFT, &h);
  EXPECT_EQ(h, 3 * kLine);
  EXPECT_EQ(r.right, width("longer line"));

  // A word wider than the rectangle keeps a line of its own, unbroken.
  r = calc("a Supercalifragilistic b", RECT{0, 0, 20, 0}, DT_WORDBREAK, &h);
  EXPECT_EQ(h, 3 * kLine);
  EXPECT_EQ(r.right, width("Supercalifragilistic"));

  // Empty text is one empty line.
  r = calc("", RECT{0, 0, 50, 0}, DT_LEFT, &h);
  EXPECT_EQ(h, kLine);
  EXPECT_EQ(r.right, 0);
}

TEST_F(GdiDrawText, PrefixesUnderlineAndDoubleAmpersandIsLiteral) {
  // "&File" shows "File" with an underline below the F; the width is that of "File".
  RECT r = calc("&File", RECT{0, 0, 100, 0}, DT_SINGLELINE);
  EXPECT_EQ(r.right, width("File"));
  r = calc("Fish && Chips", RECT{0, 0, 200, 0}, DT_SINGLELINE);
  EXPECT_EQ(r.right, width("Fish & Chips"));
  r = calc("&File", RECT{0, 0, 100, 0}, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(r.right, width("&File"));
  r = calc("End&", RECT{0, 0, 100, 0}, DT_SINGLELINE);  // a lone final "&" shows nothing
  EXPECT_EQ(r.right, width("End"));

  Canvas plain(200, 60), marked(200, 60), literal(200, 60);
  draw("File", RECT{0, 0, 100, 20}, DT_SINGLELINE, nullptr, &plain);
  draw("&File", RECT{0, 0, 100, 20}, DT_SINGLELINE, nullptr, &marked);
  draw("Fi&&le", RECT{0, 0, 100, 20}, DT_SINGLELINE, nullptr, &literal);
  // "File" has no descenders: its ink ends at the baseline. The underline lies below it,
  // under the F only.
  EXPECT_EQ(plain.ink_box().bottom, 10);
  const RECT m = marked.ink_box();
  EXPECT_GT(m.bottom, 10);
  EXPECT_LE(m.bottom, kLine);
  int underline = 0;
  for (int x = 0; x < 200; ++x) underline += marked.color(x, m.bottom - 1) != RGB(255, 255, 255);
  EXPECT_EQ(underline, width("F"));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(marked.color(x, y), plain.color(x, y));
  EXPECT_EQ(literal.ink_box().bottom, 10);  // "&&" underlines nothing
}

TEST_F(GdiDrawText, HorizontalAlignment) {
  const int w = width("Scene");
  const RECT left = draw("Scene", RECT{10, 0, 110, 20}, DT_SINGLELINE | DT_LEFT);
  const RECT center = draw("Scene", RECT{10, 0, 110, 20}, DT_SINGLELINE | DT_CENTER);
  const RECT right = draw("Scene", RECT{10, 0, 110, 20}, DT_SINGLELINE | DT_RIGHT);
  EXPECT_EQ(center.left - left.left, (100 - w) / 2);
  EXPECT_EQ(right.left - left.left, 100 - w);
  EXPECT_EQ(center.top, left.top);

  // Each wrapped line is centred on its own.
  Canvas c(200, 60);
  draw("aaaa bb", RECT{0, 0, width("aaaa") + 1, 40}, DT_WORDBREAK | DT_CENTER, nullptr, &c);
  RECT first{200, 0, 0, 0}, second{200, 0, 0, 0};
  for (int y = 0; y < 2 * kLine; ++y)
    for (int x = 0; x < 200; ++x)
      if (c.color(x, y) != RGB(255, 255, 255)) {
        RECT& r = y < kLine ? first : second;
        r.left = std::min(r.left, x);
        r.right = std::max(r.right, x + 1);
      }
  EXPECT_GT(second.left, first.left);
  EXPECT_NEAR((first.left + first.right) / 2.0, (second.left + second.right) / 2.0, 2.0);
}

TEST_F(GdiDrawText, SingleLineVerticalPlacementAndResult) {
  int top_result = 0, mid_result = 0, bottom_result = 0;
  const RECT top = draw("Xx", RECT{0, 0, 100, 41}, DT_SINGLELINE | DT_TOP, &top_result);
  const RECT mid = draw("Xx", RECT{0, 0, 100, 41}, DT_SINGLELINE | DT_VCENTER, &mid_result);
  const RECT bot = draw("Xx", RECT{0, 0, 100, 41}, DT_SINGLELINE | DT_BOTTOM, &bottom_result);
  EXPECT_EQ(mid.top - top.top, (41 - kLine) / 2);
  EXPECT_EQ(bot.top - top.top, 41 - kLine);
  EXPECT_EQ(top_result, kLine);
  EXPECT_EQ(mid_result, (41 - kLine) / 2 + kLine);
  EXPECT_EQ(bottom_result, 41);
  // Without DT_SINGLELINE the vertical formats do not apply.
  const RECT multi = draw("Xx", RECT{0, 0, 100, 41}, DT_VCENTER);
  EXPECT_EQ(multi.top, top.top);
}

TEST_F(GdiDrawText, ClippedToTheRectangleUnlessNoClip) {
  const RECT box{20, 2, 40, 8};
  const RECT clipped = draw("Wide text here", box, DT_SINGLELINE);
  EXPECT_GE(clipped.left, 20);
  EXPECT_LE(clipped.right, 40);
  EXPECT_GE(clipped.top, 2);
  EXPECT_LE(clipped.bottom, 8);
  const RECT free = draw("Wide text here", box, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(free.right, 40);
  EXPECT_GT(free.bottom, 8);
}

TEST_F(GdiDrawText, OpaqueModeFillsEachLineCell) {
  Canvas c(200, 60);
  SelectObject(c.dc(), font_);
  SetBkColor(c.dc(), RGB(0, 0, 255));
  RECT r{0, 0, 200, 60};
  EXPECT_EQ(DrawText(c.dc(), "ab\nabcd", -1, &r, DT_LEFT), 2 * kLine);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(c.color(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(c.color(width("abcd") - 1, kLine), RGB(0, 0, 255));
  EXPECT_EQ(c.color(width("abcd") - 1, 0), RGB(255, 255, 255));  // past the first line
  EXPECT_EQ(c.color(0, 2 * kLine), RGB(255, 255, 255));
}

TEST_F(GdiDrawText, ExpandTabsAndCountLimit) {
  RECT r = calc("a\tb", RECT{0, 0, 200, 0}, DT_SINGLELINE | DT_EXPANDTABS);
  EXPECT_EQ(r.right, 8 * 6 + width("b"));  // tab stops every eight average widths
  Canvas c(10, 10);
  SelectObject(c.dc(), font_);
  RECT part{0, 0, 200, 0};
  DrawText(c.dc(), "abcdef", 3, &part, DT_SINGLELINE | DT_CALCRECT);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(part.right, width("abc"));
  EXPECT_EQ(DrawText(c.dc(), nullptr, 3, &part, 0), 0);
  EXPECT_EQ(DrawText(c.dc(), "a", 1, nullptr, 0), 0);
}
