// Buttons: pressing and releasing with the mouse and Space, checks and radio groups,
// double clicks, dialog codes and styles.
#include "tests/platform/user/controls/control_fixture.h"

namespace control_test {
namespace {

using namespace w16::testing;

class ControlButton : public ControlTest {};

// Follows one held press out of the button and back, then lets go outside. The pushed state
// follows the pointer while the button is held, but only the place of release decides whether
// BN_CLICKED is sent.
TEST_F(ControlButton, ClicksOnlyWhenReleasedInside) {
  HWND b = Make("button", "&Go", BS_PUSHBUTTON, 10, 10, 10, 80, 24);
  RunUntilIdle();
  POINT in = Center(b);
  input::MouseMove(in.x, in.y);
  input::MouseButton(in.x, in.y, input::kLeft, true);
  RunUntilIdle();
  EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(GetFocus(), b);
  // Leaving while held lets it up; coming back presses it again.
  POINT out = OnScreen(b, 200, 12);
  // The button is 80 wide, so x = 200 lies beyond its right edge while y = 12 is still within its
  // height of 24.
  input::MouseMove(out.x, out.y);
  RunUntilIdle();
  EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  input::MouseMove(in.x, in.y);
  RunUntilIdle();
  EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  input::MouseMove(out.x, out.y);
  input::MouseButton(out.x, out.y, input::kLeft, false);
  RunUntilIdle();
  EXPECT_EQ(Log().Count(10, BN_CLICKED), 0);
  // The capture taken for the press must be given up even when no click results, or later mouse
  // input would keep going to this button.
  EXPECT_EQ(GetCapture(), 0);

  // Enough time passes that the next press does not pair with the earlier one as a double click.
  AdvanceClock(1000);
  Click(in);
  RunUntilIdle();
  EXPECT_EQ(Log().Count(10, BN_CLICKED), 1);
  EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
}

TEST_F(ControlButton, SpaceClicksOnRelease) {
  HWND b = Make("button", "OK", BS_DEFPUSHBUTTON, 1, 10, 10, 80, 24);
  SetFocus(b);
  RunUntilIdle();
  input::Key(VK_SPACE, true, 0);
  RunUntilIdle();
  EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(Log().Count(1, BN_CLICKED), 0);
  input::Key(VK_SPACE, false, 0);
  RunUntilIdle();
  EXPECT_EQ(Log().Count(1, BN_CLICKED), 1);
  EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);

  // Focus lost while Space is held: released without a click.
  HWND other = Make("button", "Other", BS_PUSHBUTTON, 2, 10, 40, 80, 24);
  input::Key(VK_SPACE, true, 0);
  RunUntilIdle();
  SetFocus(other);
  // The focus has already moved, so this release does not go to the button that was pressed; b has
  // to drop its pushed state on losing the focus.
  input::Key(VK_SPACE, false, 0);
  RunUntilIdle();
  // The one click counted is from the first press and release of Space.
  EXPECT_EQ(Log().Count(1, BN_CLICKED), 1);
  EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
}

// Clicks three boxes three times each. The automatic box goes 1, 0, 1 and the three-state box 1,
// 2, 0, while the plain box stays at 0 until BM_SETCHECK changes it.
TEST_F(ControlButton, CheckBoxesTickOnlyWhenAutomatic) {
  HWND autoBox = Make("button", "Auto", BS_AUTOCHECKBOX, 20, 10, 10, 120, 20);
  HWND plain = Make("button", "Plain", BS_CHECKBOX, 21, 10, 40, 120, 20);
  HWND three = Make("button", "Three", BS_AUTO3STATE, 22, 10, 70, 120, 20);
  RunUntilIdle();
  for (int i = 0; i < 3; ++i) {
    // Keeps each round's clicks from joining the last round's as double clicks.
    AdvanceClock(1000);
    Click(Center(autoBox));
    Click(OnScreen(plain, 5, 10));
    Click(OnScreen(three, 5, 10));
    RunUntilIdle();
    EXPECT_EQ(SendMessage(autoBox, BM_GETCHECK, 0, 0), (i + 1) % 2) << i;
    EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), 0) << i;
    EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), (i + 1) % 3) << i;
  }
  EXPECT_EQ(Log().Count(20, BN_CLICKED), 3);
  EXPECT_EQ(Log().Count(21, BN_CLICKED), 3);  // the owner decides for a plain box
  SendMessage(plain, BM_SETCHECK, 1, 0);
  EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), 1);
  // BM_GETSTATE also carries bits such as BST_PUSHED; the mask keeps the two that hold the check
  // state.
  EXPECT_EQ(SendMessage(plain, BM_GETSTATE, 0, 0) & 3, BST_CHECKED);
}

