// The keyboard rules on the program's own dialog templates: the settings dialog (a
// default button disabled at first, a check box without a tab stop, labels in relief with
// WS_GROUP), the function chooser (radio buttons in template order, not screen order)
// and the file-open layout (labels whose mnemonics pass the focus to lists and boxes).
#include "controls/trstatic.h"
#include "resources/program_resources.h"
#include "tests/platform/user/dialogs/dialog_fixture.h"

namespace dialog_test {
namespace {

using w16::testing::PressKey;
using w16::testing::SetScript;
using w16::testing::TypeText;

// The chooser's procedure, as the program's: OK enabled by the first choice, a double
// click ends at once, Cancel gives 200.
int g_choice = 200;
BOOL ChooserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    g_choice = 200;
    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  WORD code = HIWORD(static_cast<std::uintptr_t>(lParam));
  if (wParam >= 201 && wParam <= 205) {
    if (code == BN_CLICKED) {
      EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
      g_choice = wParam;
    } else if (code == BN_DOUBLECLICKED) {
      g_choice = wParam;
      EndDialog(dialog, g_choice);
    }
  } else if (wParam == IDOK) {
    EndDialog(dialog, g_choice);
  } else if (wParam == IDCANCEL) {
    EndDialog(dialog, 200);
  }
  return TRUE;
}

class ProgramLayouts : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_NE(RegisterTrStaticClass(0), 0);
    RegisterProgramResources();
    owner_ = MakeMainWindow();
  }
  HWND Open(const char* name, DialogProc proc = TestDialogProc) {
    dialog_ = CreateDialog(0, name, owner_, proc);
    EXPECT_NE(dialog_, 0);
    ShowWindow(dialog_, SW_SHOWNORMAL);
    Pump(dialog_);
    return dialog_;
  }
  void Press(UINT vk, unsigned mods = 0) {
    PressKey(vk, mods);
    Pump(dialog_);
  }
  std::vector<int> TabRound(unsigned mods = 0) {
    std::vector<int> seen;
    for (int i = 0; i < 12; ++i) {
      Press(VK_TAB, mods);
      seen.push_back(FocusId());
    }
    return seen;
  }
  HWND owner_ = 0;
  HWND dialog_ = 0;
};

TEST_F(ProgramLayouts, SettingsTabOrderSkipsTheCheckBoxAndFollowsOkOnceEnabled) {
  Open("Options");
  // OK starts disabled: the focus opens on the first field and Tab passes OK by.
  EXPECT_EQ(FocusId(), 104);
  EXPECT_EQ(TabRound(),
            (std::vector<int>{105, 106, 107, 109, 111, 110, 2, 104, 105, 106, 107, 109}));
  EnableWindow(GetDlgItem(dialog_, IDOK), TRUE);
  SetFocus(GetDlgItem(dialog_, 2));
  EXPECT_EQ(TabRound(), (std::vector<int>{1, 104, 105, 106, 107, 109, 111, 110, 2, 1, 104, 105}));
  EXPECT_EQ(TabRound(input::kShift),
            (std::vector<int>{104, 1, 2, 110, 111, 109, 107, 106, 105, 104, 1, 2}));
  // Even from the check box itself (reached by a click) Tab goes on without it.
  w16::testing::ClickControl(dialog_, 112);
  Pump(dialog_);
  ASSERT_EQ(FocusId(), 112);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 112), 1u);
  Press(VK_TAB);
  EXPECT_EQ(FocusId(), 1);
  // A greyed field leaves the order.
  EnableWindow(GetDlgItem(dialog_, 107), FALSE);
  SetFocus(GetDlgItem(dialog_, 106));
  Press(VK_TAB);
  EXPECT_EQ(FocusId(), 109);
}

