// The program with a surface and the shipped pattern in place, and the file dialogs
// answered by the test's script: a name typed and Enter, or Cancel.
#pragma once

#include <fstream>
#include <iterator>

#include "platform/commdlg/commdlg.h"
#include "platform/user/controls/controls.h"
#include "resources/command_ids.h"
#include "tests/app/app_fixture.h"

namespace app_test {

inline std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string Caption(HWND w) {
  char text[64] = {};
  GetWindowText(w, text, sizeof text);
  return text;
}

class SterexCommands : public SterexTest {
 protected:
  void SetUp() override {
    SterexTest::SetUp();
    WriteSettings(SmallScene());
    ASSERT_NE(Start(), 0);
    LoadShippedPattern();
    MakeSurface(201);
    boxes.clear();
    otherwise = [this] {
      if (steps.empty()) return false;
      auto step = steps.front();
      steps.pop_front();
      step(GetActiveWindow());
      return true;
    };
  }
  // The file dialog's answer: a name typed into its name field and Enter, or Cancel.
  void Choose(const std::string& path) {
    steps.push_back([this, path](HWND dialog) {
      captions.push_back(Caption(dialog));
      SetFocus(GetDlgItem(dialog, edt1));
      SendDlgItemMessage(dialog, edt1, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
      wt::TypeText(path);
      wt::PressKey(VK_RETURN);
    });
  }
  void Cancel() {
    steps.push_back([this](HWND dialog) {
      captions.push_back(Caption(dialog));
      wt::PressKey(VK_ESCAPE);
    });
  }
  bool GoEnabled() const { return !(ItemState(IDM_GO) & MF_GRAYED); }

  std::deque<std::function<void(HWND)>> steps;  // for the dialogs, in order
  std::vector<std::string> captions;            // of the dialogs the steps answered
};

}  // namespace app_test
