/*
 * Brings the program up and runs it to its end: WinMain passes the window from StartSterex to
 * RunMessageLoop, whose result becomes its own. AppState carries the instance and two menu handles
 * between the steps. The instance is stored before any window exists, and the menus are fetched
 * once the main window does.
 */
#include "app/startup.h"

#include "app/default_pattern.h"
#include "app/main_window.h"
#include "app/settings/load_settings.h"
#include "app/state/app_state.h"
#include "controls/meter.h"
#include "controls/trstatic.h"
#include "platform/gdi/gdi.h"
#include "platform/user/menus/menu.h"
#include "platform/user/user.h"

using namespace w16;

namespace {

BOOL RegisterMainWindowClass(HINSTANCE instance) {
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = WNDPROC;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, "Sterex");
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = GetStockObject(WHITE_BRUSH);
  wc.lpszMenuName = "Sterex";
  wc.lpszClassName = kMainClassName;
  return RegisterClass(&wc) != 0;
}

}  // namespace

HWND StartSterex(HINSTANCE instance, HINSTANCE previous, int show) {
  AppState.Instance = instance;
  // A nonzero previous means the classes are taken as registered already, and CreateWindow below
  // relies on that.
  if (!previous) {
    if (!RegisterMainWindowClass(instance)) return 0;
    if (!RegisterMeterClass(instance)) return 0;
    if (!RegisterTrStaticClass(instance)) return 0;
  }
  // Both loads come before CreateWindow, which sends messages to the window procedure before it
  // returns.
  LoadSettings();
  LoadDefaultPattern();
  HWND window = CreateWindow(kMainClassName, "Sterex", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, instance, nullptr);
  if (!window) return 0;
  ShowWindow(window, show);
  UpdateWindow(window);
  AppState.StopMenu = LoadMenu(instance, "STOP");
  // FALSE asks for the window's own copy of the system menu, which can be changed without
  // affecting other windows.
  AppState.SystemMenu = GetSystemMenu(window, FALSE);
  return window;
}

std::int16_t RunMessageLoop(HWND window) {
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // The window is gone by now; reverting its system menu is then a no-op.
  GetSystemMenu(window, TRUE);
  DestroyMenu(AppState.StopMenu);
  AppState.StopMenu = 0;
  AppState.SystemMenu = 0;
  // GetMessage returns 0 on WM_QUIT, so msg still holds that message and its exit code.
  return static_cast<std::int16_t>(msg.wParam);
}

std::int16_t WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
  HWND window = StartSterex(instance, previous, show);
  // A start that fails (a class or the main window cannot be made) is no success: the
  // exit code says so.
  if (!window) return 1;
  return RunMessageLoop(window);
}
