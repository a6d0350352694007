// Painting: update rectangles and erase flags, child DC clipping, CS_PARENTDC, frames
// through WM_NCPAINT and GetWindowDC, and what reaches the host's present().
#include "tests/platform/user/user_fixture.h"

namespace user_test {
namespace {

namespace wt = w16::testing;

// White and grey are the colours of WHITE_BRUSH and LTGRAY_BRUSH, which SetUp gives its classes as
// backgrounds. No class brush is red, so a red pixel can only come from a test's own drawing.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(192, 192, 192);

// Each test starts with one popup of 200 by 150 at screen (100, 100), already painted white, so
// its client point (x, y) is the screen pixel (100 + x, 100 + y).
class UserPaint : public UserFixture {
 protected:
  void SetUp() override {
    UserFixture::SetUp();
    ASSERT_NE(RegisterTestClass("Test", 0, 0, GetStockObject(WHITE_BRUSH)), 0);
    ASSERT_NE(RegisterTestClass("Grey", 0, 0, GetStockObject(LTGRAY_BRUSH)), 0);
    ASSERT_NE(RegisterTestClass("ParentDC", CS_PARENTDC, 0, GetStockObject(LTGRAY_BRUSH)), 0);
    top = Popup(100, 100, 200, 150);
    // The first paint has to be over before the log is cleared, or its messages would add to the
    // counts the tests make.
    wt::RunUntilIdle();
    Log().clear();
  }

  // Fills the whole DC of the window far beyond its client area with red.
  static void FloodRed(HWND hwnd) {
    HDC dc = GetDC(hwnd);
    HBRUSH red = CreateSolidBrush(kRed);
    // The rectangle is larger than any window here, so the DC's clip alone decides which pixels
    // turn red.
    RECT all{-1000, -1000, 1000, 1000};
    FillRect(dc, &all, red);
    DeleteObject(red);
    ReleaseDC(hwnd, dc);
  }

  HWND top = 0;
};

// The two invalid parts, (10, 20, 30, 40) and (50, 5, 60, 10), are kept as the one rectangle
// around both, (10, 5, 60, 40). One call with TRUE is enough to ask for erasing, although the
// other passed FALSE.
TEST_F(UserPaint, BeginPaintGivesTheUpdateRectangleAndErasesOnce) {
  RECT part{10, 20, 30, 40};
  InvalidateRect(top, &part, FALSE);
  RECT more{50, 5, 60, 10};
  InvalidateRect(top, &more, TRUE);
  RECT u;
  EXPECT_TRUE(GetUpdateRect(top, &u, FALSE));
  EXPECT_EQ(u.left, 10);
  EXPECT_EQ(u.top, 5);
  EXPECT_EQ(u.right, 60);
  EXPECT_EQ(u.bottom, 40);
  PAINTSTRUCT ps;
  // The handler stays installed for the second paint below too. BeginPaint is what validates the
  // window; a handler that returned 0 without it would leave the update rectangle in place and
  // WM_PAINT would keep coming.
  OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_PAINT) {
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      return 0;
    }
    return std::nullopt;
  };
  wt::RunUntilIdle();
  EXPECT_EQ(ps.rcPaint.left, 10);
  EXPECT_EQ(ps.rcPaint.bottom, 40);
  EXPECT_FALSE(ps.fErase) << "the class brush erased it";
  EXPECT_EQ(Count(top, WM_ERASEBKGND), 1);
  EXPECT_FALSE(GetUpdateRect(top, &u, FALSE));
  // Without erasing, no WM_ERASEBKGND.
  Log().clear();
  InvalidateRect(top, nullptr, FALSE);
  wt::RunUntilIdle();
  EXPECT_EQ(Count(top, WM_PAINT), 1);
  EXPECT_EQ(Count(top, WM_ERASEBKGND), 0);
}

