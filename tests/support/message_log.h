// A window procedure for tests that logs every message it gets and lets the running test
// answer messages itself before DefWindowProc does.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/user/user.h"

namespace w16::testing {

struct Logged {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

inline std::vector<Logged>& Log() {
  static std::vector<Logged> log;
  return log;
}

// Answers a message (a value) or leaves it to DefWindowProc (nullopt).
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
inline Handler& OnMessage() {
  static Handler h;
  return h;
}

inline LRESULT LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Log().push_back({hwnd, message, wParam, lParam});
  if (OnMessage())
    if (auto r = OnMessage()(hwnd, message, wParam, lParam)) return *r;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace w16::testing
