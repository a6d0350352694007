// Making dialogs from templates: order of creation, the font, dialog units, the first
// focus, showing, colours and failures.
#include "tests/platform/user/dialogs/dialog_fixture.h"

namespace dialog_test {
namespace {

using w16::testing::ClientPixel;
using w16::testing::PressKey;
using w16::testing::SetScript;

using DialogCreate = DialogTest;

// a * b / c rounded half up, for the positive values of the templates.
int Scale(int a, int b, int c) {
  return (a * b + c / 2) / c;
}

TEST_F(DialogCreate, ControlsComeInTemplateOrderWithTheFontBeforeShowingAndInitDialogLast) {
  bool hiddenAtInit = false;
  int childrenAtInit = 0;
  Rec().onInit = [&](HWND d) {
    hiddenAtInit = !IsWindowVisible(d);
    for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++childrenAtInit;
  };
  HWND d = CreateDialogParam(0, "PROBES", 0, TestDialogProc, 1234);
  ASSERT_NE(d, 0);
  const std::vector<std::string> expected = {
      "dialog WM_SETFONT",        "probe 1 WM_CREATE",  "probe 1 WM_SETFONT",
      "probe 1 WM_SHOWWINDOW on", "probe 2 WM_CREATE",  "probe 2 WM_SETFONT",
      "probe 3 WM_CREATE",        "probe 3 WM_SETFONT", "probe 3 WM_SHOWWINDOW on",
      "dialog WM_INITDIALOG",
  };
  EXPECT_EQ(Rec().events, expected);
  EXPECT_TRUE(hiddenAtInit);
  EXPECT_EQ(childrenAtInit, 3);
  EXPECT_EQ(Rec().initParam, 1234);
  EXPECT_EQ(Rec().initFocus, GetDlgItem(d, 1));  // the first visible tab stop
  // Z order (and so tab order) is template order; the hidden control stays hidden.
  HWND first = GetWindow(d, GW_CHILD);
  EXPECT_EQ(GetDlgCtrlID(first), 1);
  EXPECT_EQ(GetDlgCtrlID(GetWindow(first, GW_HWNDNEXT)), 2);
  EXPECT_FALSE(GetWindowLong(GetDlgItem(d, 2), GWL_STYLE) & WS_VISIBLE);
  // Without WS_VISIBLE in the template a modeless dialog stays hidden.
  EXPECT_FALSE(IsWindowVisible(d));
  DestroyWindow(d);
}

TEST_F(DialogCreate, DialogUnitsComeFromTheTemplateFontsAverageWidthAndHeight) {
  HWND owner = MakeMainWindow();
  HWND d = CreateDialog(0, "Probes", owner, TestDialogProc);
  ASSERT_NE(d, 0);
  auto font = static_cast<HFONT>(SendMessage(d, WM_GETFONT, 0, 0));
  ASSERT_NE(font, 0);
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  // The 8-point dialog font at 96 dots per inch.
  EXPECT_EQ(tm.tmHeight, 13);
  const int bx = tm.tmAveCharWidth, by = tm.tmHeight;

  RECT client;
  GetClientRect(d, &client);
  EXPECT_EQ(client.right, Scale(100, bx, 4));
  EXPECT_EQ(client.bottom, Scale(60, by, 8));
  // The position counts from the owner's client area.
  POINT dialogOrigin{0, 0}, ownerOrigin{0, 0};
  ClientToScreen(d, &dialogOrigin);
  ClientToScreen(owner, &ownerOrigin);
  EXPECT_EQ(dialogOrigin.x - ownerOrigin.x, Scale(8, bx, 4));
  EXPECT_EQ(dialogOrigin.y - ownerOrigin.y, Scale(8, by, 8));

  RECT probe;
  GetWindowRect(GetDlgItem(d, 3), &probe);
  POINT topLeft{probe.left, probe.top};
  ScreenToClient(d, &topLeft);
  RECT units{50, 4, 50 + 44, 4 + 30};
  MapDialogRect(d, &units);
  EXPECT_EQ(topLeft.x, units.left);
  EXPECT_EQ(topLeft.y, units.top);
  EXPECT_EQ(probe.right - probe.left, Scale(44, bx, 4));
  EXPECT_EQ(probe.bottom - probe.top, Scale(30, by, 8));
  DestroyWindow(d);
}

TEST_F(DialogCreate, FocusGoesWhereWmInitDialogsAnswerSays) {
  struct Case {
    BOOL answer;
    int setByProcedure;  // the control the procedure focuses itself, 0 for none
    int expected;
  } cases[] = {{TRUE, 0, 1}, {TRUE, 3, 1}, {FALSE, 3, 3}};
  for (const Case& c : cases) {
    SetUp();
    Rec().initResult = c.answer;
    if (c.setByProcedure) Rec().onInit = [&](HWND d) { SetFocus(GetDlgItem(d, c.setByProcedure)); };
    int seen = -1;
    SetScript([&] {
      seen = FocusId();
      PressKey(VK_ESCAPE);
      return true;
    });
    EXPECT_EQ(DialogBox(0, "Probes", 0, TestDialogProc), IDCANCEL);
    EXPECT_EQ(seen, c.expected) << "answer " << c.answer;
  }
}

TEST_F(DialogCreate, AModelessDialogWithWsVisibleShowsPaintedAtOnce) {
  struct Case {
    HBRUSH answer;  // the procedure's brush for its own surface, 0 for the default
    COLORREF pixel;
  } cases[] = {
      {static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)), RGB(192, 192, 192)},
      {0, GetSysColor(COLOR_WINDOW)},
  };
  for (const Case& c : cases) {
    SetUp();
    Rec().dialogBrush = c.answer;
    HWND d = CreateDialog(0, "modeless", 0, TestDialogProc);
    ASSERT_NE(d, 0);
    EXPECT_TRUE(IsWindowVisible(d));
    // No message was dispatched, yet the surface is erased with the dialog's brush.
    RECT r;
    GetClientRect(d, &r);
    EXPECT_EQ(ClientPixel(d, r.right - 2, r.bottom - 2), c.pixel);
    EXPECT_EQ(FocusId(), 1);
    DestroyWindow(d);
  }
}

