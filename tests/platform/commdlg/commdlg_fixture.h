// File dialog tests: a temporary directory tree per test (also the home folder), the
// record as the program fills it, a hook that records and colours, and a script of steps
// that drive the running dialog.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/commdlg/commdlg.h"
#include "platform/w16.h"
#include "tests/support/w16_testing.h"

namespace commdlg_test {

using namespace w16;

// What the test hook saw and how it answers.
struct HookLog {
  std::vector<UINT> messages;
  LPARAM initParam = 0;
  HBRUSH brush = 0;  // answers every WM_CTLCOLOR with it, and grey ink on it, when set
};
HookLog& Hook();
UINT TestHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The program's template for the dialog (TrStatic labels).
constexpr const char* kProgramTemplate = "OpenSaveDlg";
// "Bitmap Files( *.BMP )" with "*.bmp", "DIB Files( *.DIB )" with "*.dib".
extern const char kBitmapFilter[];

class FileDialogTest : public ::testing::Test {
 public:
  using Step = std::function<void(HWND active)>;
  // What a list (or combo box) holds, and a click or double click on one of its items.
  static std::vector<std::string> Items(HWND dialog, int id);
  static std::string Text(HWND dialog, int id);
  static void ClickItem(HWND dialog, int id, int index, bool twice = false);
  static int FocusId();
  // Replaces the name field's text with `text` and presses Enter.
  static void TypeName(HWND dialog, const std::string& text);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes an empty file (and its folders) under the tree; returns its full path.
  std::string File(const std::string& relative);
  std::string Folder(const std::string& relative);
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

  // The record as the program fills it: its template and hook, an 80-byte file name and a
  // 14-byte title, the bitmap filters, "bmp" as the default extension.
  void ProgramRecord(DWORD flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE |
                                   OFN_ENABLEHOOK | OFN_HIDEREADONLY);

  // Runs the steps, one each time the dialog's loop waits for input; each gets the active
  // window (the dialog, or a message box over it). A dialog still open after the last
  // step fails the test.
  BOOL Run(std::vector<Step> steps, bool save = false);

  static std::string Out(const std::string& file) {
    return std::string(COMMDLG_TEST_OUTPUT_DIR) + "/" + file;
  }

  std::string root_;  // the tree, also $HOME
  HWND owner_ = 0;
  HWND dialog_ = 0;  // the file dialog, once the first step ran
  bool ownerDisabled_ = false;
  OPENFILENAME ofn_;
  char file_[80] = "";
  char title_[14] = "";

 private:
  std::string savedCwd_;
  std::string savedHome_;
};

}  // namespace commdlg_test
