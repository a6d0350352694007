// The controls inside a dialog, driven through IsDialogMessage: what the dialog manager
// relies on them for (selection on Tab, radio groups, combo boxes keeping Enter and
// Escape while open, labels passing mnemonics on).
#include "platform/user/dialogs/dialogs.h"
#include "tests/platform/user/controls/control_fixture.h"

namespace control_test {
namespace {

using namespace w16::testing;

// Runs a modeless dialog made from a template and checks how its controls and the dialog manager
// share the keyboard. Keys are queued first, then Pump offers each message to IsDialogMessage and
// dispatches those it does not take. Notices come back as WM_COMMAND to the dialog procedure,
// which stores pairs of control ID and code in this function's static vector for CommandCount to
// search. That vector outlives a single test, so SetUp empties it.
std::vector<std::pair<int, WORD>>& Commands() {
  static std::vector<std::pair<int, WORD>> v;
  return v;
}

// The command's ID is in wParam and its notification code in the high word of lParam. OK and
// Cancel are only recorded, so the dialog stays open and a test can go on after them. TRUE for
// WM_INITDIALOG lets the dialog manager place the initial focus.
BOOL TestDialogProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    Commands().emplace_back(static_cast<int>(wParam), HIWORD(static_cast<std::uintptr_t>(lParam)));
    return TRUE;
  }
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

int CommandCount(int id, WORD code) {
  int n = 0;
  for (auto& [i, c] : Commands())
    if (i == id && c == code) ++n;
  return n;
}

class ControlInDialog : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    Commands().clear();
    DialogTemplate t;
    t.name = "ControlsDlg";
    t.caption = "Controls";
    t.cx = 220;
    t.cy = 140;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
    t.fontName = "MS Sans Serif";
    // The order here is the order of Tab and the arrow keys. The radio buttons form one group,
    // from the WS_GROUP on 201 up to the next one on the combo box, and run 201, 205, 204, so the
    // arrows follow the template and not the numbers.
    t.controls = {
        {"static", -1, WS_CHILD | WS_VISIBLE, 6, 6, 60, 9, "File &Name:"},
        {"edit", 1152, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 6, 16, 90,
         12, "pattern.bmp"},
        {"button", 201, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 6, 34,
         90, 12, "One"},
        {"button", 205, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 6, 48, 90, 12, "Five"},
        {"button", 204, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 6, 62, 90, 12, "Four"},
        {"combobox", 1136,
         WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST,
         110, 16, 90, 44, ""},
        {"button", IDOK, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 110, 100,
         45, 14, "OK"},
        {"button", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 160, 100, 45, 14,
         "Cancel"},
    };
    RegisterDialogTemplate(t);
    // The template must be registered before this call. The name is given in lower case although
    // it was registered as "ControlsDlg", so the lookup has to ignore case.
    m_dialog = CreateDialog(kInstance, "controlsdlg", parent(), TestDialogProc);
    ASSERT_NE(m_dialog, 0);
    for (const char* s : {"Bitmaps", "All files"})
      SendDlgItemMessage(m_dialog, 1136, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    Pump();
  }
  void TearDown() override {
    // Templates are registered outside the fixture object, so they are removed here to keep them
    // from reaching the next test.
    ClearResourceTemplates();
    ControlTest::TearDown();
  }
  // The modeless dialog's loop: every message goes to IsDialogMessage first.
  void Pump() {
    MSG msg;
    // The guard ends the loop even if handling a message keeps posting new ones, so a failure
    // shows as a failed check and not as a hang.
    for (int guard = 0; guard < 100000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++guard) {
      // A message may destroy the dialog, so the handle is tested before each use.
      if (IsWindow(m_dialog) && IsDialogMessage(m_dialog, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  HWND Item(int id) const { return GetDlgItem(m_dialog, id); }
  HWND m_dialog = 0;
};

TEST_F(ControlInDialog, TabIntoTheEditSelectsItsWholeText) {
  SetFocus(Item(IDCANCEL));
  PressKey(VK_TAB);  // wraps round to the edit, the first tab stop
  Pump();
  ASSERT_EQ(GetFocus(), Item(1152));
  // Start 0 and end 11, the length of "pattern.bmp".
  EXPECT_EQ(SendMessage(Item(1152), EM_GETSEL, 0, 0), MAKELRESULT(0, 11));
  TypeText("x.bmp");
  Pump();
  char text[32] = {};
  GetDlgItemText(m_dialog, 1152, text, sizeof text);
  EXPECT_STREQ(text, "x.bmp");
  // The first character replaces the whole selection and still counts as one change, so five
  // characters give five notices.
  EXPECT_EQ(CommandCount(1152, EN_CHANGE), 5);
}

TEST_F(ControlInDialog, ArrowsCheckTheRadioButtonsInTemplateOrder) {
  SetFocus(Item(201));
  Pump();
  PressKey(VK_DOWN);
  Pump();
  EXPECT_EQ(GetFocus(), Item(205));
  EXPECT_EQ(IsDlgButtonChecked(m_dialog, 205), 1u);
  EXPECT_EQ(CommandCount(205, BN_CLICKED), 1);  // once, not once per mechanism
  PressKey(VK_DOWN);
  Pump();
  // Checking 204 has to clear 205, since the two belong to the same automatic group.
  EXPECT_EQ(IsDlgButtonChecked(m_dialog, 204), 1u);
  EXPECT_EQ(IsDlgButtonChecked(m_dialog, 205), 0u);
  EXPECT_EQ(CommandCount(204, BN_CLICKED), 1);
}

TEST_F(ControlInDialog, AnOpenComboKeepsEnterAndEscape) {
  HWND combo = Item(1136);
  SetFocus(combo);
  PressKey(VK_F4);
  Pump();
  ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  // Nothing was selected before, so the first Down goes to item 0. Enter then accepts it and
  // closes the list without reaching the OK button.
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  Pump();
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(CommandCount(IDOK, BN_CLICKED), 0);
  PressKey(VK_F4);
  PressKey(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(CommandCount(IDCANCEL, BN_CLICKED), 0);
  // Closed, Enter belongs to the dialog again.
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(CommandCount(IDOK, BN_CLICKED), 1);
}

TEST_F(ControlInDialog, ALabelsMnemonicMovesTheFocusOn) {
  SetFocus(Item(IDOK));
  Pump();
  // Alt+N matches the "&N" in the static label. A label cannot take the focus, so it goes to the
  // next control in the template, the edit.
  PressKey('N', input::kAlt);
  Pump();
  EXPECT_EQ(GetFocus(), Item(1152));
}

}  // namespace
}  // namespace control_test