// The update area is a single rectangle. Taking (0, 0, 200, 75) off the full (0, 0, 200, 150)
// leaves (0, 75, 200, 150), which is still a rectangle and so can be stored.
TEST_F(UserPaint, ValidateRectShrinksOrClearsTheUpdateRectangle) {
  InvalidateRect(top, nullptr, TRUE);
  RECT topHalf{0, 0, 200, 75};
  ValidateRect(top, &topHalf);
  RECT u;
  ASSERT_TRUE(GetUpdateRect(top, &u, FALSE));
  EXPECT_EQ(u.top, 75);
  EXPECT_EQ(u.bottom, 150);
  RECT middle{50, 80, 60, 90};
  ValidateRect(top, &middle);  // a hole cannot be kept: the rectangle stays
  ASSERT_TRUE(GetUpdateRect(top, &u, FALSE));
  EXPECT_EQ(u.top, 75);
  ValidateRect(top, nullptr);
  EXPECT_FALSE(GetUpdateRect(top, &u, FALSE));
  // WM_PAINT is made from the update rectangle, so once that is empty there is no message left to
  // peek.
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(UserPaint, BackgroundComesFromTheClassBrush) {
  HWND grey = Child(top, 1, 20, 20, 40, 30, "Grey");
  wt::RunUntilIdle();
  EXPECT_EQ(wt::ClientPixel(top, 5, 5), kWhite);
  EXPECT_EQ(wt::ClientPixel(grey, 0, 0), kGrey);
  // The last pixel of the 40 by 30 child. It covers the parent's columns 20 to 59, so column 60,
  // checked on the screen below, is the first white one beside it.
  EXPECT_EQ(wt::ClientPixel(grey, 39, 29), kGrey);
  EXPECT_EQ(wt::ScreenPixel(100 + 20, 100 + 20), kGrey);
  EXPECT_EQ(wt::ScreenPixel(100 + 60, 100 + 20), kWhite);
  EXPECT_EQ(wt::ScreenPixel(5, 5), wt::kDesktopColor);
}

TEST_F(UserPaint, ChildDCsClipToTheChildAndItsAncestors) {
  // A child that sticks out of its parent, which lies inside the top-level window.
  HWND mid = Child(top, 1, 10, 10, 100, 60, "Test");
  // In mid's coordinates this child runs from (80, 40) to (130, 90), but mid ends at (100, 60).
  // Only the 20 by 20 pixels from (80, 40) to (99, 59) can show.
  HWND inner = Child(mid, 2, 80, 40, 50, 50, "Test");
  wt::RunUntilIdle();
  FloodRed(inner);
  EXPECT_EQ(wt::ClientPixel(inner, 0, 0), kRed);
  EXPECT_EQ(wt::ClientPixel(mid, 99, 59), kRed);
  EXPECT_EQ(wt::ClientPixel(mid, 79, 39), kWhite) << "left of and above the child";
  // This point and the next, (110, 55) and (95, 70) in the popup, lie inside inner's own rectangle
  // but just past mid's right and bottom edges. Only clipping to the parent keeps them white.
  EXPECT_EQ(wt::ClientPixel(top, 10 + 100, 10 + 45), kWhite) << "outside the parent";
  EXPECT_EQ(wt::ClientPixel(top, 10 + 85, 10 + 60), kWhite) << "below the parent";
  // A hidden child draws nothing.
  ShowWindow(inner, SW_HIDE);
  // Hiding the child uncovers red pixels in mid, and this run paints them white again. Red at (99,
  // 59) afterwards could then only come from the second flood.
  wt::RunUntilIdle();
  FloodRed(inner);
  EXPECT_EQ(wt::ClientPixel(mid, 99, 59), kWhite);
}

TEST_F(UserPaint, ParentDCChildDrawsWithinTheParentsClip) {
  HWND label = Child(top, 1, 50, 50, 30, 20, "ParentDC");
  wt::RunUntilIdle();
  HDC dc = GetDC(label);
  // Logical (0, 0) is the child's client origin ...
  SetPixel(dc, 0, 0, kRed);
  // ... but the clip is the parent's: the child may draw outside itself.
  SetPixel(dc, -10, -10, kRed);
  // With the child's origin at (50, 50) this is (90, 75) in the popup, past the child's 30 by 20
  // area. The pixel at (-10, -10) lands on (40, 40) in the same way, and the one at (-60, 0) on
  // (-10, 50), left of the popup.
  SetPixel(dc, 40, 25, kRed);
  SetPixel(dc, -60, 0, kRed);  // outside the parent: clipped
  ReleaseDC(label, dc);
  EXPECT_EQ(wt::ClientPixel(top, 50, 50), kRed);
  EXPECT_EQ(wt::ClientPixel(top, 40, 40), kRed);
  EXPECT_EQ(wt::ClientPixel(top, 90, 75), kRed);
  EXPECT_EQ(wt::ScreenPixel(100 - 10, 150), wt::kDesktopColor);
}

TEST_F(UserPaint, DefaultFrameIsAOnePixelBorderDrawnThroughWmNcPaint) {
  HWND framed = Child(top, 1, 20, 20, 42, 32, "Grey", WS_BORDER);
  wt::RunUntilIdle();
  EXPECT_GE(Count(framed, WM_NCPAINT), 1);
  RECT client;
  GetClientRect(framed, &client);
  EXPECT_EQ(client.right, 40);
  EXPECT_EQ(client.bottom, 30);
  // The four corners and a point on the top and left edges. Window coordinates include the frame,
  // so (41, 31) is the last pixel of the 42 by 32 window and (1, 1) is the client's (0, 0).
  for (POINT p :
       {POINT{0, 0}, POINT{41, 0}, POINT{0, 31}, POINT{41, 31}, POINT{20, 0}, POINT{0, 15}})
    EXPECT_EQ(wt::WindowPixel(framed, p.x, p.y), kBlack) << p.x << "," << p.y;
  EXPECT_EQ(wt::WindowPixel(framed, 1, 1), kGrey);
  EXPECT_EQ(wt::ClientPixel(framed, 0, 0), kGrey);
}

TEST_F(UserPaint, WindowDCReachesTheFrameAndAProcedureMayDrawItsOwn) {
  // A sunken frame like the three-dimensional static's: shadow top and left, white
  // bottom and right, the ends of each line left out.
  HWND framed = Child(top, 1, 20, 20, 12, 10, "Grey", WS_BORDER);
  OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Returning 0 below replaces the default black border for this window. Everything else gets
    // nullopt and is handled as usual.
    if (h != framed || m != WM_NCPAINT) return std::nullopt;
    HDC dc = GetWindowDC(h);
    RECT c;
    GetClientRect(h, &c);
    HPEN shadow = CreatePen(PS_SOLID, 0, RGB(128, 128, 128));
    HGDIOBJ old = SelectObject(dc, shadow);
    // The client is 10 by 8 and a window DC starts at the frame's corner, so the frame's far
    // column is c.right + 1 = 11 and its far row c.bottom + 1 = 9. LineTo leaves out its end
    // point: the shadow covers (0, 8) up to (0, 0) and on to (10, 0), and the white pen covers
    // (11, 1) down to (11, 9) and back to (1, 9).
    MoveTo(dc, c.left, c.bottom);
    LineTo(dc, c.left, c.top);
    LineTo(dc, c.right + 1, c.top);
    // The shadow pen must leave the DC before it is deleted, since GDI objects may not be deleted
    // while selected.
    SelectObject(dc, GetStockObject(WHITE_PEN));
    DeleteObject(shadow);
    MoveTo(dc, c.right + 1, c.top + 1);
    LineTo(dc, c.right + 1, c.bottom + 1);
    LineTo(dc, c.left, c.bottom + 1);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return 0;
  };
  wt::RunUntilIdle();
  constexpr COLORREF kShadow = RGB(128, 128, 128);
  EXPECT_EQ(wt::WindowPixel(framed, 0, 0), kShadow);
  EXPECT_EQ(wt::WindowPixel(framed, 10, 0), kShadow);
  EXPECT_EQ(wt::WindowPixel(framed, 0, 8), kShadow);
  EXPECT_EQ(wt::WindowPixel(framed, 11, 1), kWhite);
  EXPECT_EQ(wt::WindowPixel(framed, 1, 9), kWhite);
  EXPECT_EQ(wt::WindowPixel(framed, 11, 0), kWhite) << "top-right corner: the parent's";
  EXPECT_EQ(wt::WindowPixel(framed, 0, 9), kWhite) << "bottom-left corner: the parent's";
}

