// A clean layer per test, a window procedure that logs what it gets, and a per-test hook
// that can answer messages itself.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "tests/support/message_log.h"
#include "tests/support/w16_testing.h"

namespace user_test {

using namespace w16;

using w16::testing::Handler;
using w16::testing::Log;
using w16::testing::Logged;
using w16::testing::LoggingProc;
using w16::testing::OnMessage;

// The logged messages among `interesting`, in order, as (window, message) pairs.
inline std::vector<std::pair<HWND, UINT>> Sequence(std::initializer_list<UINT> interesting) {
  std::vector<std::pair<HWND, UINT>> out;
  for (const Logged& l : Log())
    for (UINT m : interesting)
      if (l.message == m) out.emplace_back(l.hwnd, l.message);
  return out;
}

inline int Count(HWND hwnd, UINT message) {
  int n = 0;
  for (const Logged& l : Log())
    if (l.hwnd == hwnd && l.message == message) ++n;
  return n;
}

inline const Logged* Last(HWND hwnd, UINT message) {
  const Logged* found = nullptr;
  for (const Logged& l : Log())
    if (l.hwnd == hwnd && l.message == message) found = &l;
  return found;
}

constexpr HINSTANCE kInstance = 1;

inline WORD RegisterTestClass(const char* name, UINT style = 0, int wndExtra = 0, HBRUSH brush = 0,
                              WindowProc proc = LoggingProc) {
  WNDCLASS wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = wndExtra;
  wc.hInstance = kInstance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = brush;
  wc.lpszClassName = name;
  return RegisterClass(&wc);
}

class UserFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    w16::testing::ResetLayer();
    Log().clear();
    OnMessage() = nullptr;
  }
  void TearDown() override {
    OnMessage() = nullptr;
    w16::testing::ResetLayer();
    Log().clear();
  }

  // A visible popup (no frame drawn by the desktop, no border) at a screen rectangle.
  HWND Popup(int x, int y, int w, int h, const char* cls = "Test", DWORD extraStyle = 0) {
    return CreateWindow(cls, "popup", WS_POPUP | WS_VISIBLE | extraStyle, x, y, w, h, 0, 0,
                        kInstance, nullptr);
  }
  HWND Child(HWND parent, int id, int x, int y, int w, int h, const char* cls = "Test",
             DWORD extraStyle = 0) {
    return CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | extraStyle, x, y, w, h, parent,
                        static_cast<HMENU>(id), kInstance, nullptr);
  }
};

}  // namespace user_test
