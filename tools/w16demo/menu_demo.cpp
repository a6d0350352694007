// The menu demo: a menu bar laid out like the program's (popups, a command on the bar, a
// popup at the right end, greyed items, a system menu with Close greyed on demand). Every
// command chosen is printed on stdout.
#include <cstdio>

#include "demo_window.h"
#include "platform/user/menus/menu.h"
#include "platform/user/user.h"

using namespace w16;

namespace {

enum : UINT { kOpen = 10, kGo = 12, kSave = 13, kExit = 17, kLock = 30, kAbout = 19 };

HMENU BuildMenu() {
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, kOpen, "&Open Surface...");
  AppendMenu(file, MF_SEPARATOR, 0, nullptr);
  AppendMenu(file, MF_STRING | MF_GRAYED, kSave, "&Save Output...");
  AppendMenu(file, MF_SEPARATOR, 0, nullptr);
  AppendMenu(file, MF_STRING, kExit, "&Exit");
  HMENU options = CreatePopupMenu();
  AppendMenu(options, MF_STRING, kLock, "&Lock Close");
  HMENU help = CreatePopupMenu();
  AppendMenu(help, MF_STRING, kAbout, "&About...");
  HMENU bar = CreateMenu();
  AppendMenu(bar, MF_POPUP, file, "&File");
  AppendMenu(bar, MF_STRING, kGo, "&Go!");
  AppendMenu(bar, MF_POPUP, options, "&Options");
  AppendMenu(bar, MF_POPUP | MF_HELP, help, "&Help");
  return bar;
}

LRESULT DemoWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      std::printf("command %u\n", static_cast<unsigned>(wParam));
      std::fflush(stdout);
      if (wParam == kExit) SendMessage(hwnd, WM_CLOSE, 0, 0);
      if (wParam == kLock) {
        // Greys the system menu's Close (and so Alt+F4 and the desktop's close button).
        HMENU sys = GetSystemMenu(hwnd, FALSE);
        bool locked = GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED;
        EnableMenuItem(sys, SC_CLOSE, MF_BYCOMMAND | (locked ? MF_ENABLED : MF_GRAYED));
        CheckMenuItem(GetMenu(hwnd), kLock, MF_BYCOMMAND | (locked ? MF_UNCHECKED : MF_CHECKED));
      }
      return 0;
    }
  }
  return DemoDefaultProc(hwnd, message, wParam, lParam);
}

}  // namespace

int RunMenuDemo() {
  RECT r{0, 0, 400, 240};
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, TRUE);
  return RunDemoWindow({.className = "MenuDemo",
                        .title = "w16demo menus",
                        .proc = DemoWndProc,
                        .menu = BuildMenu(),
                        .x = 80,
                        .y = 60,
                        .cx = r.right - r.left,
                        .cy = r.bottom - r.top});
}
