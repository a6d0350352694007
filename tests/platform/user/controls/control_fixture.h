// A parent window for control tests: it records the notifications, colour questions and
// owner-draw requests its controls send, answers WM_CTLCOLOR with colours a test can
// choose, and draws owner-drawn items in a way pixels can show.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/w16.h"
#include "tests/support/w16_testing.h"

namespace control_test {

using namespace w16;

struct Notice {
  HWND control;
  int id;
  WORD code;
};

struct DrawCall {
  DRAWITEMSTRUCT dis;
  std::string text;  // the item's text, read back through the control
};

struct ParentLog {
  std::vector<Notice> notices;
  std::vector<std::pair<HWND, WORD>> colorAsks;  // control, type
  std::vector<MEASUREITEMSTRUCT> measures;
  std::vector<DrawCall> draws;
  std::vector<DELETEITEMSTRUCT> deletes;
  struct Scroll {
    UINT message;  // WM_HSCROLL or WM_VSCROLL
    WPARAM code;
    int pos;
    HWND bar;
  };
  std::vector<Scroll> scrolls;
  // The colours the parent answers with; 0 brush: the default answer.
  HBRUSH brush = 0;
  COLORREF text = RGB(0, 0, 0);
  COLORREF back = RGB(255, 255, 255);
  UINT measureHeight = 0;  // what WM_MEASUREITEM answers; 0 leaves the proposal

  int Count(int id, WORD code) const {
    int n = 0;
    for (const Notice& x : notices)
      if (x.id == id && x.code == code) ++n;
    return n;
  }
  std::vector<WORD> Codes(int id) const {
    std::vector<WORD> v;
    for (const Notice& x : notices)
      if (x.id == id) v.push_back(x.code);
    return v;
  }
};

ParentLog& Log();

constexpr HINSTANCE kInstance = 1;
constexpr const char* kParentClass = "ControlTestParent";

// Colours that no control uses by itself, to see that the parent's answer is used.
constexpr COLORREF kParentBrushColor = RGB(0, 160, 0);
constexpr COLORREF kParentTextColor = RGB(200, 0, 0);

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A visible top-level parent at (100, 100), client area 400 by 300.
  HWND parent() const { return m_parent; }
  HWND Make(const char* cls, const char* text, DWORD style, int id, int x, int y, int w, int h);
  // The parent answers WM_CTLCOLOR with kParentBrushColor and kParentTextColor.
  void UseParentColors();

  static POINT Center(HWND hwnd);
  static POINT OnScreen(HWND hwnd, int x, int y);
  static std::string Text(HWND hwnd);
  // Whether any pixel of the client rectangle `r` has the colour.
  static bool AnyPixel(HWND hwnd, const RECT& r, COLORREF color);
  static bool AnyPixel(HWND hwnd, COLORREF color);

 private:
  HWND m_parent = 0;
};

}  // namespace control_test
