// The keyboard interface: Tab order, the arrows in a group, mnemonics, Enter and Escape.
#include "tests/platform/user/dialogs/dialog_fixture.h"

namespace dialog_test {
namespace {

using w16::testing::PressKey;
using w16::testing::TypeText;

class DialogKeyboard : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    owner_ = MakeMainWindow();
    dialog_ = CreateDialog(0, "keys", owner_, TestDialogProc);
    ASSERT_NE(dialog_, 0);
    ShowWindow(dialog_, SW_SHOWNORMAL);
    Pump(dialog_);
  }
  void Press(UINT vk, unsigned mods = 0) {
    PressKey(vk, mods);
    Pump(dialog_);
  }
  UINT Checked(int id) { return IsDlgButtonChecked(dialog_, id); }

  HWND owner_ = 0;
  HWND dialog_ = 0;
};

TEST_F(DialogKeyboard, TabVisitsVisibleEnabledTabStopsInTemplateOrderBothWays) {
  // The dialog opens on the first tab stop; the disabled field is passed by.
  EXPECT_EQ(FocusId(), kNameEdit);
  const int forward[] = {kRadio1, kCheck, IDOK, kPush, IDCANCEL, kNameEdit};
  for (int id : forward) {
    Press(VK_TAB);
    EXPECT_EQ(FocusId(), id);
  }
  const int backward[] = {IDCANCEL, kPush, IDOK, kCheck, kRadio1, kNameEdit};
  for (int id : backward) {
    Press(VK_TAB, input::kShift);
    EXPECT_EQ(FocusId(), id);
  }
  // A control enabled later joins the order.
  EnableWindow(GetDlgItem(dialog_, kOffEdit), TRUE);
  Press(VK_TAB);
  EXPECT_EQ(FocusId(), kOffEdit);
  EXPECT_EQ(GetNextDlgTabItem(dialog_, GetDlgItem(dialog_, kNameEdit), FALSE),
            GetDlgItem(dialog_, kOffEdit));
}

TEST_F(DialogKeyboard, TabIntoAnEditSelectsItsWholeText) {
  SetDlgItemText(dialog_, kNameEdit, "hello");
  SendDlgItemMessage(dialog_, kNameEdit, EM_SETSEL, 0, MAKELPARAM(2, 2));
  Press(VK_TAB, input::kShift);  // to Cancel
  Press(VK_TAB);                 // back into the field
  ASSERT_EQ(FocusId(), kNameEdit);
  LRESULT sel = SendDlgItemMessage(dialog_, kNameEdit, EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(sel)), 0);
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(sel)), 5);
}

TEST_F(DialogKeyboard, ArrowsMoveInsideTheGroupInTemplateOrderCheckingRadioButtons) {
  Press(VK_TAB);
  ASSERT_EQ(FocusId(), kRadio1);
  EXPECT_EQ(Checked(kRadio1), 0u);  // Tab alone chooses nothing
  struct Step {
    UINT vk;
    int focus;
  } steps[] = {
      {VK_DOWN, kRadio3},   // template order, not the order on the screen
      {VK_RIGHT, kRadio2},  // the hidden button is passed by
      {VK_DOWN, kRadio1},   // round to the start of the group
      {VK_UP, kRadio2},    {VK_LEFT, kRadio3},
  };
  for (const Step& s : steps) {
    Press(s.vk);
    EXPECT_EQ(FocusId(), s.focus);
    for (int id : {kRadio1, kRadio2, kRadio3})
      EXPECT_EQ(Checked(id), id == s.focus ? 1u : 0u) << "focus " << s.focus << " id " << id;
  }
  // Each radio button reached told the dialog once.
  std::vector<int> clicked;
  for (std::size_t i = 0; i < Rec().commands.size(); ++i)
    if (Rec().codes[i] == BN_CLICKED) clicked.push_back(Rec().commands[i]);
  EXPECT_EQ(clicked, (std::vector<int>{kRadio3, kRadio2, kRadio1, kRadio2, kRadio3}));
  EXPECT_EQ(GetNextDlgGroupItem(dialog_, GetDlgItem(dialog_, kRadio1), TRUE),
            GetDlgItem(dialog_, kRadio2));
  // The arrows stay in the edit field, which keeps them.
  Press(VK_TAB, input::kShift);
  Press(VK_TAB, input::kShift);
  ASSERT_EQ(FocusId(), kNameEdit);
  Press(VK_DOWN);
  EXPECT_EQ(FocusId(), kNameEdit);
}

TEST_F(DialogKeyboard, MnemonicsWithAltOrAloneReachTheirControls) {
  struct Case {
    const char* what;
    const char* typed;  // typed as text when set, else the key with Alt
    UINT vk;
    int from;   // focus before
    int focus;  // focus after
  } cases[] = {
      {"a label passes the focus to its field", nullptr, 'N', kCheck, kNameEdit},
      {"a label before a disabled field passes it on", nullptr, 'O', kNameEdit, kRadio1},
      {"a button's own letter, with Alt", nullptr, 'T', kNameEdit, kRadio3},
      {"the letter alone where the focus takes no characters", "c", 0, kRadio1, kCheck},
      {"the letter alone in an edit field is typed", "c", 0, kNameEdit, kNameEdit},
  };
  for (const Case& c : cases) {
    SetFocus(GetDlgItem(dialog_, c.from));
    ASSERT_EQ(FocusId(), c.from) << c.what;
    if (c.typed) {
      TypeText(c.typed);
      Pump(dialog_);
    } else {
      Press(c.vk, input::kAlt);
    }
    EXPECT_EQ(FocusId(), c.focus) << c.what;
  }
  char text[32];
  GetDlgItemText(dialog_, kNameEdit, text, sizeof text);
  EXPECT_STREQ(text, "c");
  // The mnemonics that pressed buttons pressed them once; the label's reached nothing else.
  EXPECT_EQ(Checked(kRadio3), 1u);
  EXPECT_EQ(Checked(kRadio1), 0u);
  EXPECT_EQ(Checked(kCheck), 1u);
}

