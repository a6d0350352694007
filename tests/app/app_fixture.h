// The program in-process on the headless host: a private settings folder and working
// directory per test, start-up through the program's own start-up steps, message boxes
// recorded and answered by the test's script, and a hook on the main window that sees
// every repaint of a computation.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/state/app_state.h"
#include "app/settings/scene_settings.h"
#include "image/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/menus/menu.h"
#include "platform/user/user.h"
#include "tests/support/w16_testing.h"

namespace app_test {

using namespace w16;
namespace wt = w16::testing;
namespace fs = std::filesystem;

constexpr HINSTANCE kInstance = 1;

// A message box as it was up: its owner, text, caption and type, and whether the main
// window existed then.
struct SeenBox {
  HWND owner = 0;
  std::string text;
  std::string caption;
  UINT type = 0;
  bool mainWindowExisted = false;
};

class SterexTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The settings file's text (in the private settings folder), and reading it back.
  void WriteSettings(const std::string& text);
  std::string ReadSettings() const;
  // Settings for a small, quick picture with a pattern that does not exist, so a test
  // starts without a pattern unless it says otherwise; `extra` lines are added.
  static std::string SmallScene(const std::string& extra = "");

  // The start-up steps before the message loop; the main window.
  HWND Start(int show = SW_SHOWNORMAL, HINSTANCE previous = 0);
  // Posts a menu command to the main window and runs until the program is idle.
  void Command(UINT id);
  // A surface from function `id` as "&Generate Surface..." makes it, without the dialog.
  void MakeSurface(int id = 201);
  // An 8-bit pattern in the slot: the shipped default pattern.
  void LoadShippedPattern();

  // The menu item's state flags in the window's current menu (MF_GRAYED, ...).
  UINT ItemState(UINT id) const;
  // The picture as the batch driver computes it on one thread from the same pattern,
  // surface and settings; empty when the core refuses.
  std::vector<BYTE> ReferencePicture() const;
  std::vector<BYTE> PictureBytes() const;

  // Called at every repaint during a computation with the repaint's number: the first
  // comes from the fresh picture's invalidation and is dispatched by the first poll;
  // each later one follows a finished row, so repaint n means n - 1 rows are done.
  std::function<void(int)> onComputingPaint;

  std::vector<SeenBox> boxes;
  // How the next message boxes are answered, in order; Enter when none is left.
  std::deque<std::function<void(HWND)>> answers;
  // What the script does when no message box is up and a loop waits (a dialog, say);
  // false ends the test loudly.
  std::function<bool()> otherwise;

  HWND window = 0;
  fs::path dir;  // the test's folder: cwd/ is the working directory, config/ the settings

 private:
  fs::path oldCwd_;
};

// The message box that is up now, or 0.
HWND OpenMessageBox();

}  // namespace app_test