// A group runs from a button with WS_GROUP up to the next one that has it, in order of creation.
// So r1, r2 and r3 form one group and the fourth button starts another, whose check must survive
// every click in the first.
TEST_F(ControlButton, AutomaticRadioButtonsKeepOneOfTheirGroupChecked) {
  HWND r1 = Make("button", "One", BS_AUTORADIOBUTTON | WS_GROUP, 31, 10, 10, 120, 20);
  HWND r2 = Make("button", "Two", BS_AUTORADIOBUTTON, 32, 10, 35, 120, 20);
  HWND r3 = Make("button", "Three", BS_AUTORADIOBUTTON, 33, 10, 60, 120, 20);
  HWND other = Make("button", "Other group", BS_AUTORADIOBUTTON | WS_GROUP, 34, 10, 85, 120, 20);
  // BM_SETCHECK gives both groups a checked button to begin with, so the click on r2 has one to
  // clear and one to leave alone.
  SendMessage(r1, BM_SETCHECK, 1, 0);
  SendMessage(other, BM_SETCHECK, 1, 0);
  RunUntilIdle();
  Click(Center(r2));
  RunUntilIdle();
  EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(r3, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), 1);
  AdvanceClock(1000);
  Click(Center(r3));
  RunUntilIdle();
  EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(r3, BM_GETCHECK, 0, 0), 1);
  // r2 reports its own click and nothing more: losing its check to r3 sends the parent no notice.
  EXPECT_EQ(Log().Codes(32), (std::vector<WORD>{BN_CLICKED}));
}

// The same two quick clicks give different notices. The radio button sends BN_CLICKED and then
// BN_DOUBLECLICKED, while the push button treats the second press as another ordinary click.
TEST_F(ControlButton, DoubleClickIsReportedByRadioButtonsOnly) {
  HWND radio =
      Make("button", "z = sin( x + y )", BS_AUTORADIOBUTTON | WS_GROUP, 203, 10, 10, 200, 20);
  HWND push = Make("button", "Push", BS_PUSHBUTTON, 5, 10, 40, 80, 24);
  RunUntilIdle();
  DoubleClick(Center(radio));
  RunUntilIdle();
  EXPECT_EQ(Log().Codes(203), (std::vector<WORD>{BN_CLICKED, BN_DOUBLECLICKED}));
  EXPECT_EQ(SendMessage(radio, BM_GETCHECK, 0, 0), 1);
  AdvanceClock(1000);
  DoubleClick(Center(push));
  RunUntilIdle();
  EXPECT_EQ(Log().Codes(5), (std::vector<WORD>{BN_CLICKED, BN_CLICKED}));
}

