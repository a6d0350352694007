// Handles: stock objects, creation, selection, deletion, and what bad handles give.

#include <gtest/gtest.h>

#include <vector>

#include "canvas.h"
#include "platform/gdi/handle_table.h"

using namespace w16;
using gdi_test::Canvas;

TEST(GdiHandles, StockObjectsExistAreDistinctAndSurviveDeletion) {
  const int brushes[] = {WHITE_BRUSH,  LTGRAY_BRUSH, GRAY_BRUSH,
                         DKGRAY_BRUSH, BLACK_BRUSH,  NULL_BRUSH};
  const int pens[] = {WHITE_PEN, BLACK_PEN, NULL_PEN};
  const int fonts[] = {OEM_FIXED_FONT, ANSI_FIXED_FONT,     ANSI_VAR_FONT,
                       SYSTEM_FONT,    DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT};
  // Only brushes and pens are collected and must differ from one another; the fonts are only
  // required to exist.
  std::vector<HGDIOBJ> seen;
  for (int i : brushes) seen.push_back(GetStockObject(i));
  for (int i : pens) seen.push_back(GetStockObject(i));
  for (HGDIOBJ h : seen) {
    EXPECT_NE(h, 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), h), 1);
  }
  for (int i : fonts) EXPECT_NE(GetStockObject(i), 0);
  EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
  // 9 is the gap in the numbering between the pens and the fonts, and 17 lies just past
  // SYSTEM_FIXED_FONT.
  EXPECT_EQ(GetStockObject(9), 0);
  EXPECT_EQ(GetStockObject(-1), 0);
  EXPECT_EQ(GetStockObject(17), 0);

  // Deleting a stock object reports success but must leave it in place, as the fill below shows.
  for (HGDIOBJ h : seen) EXPECT_TRUE(DeleteObject(h));
  // Still usable after "deletion".
  Canvas c(4, 4);
  RECT r{0, 0, 4, 4};
  EXPECT_TRUE(FillRect(c.dc(), &r, GetStockObject(GRAY_BRUSH)));
  EXPECT_EQ(c.color(3, 3), RGB(128, 128, 128));
}

TEST(GdiHandles, StockBrushesHaveTheClassicGreys) {
  struct Case {
    int stock;
    COLORREF color;
  } cases[] = {{WHITE_BRUSH, RGB(255, 255, 255)},
               {LTGRAY_BRUSH, RGB(192, 192, 192)},
               {GRAY_BRUSH, RGB(128, 128, 128)},
               {DKGRAY_BRUSH, RGB(64, 64, 64)},
               {BLACK_BRUSH, RGB(0, 0, 0)}};
  for (const Case& k : cases) {
    // The fill matches none of the stock colours, so a count of 9 means that the brush painted
    // every pixel.
    Canvas c(3, 3, RGB(1, 2, 3));
    RECT r{0, 0, 3, 3};
    FillRect(c.dc(), &r, GetStockObject(k.stock));
    EXPECT_EQ(c.count(k.color), 9) << k.stock;
  }
  // NULL_BRUSH has no colour to compare, so the check is that all 9 pixels keep the fill.
  Canvas c(3, 3, RGB(1, 2, 3));
  RECT r{0, 0, 3, 3};
  FillRect(c.dc(), &r, GetStockObject(NULL_BRUSH));
  EXPECT_EQ(c.count(RGB(1, 2, 3)), 9);
}

