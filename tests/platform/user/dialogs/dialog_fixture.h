// The dialog tests' own templates, a dialog procedure that records what it sees, a probe
// control class that logs its messages, and a plain main window to own dialogs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/input.h"
#include "tests/support/w16_testing.h"

namespace dialog_test {

using namespace w16;

// Control ids of the template "Keys".
enum : int {
  kNameLabel = 100,
  kNameEdit = 101,
  kOffLabel = 102,
  kOffEdit = 103,  // disabled: Tab and its label's mnemonic pass it by
  kRadio1 = 201,
  kRadio2 = 202,
  kRadio3 = 203,
  kRadioHidden = 204,  // not visible: the arrows pass it by
  kCheck = 301,
  kPush = 302,  // a plain push button ("&Push")
};

// What the test dialog procedure saw, and how it answers.
struct Record {
  std::vector<std::string> events;  // "dialog WM_SETFONT", "probe 2 WM_CREATE", ...
  std::vector<int> commands;        // WM_COMMAND ids from buttons and menus, in order
  std::vector<WORD> codes;          // their notification codes
  HWND initFocus = 0;               // WM_INITDIALOG's 16-bit parameter
  LPARAM initParam = 0;
  BOOL initResult = TRUE;
  bool endOnCancel = true;  // IDCANCEL ends the dialog with IDCANCEL
  bool endOnOk = true;      // IDOK ends it with IDOK
  std::function<void(HWND)> onInit;
  std::function<void(HWND, int)> onCommand;
  HBRUSH dialogBrush = 0;           // the answer to WM_CTLCOLOR with CTLCOLOR_DLG, when set
  std::vector<WORD> ctlColorTypes;  // every WM_CTLCOLOR's control type
};
Record& Rec();
BOOL TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The main window's record: the colour questions and clicks that reached it.
struct MainRecord {
  std::vector<WORD> ctlColorTypes;
  int clicks = 0;
  int keys = 0;
};
MainRecord& Main();

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A visible, active top-level window to own dialogs.
  HWND MakeMainWindow();
  // Dispatches through the dialog's keyboard interface until the queue is idle, as a
  // loop that gives every message to IsDialogMessage does.
  void Pump(HWND dialog);
  // The id of the control that has the focus (0 for none).
  static int FocusId();
  static std::string Out(const std::string& file) {
    return std::string(DIALOG_TEST_OUTPUT_DIR) + "/" + file;
  }
};

}  // namespace dialog_test
