// Statics, and what every control does with WM_CTLCOLOR and when disabled.
#include "tests/platform/user/controls/control_fixture.h"

namespace control_test {
namespace {

using namespace w16::testing;

class ControlStatic : public ControlTest {};

// A static text must stay out of both keyboard and mouse input. The label covers part of the
// parent, so a click at its centre reaches the parent only if the static declines the hit, and the
// parent then takes the focus.
TEST_F(ControlStatic, IsStaticForTheDialogManagerAndTransparentToTheMouse) {
  HWND label = Make("static", "File &Name:", SS_LEFT, 1090, 10, 10, 100, 14);
  EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  RunUntilIdle();
  Click(Center(label));
  RunUntilIdle();
  EXPECT_EQ(GetFocus(), parent());  // the click went to the window under the label
}

// A control of another class hands WM_GETDLGCODE to the system static procedure, as a
// replacement static control does; the procedure must answer without its own record.
TEST_F(ControlStatic, ProcedureAnswersForAWindowOfAnotherClass) {
  WNDCLASS info;
  // Taking the procedure from the class record lets the test call it directly on a window that
  // never went through the static class's own creation.
  ASSERT_TRUE(GetClassInfo(0, "STATIC", &info));
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  // Six extra bytes make three words at offsets 0, 2 and 4. The test marks the last one, at offset
  // 4, so that any use of these bytes as static control data shows up.
  wc.cbWndExtra = 6;
  wc.hInstance = kInstance;
  wc.lpszClassName = "OtherStatic";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND other = Make("OtherStatic", "x", 0, 5, 10, 40, 50, 10);
  SetWindowWord(other, 4, 0x1234);
  EXPECT_EQ(CallWindowProc(info.lpfnWndProc, other, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  // WM_SETFONT makes a real static store something. Here the bytes belong to another class, so the
  // mark 0x1234 must survive the call.
  CallWindowProc(info.lpfnWndProc, other, WM_SETFONT, 0, 0);
  EXPECT_EQ(GetWindowWord(other, 4), 0x1234);
}

TEST_F(ControlStatic, AlignsTextAndRepaintsOnSetText) {
  struct Case {
    DWORD style;
    // Each flag says whether text colour appears in the outer 40 pixels on that side of a
    // 200-pixel control. Centred text must leave both strips empty, so it has to fit between x =
    // 40 and x = 160.
    bool inkLeft, inkRight;
  } cases[] = {{SS_LEFT, true, false}, {SS_RIGHT, false, true}, {SS_CENTER, false, false}};
  COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  for (const Case& c : cases) {
    HWND s = Make("static", "Rows:", c.style, 1, 10, 10, 200, 16);
    RunUntilIdle();
    EXPECT_EQ(AnyPixel(s, RECT{0, 0, 40, 16}, ink), c.inkLeft) << c.style;
    EXPECT_EQ(AnyPixel(s, RECT{160, 0, 200, 16}, ink), c.inkRight) << c.style;
    // The centred case expects no ink in either strip, so without this check it would pass even if
    // nothing were drawn.
    EXPECT_TRUE(AnyPixel(s, ink));
    // Setting the text must also erase the old glyphs. Nothing here invalidates the window, so the
    // control has to do that itself.
    SetWindowText(s, "");
    RunUntilIdle();
    EXPECT_FALSE(AnyPixel(s, ink)) << c.style;
    DestroyWindow(s);
  }
}

TEST_F(ControlStatic, RectanglesAndFramesUseTheirColours) {
  HWND black = Make("static", "", SS_BLACKRECT, 1, 10, 10, 20, 20);
  HWND frame = Make("static", "", SS_BLACKFRAME, 2, 40, 10, 20, 20);
  HWND white = Make("static", "", SS_WHITEFRAME, 3, 70, 10, 20, 20);
  RunUntilIdle();
  COLORREF k = GetSysColor(COLOR_WINDOWFRAME);
  EXPECT_EQ(ClientPixel(black, 10, 10), k);
  // A 20 by 20 control covers pixels 0 to 19, so x = 0 is its left edge and (19, 19) its last
  // corner, while (10, 10) lies inside the frame.
  EXPECT_EQ(ClientPixel(frame, 0, 10), k);
  EXPECT_EQ(ClientPixel(frame, 19, 19), k);
  EXPECT_EQ(ClientPixel(frame, 10, 10), GetSysColor(COLOR_BTNFACE));  // the parent shows
  EXPECT_EQ(ClientPixel(white, 0, 0), GetSysColor(COLOR_WINDOW));
}

TEST_F(ControlStatic, IconStaticTakesTheIconsSize) {
  // The source pixels hold red in bits 16 to 23, while a COLORREF holds it in the low byte. The
  // colour check at (8, 8) therefore also covers the conversion between the two.
  std::vector<std::uint32_t> px(16 * 16, 0xFFFF0000u);
  IconImage img{16, 16, px.data()};
  ASSERT_NE(RegisterIconResource("RedSquare", img), 0);
  // The window text names the icon resource, matched without regard to case. The requested 50 by
  // 50 size gives way to the icon's 16 by 16.
  HWND s = Make("static", "redsquare", SS_ICON, 1, 10, 10, 50, 50);
  RunUntilIdle();
  RECT rc;
  GetClientRect(s, &rc);
  EXPECT_EQ(rc.right, 16);
  EXPECT_EQ(rc.bottom, 16);
  EXPECT_EQ(ClientPixel(s, 8, 8), RGB(255, 0, 0));
  EXPECT_NE(SendMessage(s, STM_GETICON, 0, 0), 0);
}

// ---- Colours ---------------------------------------------------------------------------

class ControlColour : public ControlTest {};

// Every control asks its parent with its own type, and paints with what it gets.
TEST_F(ControlColour, EachControlAsksWithItsTypeAndUsesTheAnswer) {
  UseParentColors();
  struct Case {
    const char* cls;
    DWORD style;
    WORD type;
    POINT background;  // a client point that shows the brush
  } cases[] = {
      {"button", BS_AUTOCHECKBOX, CTLCOLOR_BTN, {100, 3}},
      {"button", BS_AUTORADIOBUTTON, CTLCOLOR_BTN, {100, 3}},
      {"button", BS_PUSHBUTTON, CTLCOLOR_BTN, {0, 0}},  // the corner outside the frame
      {"static", SS_LEFT, CTLCOLOR_STATIC, {100, 10}},
      {"edit", WS_BORDER, CTLCOLOR_EDIT, {100, 10}},
      {"listbox", WS_BORDER | LBS_NOINTEGRALHEIGHT, CTLCOLOR_LISTBOX, {100, 10}},
      {"scrollbar", SBS_VERT, CTLCOLOR_SCROLLBAR, {5, 45}},
      {"combobox", CBS_DROPDOWNLIST | WS_BORDER, CTLCOLOR_EDIT, {100, 8}},
  };
  for (const Case& c : cases) {
    // Cleared before the control exists, so that questions asked during its creation and first
    // painting count, and those of the previous case do not.
    Log().colorAsks.clear();
    HWND w = Make(c.cls, "Text", c.style, 1, 10, 10, c.type == CTLCOLOR_SCROLLBAR ? 17 : 150, 100);
    RunUntilIdle();
    bool asked = false;
    // One matching question is enough. A control may ask more than once, or for its parts with
    // other types, and that does not fail the case.
    for (auto& [control, type] : Log().colorAsks)
      if (control == w && type == c.type) asked = true;
    EXPECT_TRUE(asked) << c.cls << " " << c.style;
    // Asking alone does not show that the answer was used, so a point free of text and frame must
    // have the parent's brush colour.
    EXPECT_EQ(ClientPixel(w, c.background.x, c.background.y), kParentBrushColor)
        << c.cls << " " << c.style;
    DestroyWindow(w);
  }
}

// Text takes the colour the parent set; disabled controls draw it grey instead.
TEST_F(ControlColour, TextInTheParentsColourAndGreyWhenDisabled) {
  UseParentColors();
  struct Case {
    const char* cls;
    DWORD style;
  } cases[] = {
      {"button", BS_AUTOCHECKBOX}, {"button", BS_PUSHBUTTON}, {"static", SS_LEFT},
      {"edit", WS_BORDER},         {"button", BS_GROUPBOX},
  };
  COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
  for (const Case& c : cases) {
    HWND w = Make(c.cls, "Mmm Www", c.style, 1, 10, 10, 150, 24);
    RunUntilIdle();
    EXPECT_TRUE(AnyPixel(w, kParentTextColor)) << c.cls << " " << c.style;
    // (A push button's shadow is the same grey as greyed text.)
    if (c.style != BS_PUSHBUTTON) {
      EXPECT_FALSE(AnyPixel(w, grey)) << c.cls << " " << c.style;
    }
    // The test never invalidates the control, so disabling it must cause the repaint. Text left
    // over from the enabled state would fail the next check.
    EnableWindow(w, FALSE);
    RunUntilIdle();
    EXPECT_FALSE(AnyPixel(w, kParentTextColor)) << c.cls << " " << c.style;
    EXPECT_TRUE(AnyPixel(w, grey)) << c.cls << " " << c.style;
    DestroyWindow(w);
  }
}

TEST_F(ControlColour, ListItemsUseTheParentsTextColour) {
  UseParentColors();
  HWND l = Make("listbox", "", WS_BORDER, 1, 10, 10, 150, 60);
  SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Www"));
  RunUntilIdle();
  EXPECT_TRUE(AnyPixel(l, kParentTextColor));
  EnableWindow(l, FALSE);
  RunUntilIdle();
  EXPECT_FALSE(AnyPixel(l, kParentTextColor));
  EXPECT_TRUE(AnyPixel(l, GetSysColor(COLOR_GRAYTEXT)));
}

}  // namespace
}  // namespace control_test

namespace control_test {
namespace {

using namespace w16::testing;

class ControlScrollBar : public ControlTest {};

TEST_F(ControlScrollBar, ReportsArrowsPagesAndThumbToItsParent) {
  HWND bar = Make("scrollbar", "", SBS_HORZ, 9, 10, 10, 170, 17);
  SendMessage(bar, SBM_SETRANGE, 0, MAKELPARAM(0, 10));
  // The return value is the previous position, 0. The requested 40 lies above the maximum and is
  // cut to 10.
  EXPECT_EQ(SendMessage(bar, SBM_SETPOS, 40, TRUE), 0);
  EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), 10);  // kept in the range
  // Back at position 0 the thumb sits beside the left arrow, which leaves x = 120 on the track to
  // its right.
  SendMessage(bar, SBM_SETPOS, 0, TRUE);
  RunUntilIdle();
  Click(OnScreen(bar, 3, 8));  // left arrow
  AdvanceClock(1000);
  Click(OnScreen(bar, 170 - 3, 8));  // right arrow
  AdvanceClock(1000);
  Click(OnScreen(bar, 120, 8));  // the track right of the thumb
  RunUntilIdle();
  std::vector<WPARAM> codes;
  for (const auto& s : Log().scrolls) {
    EXPECT_EQ(s.message, WM_HSCROLL);
    EXPECT_EQ(s.bar, bar);
    codes.push_back(s.code);
  }
  EXPECT_EQ(codes, (std::vector<WPARAM>{SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL,
                                        SB_PAGEDOWN, SB_ENDSCROLL}));
  // Dragging the thumb to the far end tracks up to the maximum.
  Log().scrolls.clear();
  AdvanceClock(1000);
  // The press at x = 25 needs the thumb to be still at position 0, although a line down and a page
  // down were reported. The bar only reports those, and its owner decides whether to move it. The
  // target x = 165 is already over the right arrow, past the end of the track, so the position
  // stops at 10.
  POINT thumb = OnScreen(bar, 17 + 8, 8), end = OnScreen(bar, 165, 8);
  input::MouseMove(thumb.x, thumb.y);
  input::MouseButton(thumb.x, thumb.y, input::kLeft, true);
  input::MouseMove(end.x, end.y);
  input::MouseButton(end.x, end.y, input::kLeft, false);
  RunUntilIdle();
  // The size is asserted because the entries are indexed below, where a shorter log would be read
  // out of bounds.
  ASSERT_EQ(Log().scrolls.size(), 3u);
  EXPECT_EQ(Log().scrolls[0].code, SB_THUMBTRACK);
  EXPECT_EQ(Log().scrolls[0].pos, 10);
  EXPECT_EQ(Log().scrolls[1].code, SB_THUMBPOSITION);
  EXPECT_EQ(Log().scrolls[1].pos, 10);
  EXPECT_EQ(SendMessage(bar, SBM_GETRANGE, 0, 0), MAKELRESULT(0, 10));
}

}  // namespace
}  // namespace control_test