// The kind of the handle decides which selection is replaced: choosing a brush must not disturb
// the pen. The first round shows the defaults of a new DC, the second returns the test's own
// objects.
TEST(GdiHandles, SelectObjectReturnsThePreviousObjectOfEachKind) {
  Canvas c(4, 4);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
  ASSERT_NE(pen, 0);
  ASSERT_NE(brush, 0);
  ASSERT_NE(font, 0);
  EXPECT_EQ(SelectObject(c.dc(), pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(c.dc(), brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(c.dc(), font), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(SelectObject(c.dc(), GetStockObject(WHITE_PEN)), pen);
  EXPECT_EQ(SelectObject(c.dc(), GetStockObject(BLACK_BRUSH)), brush);
  EXPECT_EQ(SelectObject(c.dc(), GetStockObject(ANSI_VAR_FONT)), font);
  // Deletion succeeds only because the stock objects selected above have released these three.
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(font));
}

TEST(GdiHandles, BadHandlesGiveTheFailureValues) {
  Canvas c(4, 4);
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  ASSERT_TRUE(DeleteObject(pen));
  // The handle is copied out before the local Canvas is destroyed, which leaves the number of a DC
  // that no longer exists.
  const HDC dead_dc = [] {
    Canvas gone(2, 2);
    return gone.dc();
  }();
  // Covers zero, numbers never handed out here, a deleted pen and a destroyed DC. The loop creates
  // no objects, so no slot is refilled while the old handles are tried.
  const HANDLE bad[] = {0, 1, 0x3FF, 0xFFFF, pen, dead_dc};
  RECT r{0, 0, 2, 2};
  POINT p;
  TEXTMETRIC tm;
  for (HANDLE h : bad) {
    SCOPED_TRACE(h);
    // First a bad object goes into a good DC, then a good object into a bad DC, because each
    // argument needs its own check.
    EXPECT_EQ(SelectObject(c.dc(), h), 0);
    EXPECT_EQ(SelectObject(h, GetStockObject(BLACK_PEN)), 0);
    EXPECT_FALSE(DeleteObject(h));
    // Colour calls fail with CLR_INVALID because 0 is a real colour, black; the mode calls can use
    // 0.
    EXPECT_EQ(SetTextColor(h, 0), CLR_INVALID);
    EXPECT_EQ(GetTextColor(h), CLR_INVALID);
    EXPECT_EQ(SetBkColor(h, 0), CLR_INVALID);
    EXPECT_EQ(GetBkColor(h), CLR_INVALID);
    EXPECT_EQ(SetBkMode(h, OPAQUE), 0);
    EXPECT_EQ(GetBkMode(h), 0);
    EXPECT_EQ(SetStretchBltMode(h, COLORONCOLOR), 0);
    EXPECT_EQ(GetPixel(h, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(h, 0, 0, 0), CLR_INVALID);
    EXPECT_EQ(MoveTo(h, 1, 1), 0u);
    EXPECT_FALSE(MoveToEx(h, 1, 1, &p));
    EXPECT_FALSE(LineTo(h, 1, 1));
    EXPECT_EQ(FillRect(h, &r, GetStockObject(BLACK_BRUSH)), 0);
    EXPECT_FALSE(Rectangle(h, 0, 0, 2, 2));
    EXPECT_FALSE(GetTextMetrics(h, &tm));
    EXPECT_EQ(DrawText(h, "a", 1, &r, 0), 0);
    EXPECT_EQ(GetClipBox(h, &r), ERROR);
    EXPECT_EQ(gdi::SurfaceDCDirtyRect(h).right, 0);
    // These two return nothing, so the test is that they come back without harm.
    gdi::DestroySurfaceDC(h);  // ignored
    gdi::SetSurfaceDCClip(h, r);
  }
  // A DC is not a GDI object and an object is not a DC.
  EXPECT_FALSE(DeleteObject(c.dc()));
  // A live handle of the wrong kind must fail just like a dead one.
  EXPECT_EQ(SelectObject(c.dc(), c.dc()), 0);
  EXPECT_EQ(GetBkMode(GetStockObject(BLACK_PEN)), 0);
  // A bad brush for FillRect paints nothing.
  Canvas d(2, 2, RGB(9, 9, 9));
  EXPECT_EQ(FillRect(d.dc(), &r, pen), 0);
  EXPECT_EQ(d.count(RGB(9, 9, 9)), 4);
}

TEST(GdiHandles, StaleHandlesNeverReachTheObjectThatReusedTheSlot) {
  HBRUSH first = CreateSolidBrush(RGB(1, 1, 1));
  ASSERT_TRUE(DeleteObject(first));
  // Churn through many objects; none may come back under the stale handle.
  for (int i = 0; i < 5000; ++i) {
    HBRUSH b = CreateSolidBrush(RGB(2, 2, 2));
    ASSERT_NE(b, 0);
    // A handle value is finite, so a repeat is allowed, but only after more than 1000 further
    // creations. Reusing a slot at once under the same number would fail here.
    if (b == first) {
      // The slot and generation came round again; the old handle now names this brush,
      // which must at least be after a full cycle of every slot.
      EXPECT_GT(i, 1000);
      // The break skips the deletion at the end of the loop, so the brush is freed here.
      DeleteObject(b);
      break;
    }
    DeleteObject(b);
  }
  Canvas c(2, 2, RGB(9, 9, 9));
  RECT r{0, 0, 2, 2};
  // The loop looks at handle numbers only; this part checks that a drawing call refuses a handle
  // that has just died.
  HBRUSH stale = CreateSolidBrush(RGB(3, 3, 3));
  DeleteObject(stale);
  EXPECT_EQ(FillRect(c.dc(), &r, stale), 0);
  EXPECT_EQ(c.count(RGB(9, 9, 9)), 4);
}

TEST(GdiHandles, ObjectSelectedIntoADcIsNotDeleted) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  {
    Canvas c(4, 4);
    HGDIOBJ old = SelectObject(c.dc(), pen);
    // The refusal must leave the pen fully usable, which the line drawn next confirms.
    EXPECT_FALSE(DeleteObject(pen));
    MoveTo(c.dc(), 0, 1);
    // A line leaves out its end point, so ending at x = 4 makes column 3 the last one painted.
    LineTo(c.dc(), 4, 1);  // still draws with it
    EXPECT_EQ(c.color(3, 1), RGB(255, 0, 0));
    // Putting the old pen back ends the selection; without this the deletion below would be
    // refused again.
    SelectObject(c.dc(), old);
    EXPECT_TRUE(DeleteObject(pen));
  }
  // Destroying the DC releases its selection.
  HBRUSH brush = CreateSolidBrush(0);
  {
    Canvas c(4, 4);
    // The brush is left selected on purpose, so that only the end of the Canvas can release it.
    SelectObject(c.dc(), brush);
  }
  EXPECT_TRUE(DeleteObject(brush));
  // The second attempt fails because the first one really freed the brush.
  EXPECT_FALSE(DeleteObject(brush));
}

TEST(GdiHandles, FullTableRefusesWithZeroAndRecovers) {
  GetStockObject(WHITE_BRUSH);  // the stock objects live for the whole process
  // Read after the stock objects exist, so that their handles are part of the baseline and cannot
  // upset the comparison at the end.
  const int before = detail::live_handle_count();
  std::vector<HGDIOBJ> made;
  // The limit keeps the loop finite if creation never fails; a size below 2000 then proves that it
  // stopped on a refusal.
  for (int i = 0; i < 2000; ++i) {
    HBRUSH b = CreateSolidBrush(RGB(0, 0, 0));
    if (!b) break;
    made.push_back(b);
  }
  EXPECT_LT(made.size(), 2000u);
  // Pens, brushes and DCs share one table, so filling it with brushes blocks the other kinds too.
  EXPECT_EQ(CreatePen(PS_SOLID, 1, 0), 0);
  Canvas c(2, 2);
  EXPECT_EQ(c.dc(), 0);  // no DC either
  EXPECT_EQ(GetPixel(c.dc(), 0, 0), CLR_INVALID);
  for (HGDIOBJ h : made) EXPECT_TRUE(DeleteObject(h));
  // The Canvas is still alive here but got no handle, so the count returns exactly to the
  // baseline.
  EXPECT_EQ(detail::live_handle_count(), before);
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  EXPECT_NE(pen, 0);
  DeleteObject(pen);
}

TEST(GdiHandles, CreateRejectsWhatCannotBeMade) {
  // Pen styles run from 0 to 6, so these two values lie just outside either end.
  EXPECT_EQ(CreatePen(7, 1, 0), 0);
  EXPECT_EQ(CreatePen(-1, 1, 0), 0);
  EXPECT_EQ(CreateFontIndirect(nullptr), 0);
  LOGFONT lf;
  // With every character set, reading the name must stop at the end of the array and not search
  // for a terminator.
  for (char& ch : lf.lfFaceName) ch = 'x';  // no terminator
  HFONT f = CreateFontIndirect(&lf);
  ASSERT_NE(f, 0);
  Canvas c(10, 10);
  SelectObject(c.dc(), f);
  TEXTMETRIC tm;
  EXPECT_TRUE(GetTextMetrics(c.dc(), &tm));  // an unknown face: the sans font
  // The font has to leave the DC first, since a selected object is not deleted.
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}
