// Device contexts: defaults, state, origin, clip, the dirty rectangle, and system colours.

#include <gtest/gtest.h>

#include <vector>

#include "canvas.h"

using namespace w16;
using gdi_test::Canvas;

TEST(GdiDc, StartsWithTheDocumentedDefaults) {
  Canvas c(4, 4);
  EXPECT_EQ(GetTextColor(c.dc()), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(c.dc()), RGB(255, 255, 255));
  EXPECT_EQ(GetBkMode(c.dc()), OPAQUE);
  EXPECT_EQ(GetTextAlign(c.dc()), TA_LEFT | TA_TOP);
  EXPECT_EQ(MoveTo(c.dc(), 1, 2), 0u);
  // SelectObject returns the object it replaces, so each of these lines reads a default by putting
  // something else in its place.
  EXPECT_EQ(SelectObject(c.dc(), GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(c.dc(), GetStockObject(GRAY_BRUSH)), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(c.dc(), GetStockObject(ANSI_VAR_FONT)), GetStockObject(SYSTEM_FONT));
}

TEST(GdiDc, SettersReturnThePreviousValueAndRejectUnknownModes) {
  Canvas c(4, 4);
  HDC dc = c.dc();
  EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  EXPECT_EQ(SetBkColor(dc, RGB(4, 5, 6)), RGB(255, 255, 255));
  EXPECT_EQ(GetBkColor(dc), RGB(4, 5, 6));
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(dc, 7), 0);
  // The refused mode 7 returned 0 and left the earlier setting alone. The stretch mode below is
  // checked the same way, through the previous value that the next valid call returns.
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  EXPECT_EQ(SetTextAlign(dc, TA_CENTER | TA_BOTTOM | TA_UPDATECP), TA_LEFT | TA_TOP);
  EXPECT_EQ(GetTextAlign(dc), TA_CENTER | TA_BOTTOM | TA_UPDATECP);
  EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), BLACKONWHITE);
  EXPECT_EQ(SetStretchBltMode(dc, 0), 0);
  EXPECT_EQ(SetStretchBltMode(dc, WHITEONBLACK), COLORONCOLOR);
  MoveTo(dc, -3, 7);
  // The old position comes back packed, x in the low word and y in the high one: (-3, 7) is
  // 0x0007FFFD.
  EXPECT_EQ(MoveTo(dc, 0, 0), static_cast<DWORD>(MAKELONG(static_cast<WORD>(-3), 7)));
  POINT p{99, 99};
  EXPECT_TRUE(MoveToEx(dc, 5, 6, &p));
  EXPECT_EQ(p.x, 0);
  // The old position may be declined with a null pointer; the move still happens, as the next call
  // shows by returning (1, 1).
  EXPECT_TRUE(MoveToEx(dc, 1, 1, nullptr));
  EXPECT_TRUE(MoveToEx(dc, 0, 0, &p));
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 1);
}

TEST(GdiDc, OriginAndClipPlaceAndLimitDrawing) {
  // A 10 by 10 framebuffer; the DC's logical (0, 0) is at (3, 2), and it may paint only
  // the framebuffer's columns 3..7 and rows 2..5.
  Canvas c(10, 10, POINT{3, 2}, RECT{3, 2, 8, 6});
  RECT all{-100, -100, 100, 100};
  FillRect(c.dc(), &all, GetStockObject(BLACK_BRUSH));
  const RECT ink = c.ink_box();
  EXPECT_EQ(ink.left, 3);
  EXPECT_EQ(ink.top, 2);
  EXPECT_EQ(ink.right, 8);
  EXPECT_EQ(ink.bottom, 6);
  EXPECT_EQ(c.count(RGB(0, 0, 0)), 5 * 4);
  EXPECT_EQ(SetPixel(c.dc(), 0, 0, RGB(255, 0, 0)), RGB(255, 0, 0));
  EXPECT_EQ(c.color(3, 2), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(c.dc(), 0, 0), RGB(255, 0, 0));
  // Logical -1 is framebuffer column 2, which exists but lies left of the clip. Logical 5 is
  // column 8, the first one past it. Both count as outside, so reading obeys the clip as painting
  // does.
  EXPECT_EQ(GetPixel(c.dc(), -1, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(c.dc(), 5, 0), CLR_INVALID);
  // The clip box is given in logical coordinates: {3, 2, 8, 6} less the origin (3, 2) is {0, 0, 5,
  // 4}.
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc(), &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 5);
  EXPECT_EQ(box.bottom, 4);
  EXPECT_TRUE(c.guards_intact());
}

