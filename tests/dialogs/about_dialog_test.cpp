// The About box with its procedure ABOUTPROC: only OK closes it (the button, Enter, Space
// on it); Escape and a right press on the product line, which sends 333, do nothing.
#include "dialogs/about_dialog.h"

#include "tests/dialogs/program_dialog_fixture.h"

namespace program_dialog_test {
namespace {

namespace wt = w16::testing;

// ABOUTPROC as the dialog manager calls it, with the commands it was given noted down.
std::vector<int> g_commands;
BOOL NotingAboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) g_commands.push_back(wParam);
  return ABOUTPROC(dialog, message, wParam, lParam);
}

class AboutDialog : public ProgramDialogTest {
 protected:
  void SetUp() override {
    ProgramDialogTest::SetUp();
    g_commands.clear();
  }
};

TEST_F(AboutDialog, EscapeAndTheProductLineDoNothingAndEachWayOfOkCloses) {
  struct Case {
    const char* how;
    std::function<void(HWND)> close;
  } cases[] = {
      {"Enter", [](HWND) { wt::PressKey(VK_RETURN); }},
      {"Space", [](HWND) { wt::PressKey(VK_SPACE); }},
      {"click", [](HWND d) { wt::ClickControl(d, IDOK); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    g_commands.clear();
    const int result = RunModal(kAboutTemplateName, NotingAboutProc,
                                {
                                    [&](HWND d) {
                                      char caption[32];
                                      GetWindowText(d, caption, sizeof caption);
                                      EXPECT_STREQ(caption, "About Sterex");
                                      EXPECT_EQ(FocusId(), IDOK);
                                      EXPECT_EQ(ItemText(d, kAboutProductLine), "STEREX");
                                      wt::PressKey(VK_ESCAPE);
                                      wt::ClickControl(d, kAboutProductLine, input::kRight);
                                      wt::PressKey(VK_SPACE, input::kAlt);  // no system menu
                                    },
                                    [&](HWND d) {
                                      EXPECT_TRUE(IsWindowVisible(d));
                                      EXPECT_EQ(FocusId(), IDOK);
                                      c.close(d);
                                    },
                                });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(g_commands, (std::vector<int>{IDCANCEL, kAboutProductLine, IDOK}));
  }
}

}  // namespace
}  // namespace program_dialog_test
