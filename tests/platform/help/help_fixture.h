// A clean layer per test with its own settings folder and a folder for help files, and
// helpers that act on the viewer by intent.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/help/help.h"
#include "platform/help/help_viewer.h"
#include "platform/user/user.h"
#include "tests/support/w16_testing.h"

namespace help_test {

using namespace w16;
namespace wt = w16::testing;

class HelpFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "sterex-help-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    ::setenv("XDG_CONFIG_HOME", (m_dir + "/config").c_str(), 1);
    wt::ResetLayer();
  }
  void TearDown() override {
    wt::SetScript(nullptr);
    wt::ResetLayer();
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = m_dir + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  const std::string& dir() const { return m_dir; }

  static HWND Viewer() { return help::help_viewer_window(); }
  static std::string Topic() { return help::help_viewer_topic_id(); }

  static std::string Caption(HWND hwnd) {
    char text[128] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
  }

  // Clicks the middle of the first piece of the first jump to `target` that is on view;
  // false when there is none.
  static bool ClickJump(const std::string& target) {
    const help::Layout* layout = help::help_viewer_layout();
    if (!layout) return false;
    for (const help::Jump& jump : layout->jumps) {
      if (jump.target != target || jump.runs.empty()) continue;
      const help::Run& run = layout->runs[static_cast<std::size_t>(jump.runs.front())];
      const POINT origin = help::help_viewer_text_origin();
      wt::ClickClient(Viewer(), origin.x + run.x + run.width / 2,
                      origin.y + run.y + run.height / 2);
      wt::RunUntilIdle();
      return true;
    }
    return false;
  }

  static void ClickButton(int id) {
    ASSERT_TRUE(wt::ClickControl(Viewer(), id));
    wt::RunUntilIdle();
  }

 private:
  std::string m_dir;
};

}  // namespace help_test