TEST_F(DialogKeyboard, AMnemonicOnAPushButtonPressesIt) {
  Press('P', input::kAlt);
  ASSERT_FALSE(Rec().commands.empty());
  EXPECT_EQ(Rec().commands.back(), kPush);
  EXPECT_EQ(Rec().codes.back(), BN_CLICKED);
}

TEST_F(DialogKeyboard, EnterPressesTheDefaultOrTheFocusedPushButtonButNotADisabledOne) {
  Rec().endOnOk = false;
  Press(VK_RETURN);  // from the edit field: the default button
  ASSERT_EQ(Rec().commands, (std::vector<int>{IDOK}));

  SetFocus(GetDlgItem(dialog_, kPush));
  Press(VK_RETURN);  // the focused push button, which now looks like the default
  EXPECT_EQ(Rec().commands.back(), kPush);
  EXPECT_EQ(GetWindowLong(GetDlgItem(dialog_, kPush), GWL_STYLE) & BS_TYPEMASK,
            static_cast<LONG>(BS_PUSHBUTTON));

  Press(VK_TAB);  // to Cancel: the focused push button takes the default look
  EXPECT_EQ(GetWindowLong(GetDlgItem(dialog_, IDCANCEL), GWL_STYLE) & BS_TYPEMASK,
            static_cast<LONG>(BS_DEFPUSHBUTTON));
  EXPECT_EQ(GetWindowLong(GetDlgItem(dialog_, IDOK), GWL_STYLE) & BS_TYPEMASK,
            static_cast<LONG>(BS_PUSHBUTTON));
  Press(VK_TAB);  // back to the field: OK is the default again
  EXPECT_EQ(GetWindowLong(GetDlgItem(dialog_, IDOK), GWL_STYLE) & BS_TYPEMASK,
            static_cast<LONG>(BS_DEFPUSHBUTTON));

  EnableWindow(GetDlgItem(dialog_, IDOK), FALSE);
  std::size_t before = Rec().commands.size();
  Press(VK_RETURN);
  EXPECT_EQ(Rec().commands.size(), before);  // a disabled default does nothing
  EXPECT_EQ(SendMessage(dialog_, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
}

TEST_F(DialogKeyboard, AClickedPushButtonTakesTheDefaultLookWhileItHasTheFocus) {
  auto type = [&](int id) {
    return GetWindowLong(GetDlgItem(dialog_, id), GWL_STYLE) & BS_TYPEMASK;
  };
  Rec().endOnCancel = false;
  w16::testing::ClickControl(dialog_, IDCANCEL);
  Pump(dialog_);
  ASSERT_EQ(FocusId(), IDCANCEL);
  EXPECT_EQ(type(IDCANCEL), static_cast<LONG>(BS_DEFPUSHBUTTON));
  EXPECT_EQ(type(IDOK), static_cast<LONG>(BS_PUSHBUTTON));
  w16::testing::ClickControl(dialog_, kNameEdit);
  Pump(dialog_);
  ASSERT_EQ(FocusId(), kNameEdit);
  EXPECT_EQ(type(IDCANCEL), static_cast<LONG>(BS_PUSHBUTTON));
  EXPECT_EQ(type(IDOK), static_cast<LONG>(BS_DEFPUSHBUTTON));
}

TEST_F(DialogKeyboard, DmSetDefIdMovesTheDefaultButtonThatEnterPresses) {
  Rec().endOnOk = false;
  SendMessage(dialog_, DM_SETDEFID, kPush, 0);
  EXPECT_EQ(SendMessage(dialog_, DM_GETDEFID, 0, 0), MAKELRESULT(kPush, DC_HASDEFID));
  EXPECT_EQ(GetWindowLong(GetDlgItem(dialog_, kPush), GWL_STYLE) & BS_TYPEMASK,
            static_cast<LONG>(BS_DEFPUSHBUTTON));
  EXPECT_EQ(GetWindowLong(GetDlgItem(dialog_, IDOK), GWL_STYLE) & BS_TYPEMASK,
            static_cast<LONG>(BS_PUSHBUTTON));
  Press(VK_RETURN);
  EXPECT_EQ(Rec().commands, (std::vector<int>{kPush}));
}

TEST_F(DialogKeyboard, TheFocusComesBackToItsControlWhenTheDialogIsActivatedAgain) {
  SetFocus(GetDlgItem(dialog_, kCheck));
  SetActiveWindow(owner_);
  Pump(dialog_);
  EXPECT_NE(FocusId(), kCheck);
  SetActiveWindow(dialog_);
  Pump(dialog_);
  EXPECT_EQ(FocusId(), kCheck);
}

TEST_F(DialogKeyboard, EscapeAndEveryCloseSendIdCancel) {
  Rec().endOnCancel = false;
  Press(VK_ESCAPE);
  SendMessage(dialog_, WM_CLOSE, 0, 0);
  SendMessage(dialog_, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_EQ(Rec().commands, (std::vector<int>{IDCANCEL, IDCANCEL, IDCANCEL}));
  EXPECT_TRUE(IsWindow(dialog_));  // the procedure decides what Cancel means
  // A disabled Cancel button refuses them.
  EnableWindow(GetDlgItem(dialog_, IDCANCEL), FALSE);
  Press(VK_ESCAPE);
  EXPECT_EQ(Rec().commands.size(), 3u);
}

}  // namespace
}  // namespace dialog_test