TEST_F(UserPaint, RepaintingTheParentRepaintsTheChildrenItCovers) {
  HWND a = Child(top, 1, 10, 10, 30, 30, "Grey");
  HWND b = Child(top, 2, 150, 100, 30, 30, "Grey");
  wt::RunUntilIdle();
  Log().clear();
  RECT left{0, 0, 50, 50};
  InvalidateRect(top, &left, TRUE);
  wt::RunUntilIdle();
  // The order matters as well as the set: the parent's erase goes over the child's area, so the
  // child has to paint after it.
  auto seq = Sequence({WM_PAINT});
  std::vector<std::pair<HWND, UINT>> want = {{top, WM_PAINT}, {a, WM_PAINT}};
  EXPECT_EQ(seq, want) << "b is outside the invalid part";
  EXPECT_EQ(wt::ClientPixel(a, 5, 5), kGrey) << "the child is on top again";
  (void)b;
}

TEST_F(UserPaint, PaintedPixelsArePresentedWithTheirDirtyRectangle) {
  const auto* surface = host::headless::Surface(1);
  ASSERT_NE(surface, nullptr);
  // Painting in SetUp may already have presented something, so the test counts from here.
  std::size_t before = surface->presented.size();
  HDC dc = GetDC(top);
  RECT r{5, 6, 15, 16};
  FillRect(dc, &r, GetStockObject(BLACK_BRUSH));
  ReleaseDC(top, dc);
  ASSERT_EQ(surface->presented.size(), before + 1);
  RECT p = surface->presented.back();
  EXPECT_EQ(p.left, 5);
  EXPECT_EQ(p.top, 6);
  EXPECT_EQ(p.right, 15);
  EXPECT_EQ(p.bottom, 16);
  // A DC that drew nothing presents nothing.
  ReleaseDC(top, GetDC(top));
  EXPECT_EQ(surface->presented.size(), before + 1);
  EXPECT_EQ(ReleaseDC(top, dc), 0) << "a released DC is not released twice";
}

