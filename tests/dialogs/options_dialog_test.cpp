// The Options dialog with its procedure OPTIONS: filled from SceneSettings, OK disabled
// until the first change, the check box taking effect at once, and the settings file
// holding exactly the texts shown after OK and nothing after Cancel.
#include "dialogs/options_dialog.h"

#include "app/settings/scene_settings.h"
#include "tests/dialogs/program_dialog_fixture.h"

namespace program_dialog_test {
namespace {

namespace wt = w16::testing;

struct Field {
  int id;
  const char* shown;  // at the default settings
};
constexpr Field kDefaultFields[] = {
    {kEyeDistanceField, "90.00"},
    {kPictureDistanceField, "300.00"},
    {kMultiplicationField, "1.00"},
    {kBiasField, "0.00"},
    {kColsField, "800"},
    {kRowsField, "600"},
    {kPixelSizeField, "0.500000"},
};

// Selects the whole field (as Tab does) and types over it.
void Retype(HWND dialog, int id, const std::string& text) {
  SetFocus(GetDlgItem(dialog, id));
  // The 16-bit form of EM_SETSEL takes both ends in lParam: start 0 in the low word and end 0xFFFF
  // in the high word, far enough to reach the end of the text.
  SendDlgItemMessage(dialog, id, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  // Typing an empty string would press no key and leave the selected text standing, so Delete
  // removes it.
  if (text.empty())
    wt::PressKey(VK_DELETE);
  else
    wt::TypeText(text);
}

class OptionsDialog : public ProgramDialogTest {
 protected:
  int Run(std::vector<Step> steps) {
    return RunModal(kOptionsTemplateName, OPTIONS, std::move(steps));
  }
};

TEST_F(OptionsDialog, OpensFilledWithOkDisabledAndTheFirstChangeEnablesItForGood) {
  const SceneSettingsRecord before = SceneSettings;
  const int result = Run({
      [&](HWND d) {
        char caption[32];
        GetWindowText(d, caption, sizeof caption);
        EXPECT_STREQ(caption, "Sterex Options");
        for (const Field& f : kDefaultFields) EXPECT_EQ(ItemText(d, f.id), f.shown) << f.id;
        EXPECT_EQ(IsDlgButtonChecked(d, kAverageCheckBox), 1u);
        EXPECT_FALSE(ItemEnabled(d, kBiasField));
        EXPECT_FALSE(ItemEnabled(d, IDOK));
        EXPECT_EQ(FocusId(), kEyeDistanceField);
        wt::PressKey(VK_RETURN);  // OK, the default button, is disabled: nothing ends
        // End moves the caret behind the last character, so the 5 is added to 90.00 and gives
        // 90.005 instead of replacing a selection.
        wt::PressKey(VK_END);
        wt::TypeText("5");
      },
      [&](HWND d) {
        EXPECT_EQ(ItemText(d, kEyeDistanceField), "90.005");
        EXPECT_TRUE(ItemEnabled(d, IDOK));
        wt::PressKey(VK_BACK);
      },
      [&](HWND d) {
        EXPECT_EQ(ItemText(d, kEyeDistanceField), "90.00");
        EXPECT_TRUE(ItemEnabled(d, IDOK)) << "nothing disables OK again";
        wt::PressKey(VK_ESCAPE);
      },
  });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(SettingsFileExists());
  EXPECT_EQ(SceneSettings.EyeDistance, before.EyeDistance);
}

TEST_F(OptionsDialog, OkWritesEveryShownTextAndTheTypedOnesUnconverted) {
  const int result = Run({
      [&](HWND d) { Retype(d, kRowsField, "70000"); },
      [&](HWND d) { Retype(d, kEyeDistanceField, "12.5mm"); },
      [&](HWND d) { Retype(d, kMultiplicationField, ""); },
      // 100 characters, typed in two goes (the layer keeps 64 typed keys ahead at most).
      [&](HWND d) { Retype(d, kPixelSizeField, "0.125" + std::string(45, 'x')); },
      [&](HWND) { wt::TypeText(std::string(50, 'x')); },
      [&](HWND) { wt::PressKey(VK_RETURN); },  // OK, the default button
  });
  // The result is 0 here as it is after a cancel, so the record and the file are what tell the two
  // apart.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(SceneSettings.Rows, 4464) << "the low 16 bits of 70000";
  EXPECT_EQ(SceneSettings.Cols, 800);
  EXPECT_EQ(SceneSettings.EyeDistance, 12.5f);
  EXPECT_EQ(SceneSettings.Multiplication, 0.0f) << "an emptied field gives 0";
  // The field received 5 + 45 + 50 = 100 characters. The 79 taken are 0.125 and 74 of the 95 x's,
  // and the number conversion stops at the first x.
  EXPECT_EQ(SceneSettings.PixelSize, 0.125f);
  EXPECT_EQ(SceneSettings.Average, 1);
  // At most 79 characters of a field are taken.
  EXPECT_EQ(SettingsText(), "[Output]\nRows=70000\nCols=800\nPixelSize=0.125" +
                                std::string(74, 'x') +
                                "\n\n"
                                "[Scene]\nEyeDistance=12.5mm\nPictureDistance=300.00\n\n"
                                "[Surface]\nMultiplication=\nBias=0.00\nAverage=1\n");
}

TEST_F(OptionsDialog, TheCheckBoxActsAtOnceAndCancelKeepsItInMemoryButNotInTheFile) {
  Run({
      [&](HWND d) { EXPECT_TRUE(wt::ClickControl(d, kAverageCheckBox)); },
      [&](HWND d) {
        EXPECT_EQ(SceneSettings.Average, 0) << "before and regardless of OK";
        EXPECT_TRUE(ItemEnabled(d, kBiasField));
        EXPECT_TRUE(ItemEnabled(d, IDOK));
        wt::ClickControl(d, kAverageCheckBox);
      },
      [&](HWND d) {
        EXPECT_EQ(SceneSettings.Average, 1);
        EXPECT_FALSE(ItemEnabled(d, kBiasField));
        // Average has gone 1, 0, 1 and this third click leaves it at 0, which differs from the
        // default, so the check after Escape can tell a kept change from a restored one.
        wt::ClickControl(d, kAverageCheckBox);
      },
      [&](HWND) { wt::PressKey(VK_ESCAPE); },
  });
  EXPECT_EQ(SceneSettings.Average, 0);
  EXPECT_FALSE(SettingsFileExists());

  // The next opening shows the clicked state: box clear, Bias enabled and in the order.
  Run({
      [&](HWND d) {
        EXPECT_EQ(IsDlgButtonChecked(d, kAverageCheckBox), 0u);
        EXPECT_TRUE(ItemEnabled(d, kBiasField));
        EXPECT_FALSE(ItemEnabled(d, IDOK));
        SetFocus(GetDlgItem(d, kMultiplicationField));
        wt::PressKey(VK_TAB);
      },
      [&](HWND) {
        EXPECT_EQ(FocusId(), kBiasField);
        // No selection is made here, yet the file must end up with exactly -3.25: tabbing into the
        // field has to have selected the old 0.00.
        wt::TypeText("-3.25");
      },
      [&](HWND) { wt::PressKey(VK_RETURN); },
  });
  EXPECT_EQ(SceneSettings.Bias, -3.25f);
  EXPECT_EQ(SceneSettings.Average, 0);
  EXPECT_NE(SettingsText().find("Bias=-3.25\nAverage=0\n"), std::string::npos) << SettingsText();
}

TEST_F(OptionsDialog, EveryWayOfCancellingDropsTheTypedTextsAndWritesNothing) {
  for (const CancelWay& c : kCancelWays) {
    SCOPED_TRACE(c.how);
    // SetUp runs once for the whole test, not for each way of cancelling, so the state is set anew
    // on every pass and the snapshot is taken after it.
    SceneSettings.Average = 0;  // Bias enabled, so every field takes text
    const SceneSettingsRecord before = SceneSettings;
    const int result = Run({
        [&](HWND d) { Retype(d, kColsField, "1024"); },
        [&](HWND d) { Retype(d, kBiasField, "7"); },
        [&](HWND d) {
          EXPECT_TRUE(ItemEnabled(d, IDOK));
          c.cancel(d);
        },
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(SceneSettings.Cols, before.Cols);
    EXPECT_EQ(SceneSettings.Bias, before.Bias);
    EXPECT_FALSE(SettingsFileExists());
  }
}

TEST_F(OptionsDialog, TabVisitsOkOnceEnabledAndTheFieldsButNeverTheCheckBox) {
  SceneSettings.Average = 0;  // Bias enabled
  std::vector<int> visited;
  std::vector<Step> steps{[&](HWND) { wt::TypeText("1"); }};  // the first change enables OK
  for (int i = 0; i < 10; ++i)
    steps.push_back([&](HWND) {
      // Records the focus before moving on, so the first entry is the field that took the typed 1.
      // These steps run after the loop has ended: they may use visited, which outlives Run, but
      // not i.
      visited.push_back(FocusId());
      wt::PressKey(VK_TAB);
    });
  steps.push_back([&](HWND) { wt::PressKey(VK_ESCAPE); });
  Run(std::move(steps));
  // Nine different stops and then 104 again, which shows that the order closes into a ring. 111
  // precedes 110, so the order does not follow the ids.
  EXPECT_EQ(visited, (std::vector<int>{104, 105, 106, 107, 109, 111, 110, IDCANCEL, IDOK, 104}));
}

TEST_F(OptionsDialog, TypedRowsConvertAsAtolOn32BitsKeepingTheLow16) {
  struct Case {
    const char* typed;
    // -70000 + 65536 = -4464, and 4294967297 is 2^32 + 1, which leaves 1. The twenty nines are
    // 10^20 - 1; 10^20 is a multiple of 2^16, so the low 16 bits are all ones, which reads as -1.
    std::int16_t rows;
  } cases[] = {
      {"70000", 4464},
      {"-70000", -4464},
      {"  +7", 7},
      {"-12px", -12},
      {"", 0},
      {"abc", 0},
      {"4294967297", 1},  // beyond 32 bits: wraps
      {"99999999999999999999", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Run({
        [&](HWND d) { Retype(d, kRowsField, c.typed); },
        [&](HWND) { wt::PressKey(VK_RETURN); },
    });
    EXPECT_EQ(SceneSettings.Rows, c.rows);
    // The closing newline makes the whole line count: without it the empty case would look for
    // Rows= and match whatever number came after it.
    EXPECT_NE(SettingsText().find("Rows=" + std::string(c.typed) + "\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace program_dialog_test
