// DialogCtlColor: the colours, mode and brush for every control type, the check box 112
// rule, and the types it leaves alone.
#include "dialogs/dialog_colour.h"

#include "tests/controls/controls_fixture.h"

namespace progctl_test {
namespace {

namespace wt = w16::testing;

// Colours no entry of the table sets, so "unchanged" can be seen.
constexpr COLORREF kOldText = RGB(1, 2, 3);
constexpr COLORREF kOldBack = RGB(4, 5, 6);

// Which window is passed as the control; kNone passes 0, as there is no control to look up.
enum Control { kNone, kCheckBox112, kOtherButton };
enum Colour { kWindowText, kWindow, kBtnFace, kPureBlue, kPureWhite, kUnchanged };

// One row of the expected table: the question asked, by type and control, and the colours,
// background mode and stock brush that must result. Mode 0 is free to mean "unchanged" because
// TRANSPARENT and OPAQUE are 1 and 2.
struct ColourCase {
  WORD type;
  Control control;
  Colour text;
  Colour back;
  int mode;  // 0: unchanged
  int brush;
};

// Turns a table entry into a colour at the moment of comparison, so the overrides in force are the
// ones read. `text` matters only for kUnchanged, which has one old colour for text and another for
// the background.
COLORREF Resolve(Colour c, bool text) {
  switch (c) {
    case kWindowText:
      return GetSysColor(COLOR_WINDOWTEXT);
    case kWindow:
      return GetSysColor(COLOR_WINDOW);
    case kBtnFace:
      return GetSysColor(COLOR_BTNFACE);
    case kPureBlue:
      return RGB(0, 0, 255);
    case kPureWhite:
      return RGB(255, 255, 255);
    case kUnchanged:
      return text ? kOldText : kOldBack;
  }
  return 0;
}

class DialogColourTest : public ControlsTest {
 protected:
  // The base SetUp must run first, because Child needs the parent window it creates.
  void SetUp() override {
    ControlsTest::SetUp();
    check = Child("button", 112, BS_AUTOCHECKBOX | WS_VISIBLE, 10, 10, 16, 16);
    other = Child("button", 7, BS_PUSHBUTTON | WS_VISIBLE, 40, 10, 60, 20, "OK");
  }
  HWND check = 0, other = 0;
};

TEST_F(DialogColourTest, EveryControlTypeGetsItsColoursAndBrush) {
  // The three system colours are made distinct from each other and from the defaults,
  // so a mixed-up entry shows.
  const SysColorOverride text(COLOR_WINDOWTEXT, RGB(10, 20, 30));
  const SysColorOverride window(COLOR_WINDOW, RGB(250, 250, 240));
  const SysColorOverride face(COLOR_BTNFACE, RGB(200, 190, 180));
  // The check box rule holds for CTLCOLOR_BTN alone: there control 112 gets the window colour and
  // a white brush, other buttons the face colour and light grey. The edit row with the same check
  // box expects what a plain edit gets. The last three types are unknown: they leave the device
  // context as it was, but still answer the light grey brush.
  const ColourCase cases[] = {
      {CTLCOLOR_MSGBOX, kNone, kWindowText, kBtnFace, OPAQUE, LTGRAY_BRUSH},
      {CTLCOLOR_EDIT, kNone, kWindowText, kWindow, OPAQUE, WHITE_BRUSH},
      {CTLCOLOR_LISTBOX, kNone, kWindowText, kWindow, OPAQUE, WHITE_BRUSH},
      {CTLCOLOR_BTN, kCheckBox112, kWindowText, kWindow, OPAQUE, WHITE_BRUSH},
      {CTLCOLOR_BTN, kOtherButton, kWindowText, kBtnFace, OPAQUE, LTGRAY_BRUSH},
      {CTLCOLOR_BTN, kNone, kWindowText, kBtnFace, OPAQUE, LTGRAY_BRUSH},
      {CTLCOLOR_DLG, kNone, kWindowText, kBtnFace, OPAQUE, LTGRAY_BRUSH},
      {CTLCOLOR_SCROLLBAR, kNone, kWindowText, kBtnFace, OPAQUE, LTGRAY_BRUSH},
      {CTLCOLOR_STATIC, kNone, kWindowText, kBtnFace, OPAQUE, LTGRAY_BRUSH},
      {CTLCOLOR_METER, kNone, kPureBlue, kPureWhite, TRANSPARENT, LTGRAY_BRUSH},
      {CTLCOLOR_EDIT, kCheckBox112, kWindowText, kWindow, OPAQUE, WHITE_BRUSH},
      {7, kNone, kUnchanged, kUnchanged, 0, LTGRAY_BRUSH},
      {99, kCheckBox112, kUnchanged, kUnchanged, 0, LTGRAY_BRUSH},
      {101, kNone, kUnchanged, kUnchanged, 0, LTGRAY_BRUSH},
  };
  HDC dc = GetDC(parent);
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << ", control " << c.control);
    // One device context serves all rows, so its colours and mode are put back before each call;
    // otherwise a row could pass on what the one before it had set.
    SetTextColor(dc, kOldText);
    SetBkColor(dc, kOldBack);
    // The opposite of what the entry sets, so setting it shows.
    const int oldMode = c.mode == OPAQUE ? TRANSPARENT : OPAQUE;
    // A row expecting OPAQUE starts from TRANSPARENT. The Meter's row starts from OPAQUE, and so
    // do the rows with mode 0, which must still read OPAQUE afterwards.
    SetBkMode(dc, oldMode);
    const HWND control = c.control == kCheckBox112 ? check : c.control == kOtherButton ? other : 0;
    const LRESULT result = DialogCtlColor(parent, dc, control, c.type);
    // The whole result is compared, so stray bits above the brush handle would fail too.
    EXPECT_EQ(result, static_cast<LRESULT>(GetStockObject(c.brush))) << "brush, high word 0";
    EXPECT_EQ(GetTextColor(dc), Resolve(c.text, true));
    EXPECT_EQ(GetBkColor(dc), Resolve(c.back, false));
    EXPECT_EQ(GetBkMode(dc), c.mode ? c.mode : oldMode);
  }
  ReleaseDC(parent, dc);
}

TEST_F(DialogColourTest, SystemColoursAreReadAtEveryCall) {
  HDC dc = GetDC(parent);
  DialogCtlColor(parent, dc, 0, CTLCOLOR_DLG);
  EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
  // Changed between two otherwise equal calls: a colour or brush remembered from the first would
  // give the old face colour in the second. The old value returns when the test ends.
  const SysColorOverride face(COLOR_BTNFACE, RGB(90, 80, 70));
  DialogCtlColor(parent, dc, 0, CTLCOLOR_DLG);
  EXPECT_EQ(GetBkColor(dc), RGB(90, 80, 70));
  ReleaseDC(parent, dc);
}

}  // namespace
}  // namespace progctl_test
