/*
 * Registers a window class, creates and shows its window, and dispatches messages until the quit
 * message arrives. A demo's procedure must pass WM_DESTROY on to DemoDefaultProc, or the loop
 * would go on after its window is gone.
 */
#include "demo_window.h"

#include <cstdio>

#include "platform/gdi/gdi.h"

using namespace w16;

LRESULT DemoDefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

int RunDemoWindow(const DemoWindow& window, void (*started)(HWND)) {
  WNDCLASS wc;
  wc.style = window.classStyle;
  wc.lpfnWndProc = window.proc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = window.className;
  wc.lpszMenuName = window.menuName;
  if (!RegisterClass(&wc)) {
    std::fprintf(stderr, "w16demo: cannot register the window class\n");
    return 1;
  }
  HWND hwnd = CreateWindow(window.className, window.title, WS_OVERLAPPEDWINDOW, window.x, window.y,
                           window.cx, window.cy, 0, window.menu, 0, nullptr);
  if (!hwnd) {
    std::fprintf(stderr, "w16demo: cannot create the window\n");
    return 1;
  }
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  // Runs before the loop, so a message posted here is handled once the loop starts.
  if (started != nullptr) started(hwnd);

  MSG msg;
  while (GetMessage(&msg, 0, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // The value given to PostQuitMessage, 0 from DemoDefaultProc.
  return static_cast<int>(msg.wParam);
}