TEST_F(UserPaint, ResizingRepaintsEverything) {
  HWND a = Child(top, 1, 10, 10, 30, 30, "Grey");
  wt::RunUntilIdle();
  Log().clear();
  // The flags make the call ignore the position and the insert-after window, so only the size
  // changes. The child's rectangle stays the same, yet it must paint again because the whole popup
  // became invalid.
  SetWindowPos(top, 0, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  wt::RunUntilIdle();
  EXPECT_EQ(Count(top, WM_PAINT), 1);
  EXPECT_EQ(Count(a, WM_PAINT), 1);
  EXPECT_EQ(wt::ClientPixel(top, 299, 199), kWhite);
  EXPECT_EQ(wt::ClientPixel(a, 0, 0), kGrey);
}

TEST_F(UserPaint, ADCHeldAcrossAResizeNoLongerDraws) {
  HDC dc = GetDC(top);
  SetWindowPos(top, 0, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
  // The popup is painted white at its new size before the old DC is tried, so a red pixel could
  // only come from that DC. The fresh DC afterwards shows that the same call does draw when the DC
  // is current.
  wt::RunUntilIdle();
  SetPixel(dc, 5, 5, kRed);  // would write into the framebuffer the resize freed
  ReleaseDC(top, dc);
  EXPECT_EQ(wt::ClientPixel(top, 5, 5), kWhite);
  HDC fresh = GetDC(top);
  SetPixel(fresh, 5, 5, kRed);
  ReleaseDC(top, fresh);
  EXPECT_EQ(wt::ClientPixel(top, 5, 5), kRed);
}

TEST_F(UserPaint, MeasuringDCDrawsNowhere) {
  // Window 0 gives a DC for measuring text without any window, and it is released with 0 as well.
  HDC dc = GetDC(0);
  ASSERT_NE(dc, 0);
  TEXTMETRIC tm;
  EXPECT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_GT(tm.tmHeight, 0);
  EXPECT_EQ(ReleaseDC(0, dc), 1);
}

}  // namespace
}  // namespace user_test
