// A clean layer with the program's two control classes, a parent window that records
// what its controls tell it and answers their colour question as told, and reference
// text masks drawn by plain GDI calls to compare the controls' pixels with.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialogs.h"
#include "tests/support/w16_testing.h"

namespace progctl_test {

using namespace w16;

constexpr HINSTANCE kInstance = 1;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kParentGreen = RGB(0, 160, 0);  // the parent's own background

// What reached the parent window.
struct ParentRecord {
  bool programColours = false;  // answer WM_CTLCOLOR with DialogCtlColor, else leave it
  std::vector<POINT> leftClicks;
  std::vector<POINT> rightClicks;
  std::vector<std::pair<WPARAM, LPARAM>> commands;
  std::vector<WORD> ctlColorTypes;
};
ParentRecord& Parent();

// Which pixels a drawing makes black on white, row by row.
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<bool> ink;
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           ink[static_cast<std::size_t>(y * width + x)];
  }
  int Count() const;
};

// Sets a system colour for one scope; the layer keeps system colours across tests.
class SysColorOverride {
 public:
  SysColorOverride(int index, COLORREF colour) : m_index(index), m_old(GetSysColor(index)) {
    SetSysColor(index, colour);
  }
  ~SysColorOverride() { SetSysColor(m_index, m_old); }
  SysColorOverride(const SysColorOverride&) = delete;
  SysColorOverride& operator=(const SysColorOverride&) = delete;

 private:
  int m_index;
  COLORREF m_old;
};

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A child of the parent window, shown.
  HWND Child(const char* cls, int id, DWORD style, int x, int y, int w, int h,
             const char* text = "");
  // Draws with `draw` (black text, transparent, into a white w by h client area) on a
  // scratch window and returns which pixels turned black.
  static Mask DrawnMask(int w, int h, const std::function<void(HDC)>& draw);

  HWND parent = 0;  // 400 by 300 client area at (100, 100)
};

}  // namespace progctl_test