TEST(GdiDc, ClipIsKeptInsideTheFramebufferAndOnlyNarrows) {
  Canvas c(10, 10, POINT{0, 0}, RECT{-50, -50, 50, 50});
  // The first clip is cut to the framebuffer, 0 to 10 each way. Intersecting it with this one
  // leaves {2, 2, 10, 6}, and the wider one after it changes nothing.
  gdi::SetSurfaceDCClip(c.dc(), RECT{2, 2, 40, 6});
  gdi::SetSurfaceDCClip(c.dc(), RECT{0, 0, 10, 10});  // cannot widen it again
  RECT all{-100, -100, 100, 100};
  FillRect(c.dc(), &all, GetStockObject(BLACK_BRUSH));
  const RECT ink = c.ink_box();
  EXPECT_EQ(ink.left, 2);
  EXPECT_EQ(ink.top, 2);
  EXPECT_EQ(ink.right, 10);
  EXPECT_EQ(ink.bottom, 6);
  EXPECT_TRUE(c.guards_intact());

  gdi::SetSurfaceDCClip(c.dc(), RECT{20, 20, 30, 30});  // disjoint: nothing left
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc(), &box), NULLREGION);
  // A new canvas is needed here because the first one already has ink on it from the fill above.
  Canvas d(10, 10);
  gdi::SetSurfaceDCClip(d.dc(), RECT{20, 20, 30, 30});
  FillRect(d.dc(), &all, GetStockObject(BLACK_BRUSH));
  MoveTo(d.dc(), 0, 0);
  LineTo(d.dc(), 9, 9);
  EXPECT_EQ(d.ink_box().right, 0);
}

TEST(GdiDc, DirtyRectIsTheUnionOfWhatWasPainted) {
  Canvas c(20, 20, POINT{5, 5}, RECT{0, 0, 20, 20});
  EXPECT_TRUE(gdi::SurfaceDCDirtyRect(c.dc()).right == 0);
  RECT a{0, 0, 2, 2};
  FillRect(c.dc(), &a, GetStockObject(BLACK_BRUSH));
  MoveTo(c.dc(), 10, 3);
  LineTo(c.dc(), 12, 3);
  SetPixel(c.dc(), -5, 14, 0);
  // The result is in framebuffer coordinates, 5 more than the logical ones each way. The fill
  // covers {5, 5, 7, 7}; the line leaves out its end point and covers {15, 8, 17, 9}; the pixel
  // covers {0, 19, 1, 20}. Their union is {0, 5, 17, 20}.
  const RECT d = gdi::SurfaceDCDirtyRect(c.dc());
  EXPECT_EQ(d.left, 0);
  EXPECT_EQ(d.top, 5);
  EXPECT_EQ(d.right, 17);
  EXPECT_EQ(d.bottom, 20);
  // Drawing that is clipped away entirely adds nothing.
  Canvas e(20, 20);
  RECT off{30, 30, 40, 40};
  FillRect(e.dc(), &off, GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(gdi::SurfaceDCDirtyRect(e.dc()).right == 0);
}

TEST(GdiDc, FramebufferWithoutPixelsGetsADcThatPaintsNothing) {
  gdi::Framebuffer none{nullptr, 0, 0, 0};
  HDC dc = gdi::CreateSurfaceDC(none, POINT{0, 0}, RECT{0, 0, 100, 100});
  ASSERT_NE(dc, 0);
  RECT r{0, 0, 10, 10};
  // The drawing calls still report success: having no pixels to paint is treated like being
  // clipped away, not like a bad DC.
  EXPECT_EQ(FillRect(dc, &r, GetStockObject(BLACK_BRUSH)), 1);
  EXPECT_TRUE(LineTo(dc, 5, 5));
  EXPECT_TRUE(TextOut(dc, 0, 0, "x", 1));
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  gdi::DestroySurfaceDC(dc);
  // A live DC answers OPAQUE or TRANSPARENT, neither of which is 0, so 0 means that the handle is
  // no longer known.
  EXPECT_EQ(GetBkMode(dc), 0);  // gone
}

TEST(GdiSysColors, ClassicDefaultsAndSetSysColor) {
  struct Case {
    int index;
    COLORREF color;
  } cases[] = {
      {COLOR_BTNFACE, RGB(192, 192, 192)},      {COLOR_BTNSHADOW, RGB(128, 128, 128)},
      {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}, {COLOR_BTNTEXT, RGB(0, 0, 0)},
      {COLOR_WINDOW, RGB(255, 255, 255)},       {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
      {COLOR_HIGHLIGHT, RGB(0, 0, 128)},        {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
      {COLOR_GRAYTEXT, RGB(128, 128, 128)},     {COLOR_MENU, RGB(255, 255, 255)},
      {COLOR_MENUTEXT, RGB(0, 0, 0)},           {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
      {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},  {COLOR_WINDOWFRAME, RGB(0, 0, 0)},
  };
  for (const Case& k : cases) EXPECT_EQ(GetSysColor(k.index), k.color) << k.index;
  // An index without a colour gives 0, which is also the value of black, so the result alone does
  // not tell the two apart.
  EXPECT_EQ(GetSysColor(-1), 0u);
  EXPECT_EQ(GetSysColor(21), 0u);

  // The system colours belong to the whole process and not to a DC, so the default must be put
  // back at the end or later tests would see this one.
  SetSysColor(COLOR_BTNFACE, RGB(10, 20, 30));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(10, 20, 30));
  // A system colour index plus one fills like a brush of that colour, at the time of use.
  Canvas c(3, 3);
  RECT r{0, 0, 3, 3};
  // The added one keeps colour index 0 from looking like a null brush.
  EXPECT_EQ(FillRect(c.dc(), &r, static_cast<HBRUSH>(COLOR_BTNFACE + 1)), 1);
  EXPECT_EQ(c.count(RGB(10, 20, 30)), 9);
  SetSysColor(COLOR_BTNFACE, RGB(192, 192, 192));
  SetSysColor(99, 0);  // ignored
}