TEST_F(ProgramLayouts, ChooserArrowsGoInTemplateOrderCheckingEachFunctionOnce) {
  int result = 0;
  std::vector<int> focusTrail;
  SetScript([&] {
    HWND d = GetActiveWindow();
    if (!d || d == owner_) return false;
    dialog_ = d;
    if (focusTrail.empty()) {
      // Nothing ticked, OK disabled: the focus opens on Cancel.
      focusTrail.push_back(FocusId());
      for (int id : {201, 202, 203, 204, 205}) EXPECT_EQ(IsDlgButtonChecked(d, id), 0u);
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDOK)));
      PressKey(VK_TAB);  // onto the first function, ticking nothing
      return true;
    }
    int step = static_cast<int>(focusTrail.size());
    focusTrail.push_back(FocusId());
    if (step == 1) {
      EXPECT_EQ(IsDlgButtonChecked(d, 201), 0u);
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDOK)));
    } else {
      int id = FocusId();
      for (int other : {201, 202, 203, 204, 205})
        EXPECT_EQ(IsDlgButtonChecked(d, other), other == id ? 1u : 0u) << id << " " << other;
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDOK)));
    }
    if (step < 6)
      PressKey(step % 2 ? VK_DOWN : VK_RIGHT);
    else if (step == 6)
      PressKey(VK_UP);  // back from 201 round to 202
    else
      PressKey(VK_RETURN);  // OK, enabled now, with the last choice
    return true;
  });
  result = DialogBox(0, "Select", owner_, ChooserProc);
  SetScript(nullptr);
  EXPECT_EQ(focusTrail, (std::vector<int>{2, 201, 205, 204, 203, 202, 201, 202}));
  EXPECT_EQ(result, 202);
}

TEST_F(ProgramLayouts, ChooserEnterDoesNothingWhileOkIsDisabledAndADoubleClickEnds) {
  Open("Select", ChooserProc);
  ASSERT_EQ(FocusId(), IDCANCEL);  // OK is disabled: the focus opens on Cancel
  Press(VK_TAB);
  ASSERT_EQ(FocusId(), 201);
  Press(VK_RETURN);  // the default button, OK, is disabled: nothing ends
  EXPECT_TRUE(IsWindowVisible(dialog_));
  EXPECT_EQ(g_choice, 200);
  w16::testing::ClickControl(dialog_, 203);
  Pump(dialog_);
  EXPECT_EQ(g_choice, 203);
  // Tab from the checked function leaves the group for OK, now enabled.
  Press(VK_TAB);
  EXPECT_EQ(FocusId(), IDOK);
  // A double click on a function ends the dialog with it.
  w16::testing::DoubleClick(w16::testing::ClientPointOnScreen(GetDlgItem(dialog_, 202), 20, 5));
  Pump(dialog_);
  EXPECT_EQ(g_choice, 202);
  EXPECT_FALSE(IsWindowVisible(dialog_));
}

TEST_F(ProgramLayouts, FileLabelsPassTheirMnemonicsToTheListsAndBoxes) {
  Open("OpenSaveDlg");
  // The common dialog hides the read-only box; its own label was never visible.
  ShowWindow(GetDlgItem(dialog_, 1040), SW_HIDE);
  EXPECT_EQ(FocusId(), 1152);
  EXPECT_EQ(TabRound(),
            (std::vector<int>{1120, 1121, 1136, 1137, 1, 2, 1038, 1152, 1120, 1121, 1136, 1137}));
  struct Case {
    UINT vk;
    int focus;
  } cases[] = {{'D', 1121}, {'N', 1152}, {'T', 1136}, {'V', 1137}, {'H', 1038}};
  for (const Case& c : cases) {
    Press(c.vk, input::kAlt);
    EXPECT_EQ(FocusId(), c.focus) << static_cast<char>(c.vk);
  }
  // Neither the hidden box nor its hidden label answers its letter.
  SetFocus(GetDlgItem(dialog_, 1));
  Press('R', input::kAlt);
  EXPECT_EQ(FocusId(), 1);
  // A letter alone from a button reaches a label's field; in a list it stays in the list.
  TypeText("n");
  Pump(dialog_);
  EXPECT_EQ(FocusId(), 1152);
  SetFocus(GetDlgItem(dialog_, 1121));
  TypeText("t");
  Pump(dialog_);
  EXPECT_EQ(FocusId(), 1121);
}

TEST_F(ProgramLayouts, TheSettingsSystemMenuCloseAndEscapeActAsCancel) {
  Rec().endOnCancel = false;
  Open("Options");
  PressKey(VK_SPACE, input::kAlt);  // the dialog's system menu
  TypeText("c");                    // its Close item
  Pump(dialog_);
  Press(VK_ESCAPE);
  EXPECT_EQ(Rec().commands, (std::vector<int>{IDCANCEL, IDCANCEL}));
}

}  // namespace
}  // namespace dialog_test
