// The Meter: bar width and figures for range and position, colours from the parent,
// synchronous repaint, its messages' results, and the mouse passing through.
#include "controls/meter.h"

#include <string>

#include "platform/host/headless.h"
#include "tests/controls/controls_fixture.h"

namespace progctl_test {
namespace {

namespace wt = w16::testing;

constexpr int kMeterW = 120;
constexpr int kMeterH = 20;

class MeterTest : public ControlsTest {
 protected:
  HWND MakeMeter(DWORD style = WS_VISIBLE) {
    HWND m = Child("Meter", 113, style, 20, 30, kMeterW, kMeterH);
    wt::RunUntilIdle();
    return m;
  }

  // Where the figures of `text` lie: centred on the control, as plain text output places
  // them with the same font (the device context's default when `font` is 0).
  static Mask Figures(const std::string& text, HFONT font = 0) {
    return DrawnMask(kMeterW, kMeterH, [&](HDC dc) {
      if (font) SelectObject(dc, font);
      SetTextAlign(dc, TA_CENTER | TA_TOP);
      const int h = HIWORD(GetTextExtent(dc, "X", 1));
      TextOut(dc, kMeterW / 2, (kMeterH - h) / 2, text.c_str(), static_cast<int>(text.size()));
    });
  }

  // Every pixel: the bar left of `barWidth` and the empty part right of it, each with
  // the figures in the other part's colour.
  static void ExpectMeter(HWND meter, const Mask& figures, int barWidth, COLORREF bar,
                          COLORREF empty) {
    int wrong = 0;
    for (int y = 0; y < kMeterH; ++y)
      for (int x = 0; x < kMeterW; ++x) {
        const bool inBar = x < barWidth;
        const COLORREF want = figures.At(x, y) ? (inBar ? empty : bar) : (inBar ? bar : empty);
        if (wt::ClientPixel(meter, x, y) != want && wrong++ < 5)
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is 0x" << std::hex
                        << wt::ClientPixel(meter, x, y) << ", not 0x" << want;
      }
    EXPECT_EQ(wrong, 0);
  }
};

struct MeterCase {
  const char* what;
  bool setRange;
  WORD range;
  bool setPos;
  WORD pos;
  const char* figures;
  int barWidth;  // of 120 pixels
};

TEST_F(MeterTest, BarAndFiguresFollowRangeAndPosition) {
  const MeterCase cases[] = {
      {"untouched: 50 of 100", false, 0, false, 0, "50%", 60},
      {"position 0", true, 100, true, 0, "0%", 0},
      {"position equal to the range", true, 100, true, 100, "100%", 120},
      {"a third, truncated", true, 3, true, 1, "33%", 40},
      {"products above 16 bits", true, 700, true, 699, "99%", 119},
      {"range 0 shows nothing", true, 0, true, 5, "0%", 0},
      {"above the range, not clamped", true, 100, true, 150, "150%", 120},
      {"far above the range stays positive", true, 1, true, 400, "40000%", 120},
      {"full 16-bit range", true, 65535, true, 32768, "50%", 60},
  };
  Parent().programColours = true;
  for (const MeterCase& c : cases) {
    SCOPED_TRACE(c.what);
    HWND meter = MakeMeter();
    if (c.setRange) SendMessage(meter, MTR_SETRANGE, c.range, 0);
    if (c.setPos) SendMessage(meter, MTR_SETPOS, c.pos, 0);
    const Mask figures = Figures(c.figures);
    ASSERT_GT(figures.Count(), 10) << "the reference text was drawn";
    ExpectMeter(meter, figures, c.barWidth, kBlue, kWhite);
    DestroyWindow(meter);
    wt::RunUntilIdle();
  }
}

TEST_F(MeterTest, ParentThatLeavesTheColoursGetsWindowTextOverWindow) {
  // Unlike a device context's own defaults, so the control is seen to set them.
  const SysColorOverride text(COLOR_WINDOWTEXT, RGB(10, 20, 30));
  const SysColorOverride window(COLOR_WINDOW, RGB(250, 240, 230));
  HWND meter = MakeMeter();
  ASSERT_FALSE(Parent().ctlColorTypes.empty());
  EXPECT_EQ(Parent().ctlColorTypes.back(), CTLCOLOR_METER);
  ExpectMeter(meter, Figures("50%"), 60, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW));
}

TEST_F(MeterTest, MessagesAnswerThePreviousValueAndRepaintBeforeReturning) {
  Parent().programColours = true;
  HWND meter = MakeMeter();
  const host::SurfaceId surface = host::headless::Stacking().front();
  const int presentsBefore = host::headless::Surface(surface)->presents;

  EXPECT_EQ(SendMessage(meter, MTR_SETRANGE, 40, 0), 100);
  EXPECT_EQ(SendMessage(meter, MTR_SETPOS, 10, 0), 50);
  // On the screen already: no message was dispatched, nothing is left to paint.
  RECT update;
  EXPECT_FALSE(GetUpdateRect(meter, &update, FALSE));
  EXPECT_EQ(wt::ClientPixel(meter, 29, 0), kBlue);
  EXPECT_EQ(wt::ClientPixel(meter, 30, 0), kWhite);
  EXPECT_EQ(wt::ScreenPixel(100 + 20 + 29, 100 + 30), kBlue);
  EXPECT_EQ(host::headless::Surface(surface)->presents, presentsBefore + 2);

  EXPECT_EQ(SendMessage(meter, MTR_GETRANGE, 0, 0), 40);
  EXPECT_EQ(SendMessage(meter, MTR_GETPOS, 0, 0), 10);
  // 16-bit values come back whole, high word 0.
  EXPECT_EQ(SendMessage(meter, MTR_SETPOS, 0xFFFF, 0), 10);
  EXPECT_EQ(SendMessage(meter, MTR_GETPOS, 0, 0), 0xFFFF);

  // The helpers reach the control by its id.
  EXPECT_EQ(MeterSetRange(parent, 113, 480), 40);
  EXPECT_EQ(MeterSetPos(parent, 113, 240), 0xFFFF);
  EXPECT_EQ(MeterGetRange(parent, 113), 480);
  EXPECT_EQ(MeterGetPos(parent, 113), 240);
  EXPECT_EQ(wt::ClientPixel(meter, 59, 0), kBlue);
  EXPECT_EQ(wt::ClientPixel(meter, 60, 0), kWhite);
  EXPECT_EQ(MeterGetPos(parent, 999), 0) << "no such control";
}

TEST_F(MeterTest, FontStoredWithRepaintOnlyWhenAsked) {
  HWND meter = MakeMeter();
  HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  RECT update;
  EXPECT_EQ(SendMessage(meter, WM_SETFONT, font, 0), 0);
  EXPECT_FALSE(GetUpdateRect(meter, &update, FALSE));
  EXPECT_EQ(SendMessage(meter, WM_GETFONT, 0, 0), font);
  EXPECT_EQ(SendMessage(meter, WM_SETFONT, font, 1), font);
  EXPECT_TRUE(GetUpdateRect(meter, &update, FALSE));
  EXPECT_EQ(update.right, kMeterW);
  EXPECT_EQ(update.bottom, kMeterH);
  // The figures are drawn and placed in that font, not in the default one.
  Parent().programColours = true;
  wt::RunUntilIdle();
  const Mask inFont = Figures("50%", font);
  ASSERT_NE(inFont.ink, Figures("50%").ink) << "the two fonts must differ for this test";
  ExpectMeter(meter, inFont, 60, kBlue, kWhite);
}

TEST_F(MeterTest, FiguresTallerThanTheControlAreNotShown) {
  // The offset (H - h) / 2 is unsigned: with a 13-pixel font in 8 pixels it lands far
  // below the client area, so only the bar and the empty part show.
  Parent().programColours = true;
  HWND meter = Child("Meter", 113, WS_VISIBLE, 20, 30, kMeterW, 8);
  wt::RunUntilIdle();
  HDC dc = GetDC(meter);
  ASSERT_GT(HIWORD(GetTextExtent(dc, "X", 1)), 8);
  ReleaseDC(meter, dc);
  int wrong = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < kMeterW; ++x)
      wrong += wt::ClientPixel(meter, x, y) != (x < 60 ? kBlue : kWhite);
  EXPECT_EQ(wrong, 0);
}