TEST_F(DialogCreate, TheDialogProcedureIsAskedForTheColoursOfTheDialogAndOfEachControl) {
  HWND d = CreateDialog(0, "Keys", 0, TestDialogProc);
  ASSERT_NE(d, 0);
  ShowWindow(d, SW_SHOWNORMAL);
  UpdateWindow(d);
  auto asked = [&](WORD type) {
    for (WORD t : Rec().ctlColorTypes)
      if (t == type) return true;
    return false;
  };
  EXPECT_TRUE(asked(CTLCOLOR_DLG));
  EXPECT_TRUE(asked(CTLCOLOR_BTN));
  EXPECT_TRUE(asked(CTLCOLOR_EDIT));
  EXPECT_TRUE(asked(CTLCOLOR_STATIC));
  DestroyWindow(d);
}

TEST_F(DialogCreate, AnUnknownTemplateOrAControlThatCannotBeMadeFails) {
  HWND owner = MakeMainWindow();
  EXPECT_EQ(DialogBox(0, "NoSuchDialog", owner, TestDialogProc), -1);
  EXPECT_EQ(DialogBox(0, "Broken", owner, TestDialogProc), -1);
  EXPECT_EQ(CreateDialog(0, "Broken", owner, TestDialogProc), 0);
  // Nothing is left behind, WM_INITDIALOG never came, and the owner still works.
  EXPECT_EQ(GetTopWindow(0), owner);
  EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), 0);
  for (const std::string& e : Rec().events) EXPECT_NE(e, "dialog WM_INITDIALOG");
  EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace
}  // namespace dialog_test
