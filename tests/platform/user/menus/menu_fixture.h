// The menu tests' own menus, a main window that logs what it gets, and helpers that find
// bar items and open drop-down items on the screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/rect_ops.h"
#include "platform/user/menus/menu.h"
#include "platform/user/menus/menu_state.h"
#include "platform/user/resources.h"
#include "platform/user/user.h"
#include "platform/user/user_state.h"
#include "tests/support/message_log.h"
#include "tests/support/w16_testing.h"

namespace menu_test {

using namespace w16;
namespace wt = w16::testing;

// Command ids of the test menus.
enum : UINT {
  kOpen = 101,
  kSave = 102,  // greyed
  kExit = 103,
  kRun = 110,    // a command on the bar
  kQuiet = 111,  // a greyed command on the bar
  kTick = 120,   // checked
  kDeep = 130,   // in a cascading popup
  kAbout = 140,  // in the popup at the right end
  kHalt = 150,   // the other menu's command on the bar
};

// Bar positions of "TESTMENU".
enum : int { kFileMenu = 0, kRunItem = 1, kQuietItem = 2, kViewMenu = 3, kHelpMenu = 4 };

inline void RegisterTestMenus() {
  MenuTemplate main;
  main.name = "TESTMENU";
  main.items = {
      {"&File",
       0,
       MF_POPUP,
       {{"&Open", kOpen, MF_STRING, {}},
        {"&Save", kSave, MF_GRAYED, {}},
        {"", 0, MF_SEPARATOR, {}},
        {"E&xit", kExit, MF_STRING, {}}}},
      {"&Run!", kRun, MF_STRING, {}},
      {"&Quiet!", kQuiet, MF_GRAYED, {}},
      {"&View",
       0,
       MF_POPUP,
       {{"&Ticked", kTick, MF_CHECKED, {}},
        {"&More", 0, MF_POPUP, {{"&Deep", kDeep, MF_STRING, {}}}}}},
      {"&Help", 0, MF_POPUP | MF_HELP, {{"&About...", kAbout, MF_STRING, {}}}},
  };
  RegisterMenuTemplate(main);
  MenuTemplate halt;
  halt.name = "HALT";
  halt.items = {
      {"&File", 0, MF_POPUP, {{"&Open", kOpen, MF_GRAYED, {}}}},
      {"&Halt!", kHalt, MF_STRING, {}},
  };
  RegisterMenuTemplate(halt);
}

using w16::testing::Handler;
using w16::testing::Log;
using w16::testing::Logged;
using w16::testing::OnMessage;

// The ids of the commands the window got, in order (WM_COMMAND with lParam 0).
inline std::vector<UINT> Commands(HWND hwnd, UINT message = WM_COMMAND) {
  std::vector<UINT> out;
  for (const Logged& l : Log())
    if (l.hwnd == hwnd && l.message == message) {
      EXPECT_EQ(l.lParam, 0);
      out.push_back(l.wParam);
    }
  return out;
}

inline int Count(HWND hwnd, UINT message) {
  int n = 0;
  for (const Logged& l : Log())
    if (l.hwnd == hwnd && l.message == message) ++n;
  return n;
}

// The drop-down and cascading menus on the screen, outermost first.
inline std::vector<HWND> OpenPopups() {
  std::vector<HWND> out;
  for (HWND t : detail::state().topLevels) {
    detail::Window* w = detail::Find(t);
    if (w && (w->exStyle & WS_EX_W16_POPUPMENU) && (w->style & WS_VISIBLE))
      out.insert(out.begin(), t);
  }
  return out;
}

inline RECT ScreenRectOf(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return r;
}

inline POINT Center(const RECT& r) {
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A bar item's rectangle on the screen.
inline RECT BarItemRect(HWND hwnd, int index) {
  detail::Menu* m = detail::FindMenu(GetMenu(hwnd));
  if (!m) return RECT{};
  detail::LayoutBar(m, detail::BarRectInWindow(hwnd));
  RECT r = m->items[static_cast<std::size_t>(index)].rect;
  RECT wr = ScreenRectOf(hwnd);
  detail::Offset(r, wr.left, wr.top);
  return r;
}

inline RECT PopupItemRect(HWND popup, int index) {
  return detail::PopupItemScreenRect(popup, index);
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wt::ResetLayer();
    detail::ResetMenus();
    ClearResourceTemplates();
    RegisterTestMenus();
    Log().clear();
    OnMessage() = nullptr;
    WNDCLASS wc;
    wc.lpfnWndProc = w16::testing::LoggingProc;
    wc.hInstance = kInstance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "MenuMain";
    wc.lpszMenuName = "TestMenu";
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  void TearDown() override {
    OnMessage() = nullptr;
    wt::ResetLayer();
    detail::ResetMenus();
    ClearResourceTemplates();
    Log().clear();
  }

  // The main window with its class menu "TestMenu", shown and active.
  HWND MainWindow(int x = 100, int y = 100, int w = 500, int h = 300) {
    HWND hwnd = CreateWindow("MenuMain", "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, w, h, 0,
                             0, kInstance, nullptr);
    wt::RunUntilIdle();
    Log().clear();
    return hwnd;
  }

  // Runs the queue; each time a menu loop waits for input, the next step runs. A loop
  // still waiting when the steps are used up fails the test and is sent Escapes; one that
  // waits on after that ends the test program (the headless host says so).
  void RunSteps(std::vector<std::function<void()>> steps) {
    std::size_t next = 0;
    int extra = 0;
    wt::SetScript([&, steps]() {
      if (next < steps.size()) {
        steps[next++]();
        return true;
      }
      if (extra++ > 0) return false;
      ADD_FAILURE() << "a menu loop still waits after every step";
      for (int i = 0; i < 4; ++i) wt::PressKey(VK_ESCAPE);
      return true;
    });
    wt::RunUntilIdle();
    EXPECT_EQ(next, steps.size()) << "steps the menu loop never asked for";
    wt::SetScript(nullptr);
    EXPECT_FALSE(detail::IsTracking());
  }

  static constexpr HINSTANCE kInstance = 1;
};

}  // namespace menu_test
