/*
 * Gives each test a freshly reset layer, a temporary settings folder and a main window, then
 * drives modal dialogs from a script. RunModal wraps DialogBox in RunSteps, whose script callback
 * runs inside the modal loop and hands the active dialog to the next step while the caller waits
 * for the result. main_ tells the owner window from a dialog there, and configDir_ is the root of
 * the settings path that the file helpers read and TearDown deletes.
 */
#include "tests/dialogs/program_dialog_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/settings/scene_settings.h"
#include "controls/meter.h"
#include "controls/trstatic.h"
#include "platform/gdi/gdi.h"
#include "resources/program_resources.h"

namespace program_dialog_test {

namespace {

LRESULT MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

const CancelWay kCancelWays[4] = {
    {"Escape", [](HWND) { w16::testing::PressKey(VK_ESCAPE); }},
    {"Cancel", [](HWND d) { w16::testing::ClickControl(d, IDCANCEL); }},
    {"Alt+C", [](HWND) { w16::testing::PressKey('C', input::kAlt); }},
    {"system menu Close",
     [](HWND) {
       // Both keys belong to one step: Alt+Space opens the system menu, and the c is then meant
       // for that menu, not for the dialog.
       w16::testing::PressKey(VK_SPACE, input::kAlt);
       w16::testing::TypeText("c");  // its Close item
     }},
};

void ProgramDialogTest::SetUp() {
  w16::testing::ResetLayer();
  ASSERT_NE(RegisterMeterClass(kInstance), 0);
  ASSERT_NE(RegisterTrStaticClass(kInstance), 0);
  ClearResourceTemplates();
  RegisterProgramResources();

  // mkdtemp writes the unique name over the six X's, so this has to be a writable array.
  char dir[] = "/tmp/sterex-dialogs-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  configDir_ = dir;
  // Has to come before the settings are read below, or the tests would work on the settings of
  // whoever runs them.
  setenv("XDG_CONFIG_HOME", configDir_.c_str(), 1);

  // The settings as start-up reads them without a settings file, the pattern loaded.
  SceneSettings = SceneSettingsRecord{};
  ReadSceneSettings(kSettingsFileName);
  ReadAverageSetting(kSettingsFileName);

  WNDCLASS wc;
  wc.lpfnWndProc = MainProc;
  wc.hInstance = kInstance;
  wc.lpszClassName = "ProgramDialogTestMain";
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  ASSERT_NE(RegisterClass(&wc), 0);
  main_ = CreateWindow("ProgramDialogTestMain", "Sterex", WS_OVERLAPPEDWINDOW, 20, 20, 640, 480, 0,
                       0, kInstance, nullptr);
  ASSERT_NE(main_, 0);
  ShowWindow(main_, SW_SHOWNORMAL);
  UpdateWindow(main_);
  w16::testing::RunUntilIdle();
}

void ProgramDialogTest::TearDown() {
  w16::testing::SetScript(nullptr);
  w16::testing::ResetLayer();
  ClearResourceTemplates();
  unsetenv("XDG_CONFIG_HOME");
  std::error_code ignored;
  std::filesystem::remove_all(configDir_, ignored);
}

int ProgramDialogTest::RunModal(const char* name, DialogProc proc, std::vector<Step> steps) {
  return RunSteps([&] { return DialogBox(kInstance, name, main_, proc); }, std::move(steps));
}

int ProgramDialogTest::RunSteps(const std::function<int()>& run, std::vector<Step> steps) {
  std::size_t next = 0;
  w16::testing::SetScript([&] {
    HWND dialog = GetActiveWindow();
    if (next == steps.size() || dialog == 0 || dialog == main_) {
      ADD_FAILURE() << "the dialog is still open after " << next << " steps";
      // End it so that the test can go on.
      if (dialog && dialog != main_) EndWithoutInput(dialog, -2);
      return true;
    }
    // next moves on before the step is called, so it counts the steps begun and stays right if a
    // step causes the script to be called again.
    steps[next++](dialog);
    return true;
  });
  const int result = run();
  // The script holds next and steps by reference, so it must be gone before this function returns.
  w16::testing::SetScript(nullptr);
  EXPECT_EQ(next, steps.size()) << "the dialog ended before its last step";
  w16::testing::RunUntilIdle();
  return result;
}

void ProgramDialogTest::EndWithoutInput(HWND dialog, int result) {
  // Steps run when the queue is empty, so without the message posted below the loop would wait on
  // with the ending already set.
  EndDialog(dialog, result);
  // The modal loop looks at the ending once it has handled a message.
  PostMessage(dialog, WM_NULL, 0, 0);
}

std::string ProgramDialogTest::SettingsPath() const {
  return configDir_ + "/sterex/" + kSettingsFileName;
}

std::string ProgramDialogTest::SettingsText() const {
  // A missing file gives an empty string, the same as an empty file; SettingsFileExists tells the
  // two apart.
  std::ifstream in(SettingsPath(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ProgramDialogTest::SettingsFileExists() const {
  return std::filesystem::exists(SettingsPath());
}

std::string ProgramDialogTest::ItemText(HWND dialog, int id) {
  char text[256] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

bool ProgramDialogTest::ItemEnabled(HWND dialog, int id) {
  return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

int ProgramDialogTest::CountPixels(HWND hwnd, COLORREF colour) {
  RECT r;
  GetClientRect(hwnd, &r);
  int n = 0;
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x) n += w16::testing::ClientPixel(hwnd, x, y) == colour;
  return n;
}

void ProgramDialogTest::ExpectLabelsInRelief(HWND dialog) {
  int labels = 0;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char cls[16], text[96];
    GetClassName(c, cls, sizeof cls);
    GetWindowText(c, text, sizeof text);
    if (std::string(cls) != "TrStatic" || !text[0] || !IsWindowVisible(c)) continue;
    ++labels;
    EXPECT_GT(CountPixels(c, RGB(0, 0, 0)), 0) << text;
    EXPECT_GT(CountPixels(c, kWhite), 0) << text;
  }
  // Guards against a loop that skipped every child, in which case the checks above would have
  // passed without looking at one label.
  EXPECT_GT(labels, 0);
}

int ProgramDialogTest::FocusId() {
  HWND focus = GetFocus();
  return focus ? GetDlgCtrlID(focus) : 0;
}

}  // namespace program_dialog_test