TEST_F(MeterTest, DisabledLooksTheSame) {
  Parent().programColours = true;
  HWND meter = MakeMeter();
  const Mask figures = Figures("50%");
  EnableWindow(meter, FALSE);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(meter, &update, FALSE)) << "WM_ENABLE repaints";
  wt::RunUntilIdle();
  ExpectMeter(meter, figures, 60, kBlue, kWhite);
}

TEST_F(MeterTest, MouseReachesTheWindowBeneath) {
  HWND meter = MakeMeter();
  wt::ClickClient(meter, 5, 5);
  wt::RunUntilIdle();
  ASSERT_EQ(Parent().leftClicks.size(), 1u);
  EXPECT_EQ(Parent().leftClicks[0].x, 25);
  EXPECT_EQ(Parent().leftClicks[0].y, 35);
  EXPECT_EQ(SendMessage(meter, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(MeterTest, GlobalClassServesEveryInstanceAndPaintsItsWholeArea) {
  WNDCLASS wc;
  ASSERT_TRUE(GetClassInfo(7, "mEtEr", &wc)) << "global, found without regard to case";
  EXPECT_EQ(wc.style, CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW);
  EXPECT_EQ(wc.cbWndExtra, 6);
  EXPECT_EQ(wc.hbrBackground, 0) << "the control paints every pixel itself";
  EXPECT_EQ(RegisterMeterClass(kInstance), 0) << "a second registration fails";
}

}  // namespace
}  // namespace progctl_test
