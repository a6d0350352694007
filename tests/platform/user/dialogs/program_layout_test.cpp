// The keyboard rules on dialogs laid out as the program's own: the settings dialog (a
// default button disabled at first, a check box without a tab stop, labels in relief with
// WS_GROUP), the function chooser (radio buttons in template order, not screen order)
// and the file-open layout (labels whose mnemonics pass the focus to lists and boxes).
#include "controls/trstatic.h"
#include "tests/platform/user/dialogs/dialog_fixture.h"

namespace dialog_test {
namespace {

using w16::testing::PressKey;
using w16::testing::SetScript;
using w16::testing::TypeText;

constexpr DWORD kDialog = 0x80C800C0;  // popup, caption, system menu, modal frame, font

DialogItem Tr(int id, DWORD style, int x, int y, int cx, int cy, const char* text) {
  return {"TrStatic", id, style, x, y, cx, cy, text};
}

void RegisterSettingsLayout() {
  DialogTemplate t{"OPTIONS", "Sterex Options", 58, 35, 172, 156, kDialog, "MS Sans Serif", 8, {}};
  t.controls = {
      Tr(-1, 0x50820000, 3, 95, 166, 44, ""),
      Tr(-1, 0x50820000, 3, 3, 166, 44, ""),
      Tr(-1, 0x50820000, 3, 49, 166, 44, ""),
      Tr(-1, 0x50820101, 3, 95, 166, 10, "Output Picture"),
      Tr(-1, 0x50820101, 3, 3, 166, 10, "Scene"),
      Tr(-1, 0x50820101, 3, 49, 166, 10, "Input Surface"),
      {"button", 1, 0x58010001, 68, 142, 45, 11, "&OK"},
      {"edit", 104, 0x508100C0, 105, 16, 42, 12, ""},
      {"edit", 105, 0x508100C0, 105, 31, 42, 12, ""},
      {"edit", 106, 0x508100C0, 32, 77, 42, 12, ""},
      {"edit", 107, 0x508100C0, 105, 77, 42, 12, ""},
      {"edit", 109, 0x508100C0, 32, 108, 27, 12, ""},
      {"edit", 111, 0x508100C0, 32, 123, 27, 12, ""},
      {"edit", 110, 0x508100C0, 105, 123, 42, 12, ""},
      {"button", 2, 0x50010000, 120, 142, 45, 11, "&Cancel"},
      {"button", 112, 0x50000003, 141, 63, 8, 8, ""},
      Tr(-1, 0x50020002, 47, 63, 91, 10, "Use avg. value as a bias:"),
      Tr(-1, 0x50020000, 10, 18, 79, 8, "Left-Right Eye Distance:"),
      Tr(-1, 0x50020000, 10, 33, 80, 8, "Picture-Eye Distance:"),
      Tr(-1, 0x50020000, 10, 125, 21, 8, "Rows:"),
      Tr(-1, 0x50020002, 89, 110, 58, 8, "Pixel Granularity:"),
      Tr(-1, 0x50020000, 10, 110, 21, 8, "Cols:"),
      Tr(-1, 0x50020000, 10, 79, 21, 8, "Mult.:"),
      Tr(-1, 0x50020000, 83, 79, 21, 8, "Bias:"),
  };
  RegisterDialogTemplate(t);
}

void RegisterChooserLayout() {
  DialogTemplate t{"SELECT", "Generate 3D Surface", 108, 49, 196, 138,
                   kDialog,  "MS Sans Serif",       8,   {}};
  t.controls = {
      Tr(-1, 0x50820000, 7, 5, 182, 97, ""),
      {"button", 1, 0x58030001, 86, 122, 45, 11, "&OK"},
      {"button", 2, 0x50030000, 144, 122, 45, 11, "&Cancel"},
      {"button", 201, 0x50030009, 12, 23, 171, 12, "z = one"},
      {"button", 205, 0x50000009, 12, 84, 171, 12, "z = five"},
      {"button", 204, 0x50000009, 12, 68, 171, 12, "z = four"},
      {"button", 203, 0x50000009, 12, 53, 171, 12, "z = three"},
      {"button", 202, 0x50000009, 12, 38, 171, 12, "z = two"},
      Tr(-1, 0x50820101, 12, 10, 171, 10, "Function z = f( x, y )"),
      Tr(-1, 0x50820001, 7, 106, 182, 10, "After choosing OK button, wait for a moment. "),
  };
  RegisterDialogTemplate(t);
}

void RegisterFileLayout() {
  DialogTemplate t{"OPENSAVEDLG", "Open", 36, 24, 264, 134, kDialog, "MS Sans Serif", 8, {}};
  t.controls = {
      Tr(1090, 0x50020000, 6, 6, 91, 9, "File &Name:"),
      {"edit", 1152, 0x50810480, 6, 16, 91, 12, ""},
      {"listbox", 1120, 0x50A11053, 6, 32, 91, 68, ""},
      Tr(-1, 0x50020000, 110, 6, 92, 9, "&Directories:"),
      Tr(1088, 0x50020080, 110, 18, 92, 9, ""),
      {"listbox", 1121, 0x50A11053, 110, 32, 92, 68, ""},
      Tr(1089, 0x50020000, 6, 104, 91, 9, "List Files of &Type:"),
      {"combobox", 1136, 0x50A10043, 6, 114, 91, 44, ""},
      Tr(1091, 0x50020000, 110, 104, 92, 9, "Dri&ves:"),
      {"combobox", 1137, 0x50A10353, 110, 114, 92, 68, ""},
      {"button", 1, 0x50030001, 208, 6, 50, 14, "OK"},
      {"button", 2, 0x50030000, 208, 24, 50, 14, "Cancel"},
      {"button", 1038, 0x50030000, 208, 46, 50, 14, "&Help"},
      {"button", 1040, 0x50030003, 208, 71, 8, 8, "&Read Only"},
      Tr(1091, 0x40020000, 219, 71, 39, 9, "&Read Only"),
  };
  RegisterDialogTemplate(t);
}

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
    RegisterSettingsLayout();
    RegisterChooserLayout();
    RegisterFileLayout();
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