// The codes are compared whole, so an extra bit fails as surely as a missing one. The group box
// answers as a static, without DLGC_BUTTON.
TEST_F(ControlButton, AnswersTheDialogCodeOfItsStyle) {
  struct Case {
    DWORD style;
    LRESULT code;
  } cases[] = {
      {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
      {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {BS_AUTOCHECKBOX, DLGC_BUTTON},
      {BS_CHECKBOX, DLGC_BUTTON},
      {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_GROUPBOX, DLGC_STATIC},
  };
  for (const Case& c : cases) {
    HWND b = Make("button", "x", c.style, 1, 0, 0, 50, 20);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code) << c.style;
    // Each button goes before the next is made, as they all use the same id and place.
    DestroyWindow(b);
  }
}

// Reads pixels along the left edge, at y = 12, halfway down the 24-pixel button. The frame takes
// column 0 at first and columns 0 and 1 once the button is the default, which moves the highlight
// from column 1 to column 2.
TEST_F(ControlButton, SetStyleMakesTheDefaultFrame) {
  HWND b = Make("button", "OK", BS_PUSHBUTTON, 1, 10, 10, 80, 24);
  RunUntilIdle();
  COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // The corner pixel is left out of the rounded frame; inside it the bevel begins.
  EXPECT_NE(ClientPixel(b, 0, 0), frame);
  EXPECT_EQ(ClientPixel(b, 1, 0), frame);
  EXPECT_EQ(ClientPixel(b, 0, 12), frame);
  EXPECT_EQ(ClientPixel(b, 1, 12), light);
  // TRUE in the last argument asks for a redraw; the pixel checks below depend on it.
  SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  RunUntilIdle();
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  // The default button's frame is two pixels thick.
  EXPECT_EQ(ClientPixel(b, 1, 12), frame);
  EXPECT_EQ(ClientPixel(b, 2, 12), light);
}

// A new label shows at once: after WM_SETTEXT the button looks exactly like one made with
// that label, for every kind of button.
TEST_F(ControlButton, SetTextRepaintsTheLabel) {
  constexpr int kWidth = 120, kHeight = 40;
  // Compares the full client area of both windows and stops at the first difference, so both must
  // be kWidth by kHeight.
  auto same_pixels = [](HWND a, HWND b) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (ClientPixel(a, x, y) != ClientPixel(b, x, y)) return false;
      }
    }
    return true;
  };
  for (DWORD style : {BS_PUSHBUTTON, BS_AUTOCHECKBOX, BS_RADIOBUTTON, BS_GROUPBOX}) {
    SCOPED_TRACE(style);
    HWND changed = Make("button", "Rows", style, 1, 10, 10, kWidth, kHeight);
    // At y = 100 it lies clear of the first button, which ends at y = 50, so neither paints over
    // the other.
    HWND fresh = Make("button", "Columns", style, 2, 10, 100, kWidth, kHeight);
    RunUntilIdle();
    // If the two looked alike already, the comparison after SetWindowText would prove nothing.
    ASSERT_FALSE(same_pixels(changed, fresh));  // the labels differ on the screen
    SetWindowText(changed, "Columns");
    RunUntilIdle();
    EXPECT_TRUE(same_pixels(changed, fresh));
    DestroyWindow(changed);
    DestroyWindow(fresh);
  }
}

// The label is empty so that no text can cover the sampled pixels. Columns 1 and 77 lie just
// inside the left and right edges of the 80-pixel button. Pressing turns the left one from
// highlight to shadow and the right one from shadow to plain face.
TEST_F(ControlButton, PressedFaceShowsTheShadowAtTopLeft) {
  HWND b = Make("button", "", BS_PUSHBUTTON, 1, 10, 10, 80, 24);
  RunUntilIdle();
  EXPECT_EQ(ClientPixel(b, 1, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(ClientPixel(b, 78 - 1, 5), GetSysColor(COLOR_BTNSHADOW));
  // Sets the pushed look directly, with no mouse input, capture or click involved.
  SendMessage(b, BM_SETSTATE, TRUE, 0);
  RunUntilIdle();
  EXPECT_EQ(ClientPixel(b, 1, 5), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(ClientPixel(b, 78 - 1, 5), GetSysColor(COLOR_BTNFACE));
}

}  // namespace
}  // namespace control_test

namespace control_test {
namespace {

using namespace w16::testing;

// A group box made before the buttons it frames lies above them; clicks pass through it.
TEST_F(ControlButton, ClicksPassThroughAGroupBoxToTheButtonsInside) {
  // The box covers 5 to 205 across and 5 to 105 down in the parent, so the radio button's centre
  // at (90, 40) is well inside it.
  Make("button", "Function", BS_GROUPBOX, 100, 5, 5, 200, 100);
  HWND radio =
      Make("button", "z = sin( x + y )", BS_AUTORADIOBUTTON | WS_GROUP, 201, 15, 30, 150, 20);
  RunUntilIdle();
  Click(Center(radio));
  RunUntilIdle();
  EXPECT_EQ(SendMessage(radio, BM_GETCHECK, 0, 0), 1);
  // The click must arrive once, at the radio button itself.
  EXPECT_EQ(Log().Count(201, BN_CLICKED), 1);
}

}  // namespace
}  // namespace control_test
