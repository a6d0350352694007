// The program's dialogs on the headless host: a clean layer with the program's control
// classes and resources, a settings folder of the test's own, default scene settings, a
// main window to own the dialogs, and a modal run driven step by step as a user would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/input.h"
#include "tests/support/w16_testing.h"

namespace program_dialog_test {

using namespace w16;

constexpr HINSTANCE kInstance = 1;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kLightGrey = RGB(192, 192, 192);

// One step of a modal run: called with the active dialog each time its queue runs dry;
// it checks what the user sees and gives the next input.
using Step = std::function<void(HWND dialog)>;

// The ways a user cancels a dialog that has a Cancel button and a system menu.
struct CancelWay {
  const char* how;
  void (*cancel)(HWND dialog);
};
extern const CancelWay kCancelWays[4];

class ProgramDialogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the dialog modally over the main window, giving it the steps in turn, and
  // returns DialogBox's result. Fails the test when the dialog outlives its steps.
  int RunModal(const char* name, DialogProc proc, std::vector<Step> steps);
  // The same for any call that runs a modal loop (GetOpenFileName, ...); returns its result.
  int RunSteps(const std::function<int()>& run, std::vector<Step> steps);

  // Ends the modal dialog from a step, after a look at it, without any input.
  static void EndWithoutInput(HWND dialog, int result);

  // The settings file's text, and whether it exists.
  std::string SettingsText() const;
  bool SettingsFileExists() const;
  std::string SettingsPath() const;

  // How many client pixels of the window have the colour.
  static int CountPixels(HWND hwnd, COLORREF colour);
  // Every visible TrStatic with text shows both black and white ink: it is drawn in relief.
  static void ExpectLabelsInRelief(HWND dialog);

  // The text and the enabled state of a dialog's control.
  static std::string ItemText(HWND dialog, int id);
  static bool ItemEnabled(HWND dialog, int id);
  // The id of the control that has the focus (0 for none).
  static int FocusId();

  std::string configDir_;  // XDG_CONFIG_HOME of this test
  HWND main_ = 0;
};

}  // namespace program_dialog_test
