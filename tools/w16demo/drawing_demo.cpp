// The drawing demo: text and lines, a red cross at every left click, the clicks counted,
// what was typed shown; it ends on Escape or when closed.
#include <cstdio>
#include <cstring>
#include <vector>

#include "demo_window.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

using namespace w16;

namespace {

constexpr int kMaxTyped = 40;
constexpr int kCrossArm = 6;

// All that the window shows beyond its fixed text and lines. The typed text has one byte more than
// kMaxTyped for its terminator and starts zeroed.
struct DemoState {
  std::vector<POINT> clicks;
  char typed[kMaxTyped + 1] = {};
};

DemoState g_demo;

// Redraws everything from g_demo; the message handlers change the state and invalidate the window,
// and draw nothing themselves. BeginPaint also marks the area as painted, without which WM_PAINT
// would keep coming.
void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);

  // A frame of lines just inside the client area, and a diagonal under the text.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveTo(dc, 4, 4);
  LineTo(dc, client.right - 5, 4);
  LineTo(dc, client.right - 5, client.bottom - 5);
  LineTo(dc, 4, client.bottom - 5);
  LineTo(dc, 4, 4);
  MoveTo(dc, 10, 70);
  LineTo(dc, client.right - 10, client.bottom - 10);

  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  char line[64];
  std::snprintf(line, sizeof line, "Clicks: %zu", g_demo.clicks.size());
  TextOut(dc, 12, 12, line, lstrlen(line));
  std::snprintf(line, sizeof line, "Typed: %s", g_demo.typed);
  TextOut(dc, 12, 30, line, lstrlen(line));
  RECT hint{0, client.bottom - 30, client.right, client.bottom - 8};
  DrawText(dc, "Click to draw a cross; type; Escape or Close ends.", -1, &hint,
           DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(dc, red);
  for (const POINT& p : g_demo.clicks) {
    MoveTo(dc, p.x - kCrossArm, p.y);
    // LineTo leaves out its end point, hence the + 1: a click at x = 50 draws 44 to 56, six pixels
    // on both sides.
    LineTo(dc, p.x + kCrossArm + 1, p.y);
    MoveTo(dc, p.x, p.y - kCrossArm);
    LineTo(dc, p.x, p.y + kCrossArm + 1);
  }
  // A pen must not be deleted while it is selected, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(red);
  EndPaint(hwnd, &ps);
}

LRESULT DemoWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
      g_demo.clicks.push_back(MAKEPOINT(lParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_CHAR: {
      const std::size_t n = std::strlen(g_demo.typed);
      // Leaves out control characters such as Backspace and Enter, so the text only grows. The
      // last index written is 39, which keeps the zero at 40.
      if (wParam >= ' ' && n < kMaxTyped) {
        g_demo.typed[n] = static_cast<char>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) DestroyWindow(hwnd);
      return 0;
  }
  return DemoDefaultProc(hwnd, message, wParam, lParam);
}

}  // namespace

int RunDrawingDemo() {
  // The frame and the hint follow the client size, so the class style asks for a full repaint
  // whenever the width or height changes.
  return RunDemoWindow({.className = "W16Demo",
                        .title = "w16demo",
                        .proc = DemoWndProc,
                        .classStyle = CS_HREDRAW | CS_VREDRAW,
                        .x = 80,
                        .y = 60,
                        .cx = 400,
                        .cy = 300});
}
