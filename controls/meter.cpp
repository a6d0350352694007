#include "controls/meter.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/dialogs.h"

using namespace w16;

namespace {

// Stores a word of the state and repaints at once, so that a caller busy with a long
// computation still sees the new value on the screen when the message returns.
LRESULT SetAndRepaint(HWND hwnd, int offset, WPARAM value) {
  WORD previous = SetWindowWord(hwnd, offset, value);
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
  return MAKELRESULT(previous, 0);
}

void SwapColours(HDC dc) {
  COLORREF background = GetBkColor(dc);
  COLORREF text = SetTextColor(dc, background);
  SetBkColor(dc, text);
}

void PaintMeter(HWND hwnd) {
  // Range and position only through the control's own messages, so a subclass that
  // answers them decides what is shown.
  WORD range = LOWORD(static_cast<std::uintptr_t>(SendMessage(hwnd, MTR_GETRANGE, 0, 0)));
  WORD pos = LOWORD(static_cast<std::uintptr_t>(SendMessage(hwnd, MTR_GETPOS, 0, 0)));
  if (range == 0) {
    range = 1;
    pos = 0;
  }
  // 32-bit unsigned: a range of 700 at position 699 needs more than 16 bits. The whole
  // quotient is shown, so a position far above the range never prints as negative.
  const DWORD percent = (100u * pos) / range;
  char text[16];
  const int length = wsprintf(text, "%lu%%", percent);

  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  auto font = static_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : 0;

  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  // The parent's background colour is the empty part's, its text colour the bar's.
  SendMessage(GetParent(hwnd), WM_CTLCOLOR, dc, MAKELPARAM(hwnd, CTLCOLOR_METER));
  SwapColours(dc);

  RECT client;
  GetClientRect(hwnd, &client);
  const int width = client.right;
  const int height = client.bottom;
  // The product in 32 bits, divided unsigned. A position above the range fills the
  // whole width; the bar never reaches beyond it.
  const DWORD fill = static_cast<DWORD>(static_cast<LONG>(width)) * pos / range;
  RECT bar{0, 0, static_cast<int>(std::min<DWORD>(fill, static_cast<DWORD>(width))), height};

  SetTextAlign(dc, TA_CENTER | TA_TOP);
  const WORD textHeight = HIWORD(GetTextExtent(dc, "X", 1));
  // Unsigned 16-bit, as the control has always placed it: a font taller than the control
  // puts the figures far below, out of sight.
  const int x = width / 2;
  const int y = static_cast<WORD>(static_cast<WORD>(static_cast<WORD>(height) - textHeight) / 2);

  ExtTextOut(dc, x, y, ETO_CLIPPED | ETO_OPAQUE, &bar, text, static_cast<UINT>(length), nullptr);
  bar.left = bar.right;
  bar.right = width;
  SwapColours(dc);
  ExtTextOut(dc, x, y, ETO_CLIPPED | ETO_OPAQUE, &bar, text, static_cast<UINT>(length), nullptr);

  if (font) SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

}  // namespace

WORD RegisterMeterClass(HINSTANCE instance) {
  WNDCLASS wc;
  wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MeterWndProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 6;
  wc.hInstance = instance;
  wc.hIcon = 0;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = 0;  // every pixel is painted by the control
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = "Meter";
  return RegisterClass(&wc);
}

LRESULT MeterWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      SendMessage(hwnd, MTR_SETRANGE, 100, 0);
      SendMessage(hwnd, MTR_SETPOS, 50, 0);
      return 0;
    case MTR_SETRANGE:
      return SetAndRepaint(hwnd, kMeterRangeWord, wParam);
    case MTR_GETRANGE:
      return MAKELRESULT(GetWindowWord(hwnd, kMeterRangeWord), 0);
    case MTR_SETPOS:
      return SetAndRepaint(hwnd, kMeterPosWord, wParam);
    case MTR_GETPOS:
      return MAKELRESULT(GetWindowWord(hwnd, kMeterPosWord), 0);
    case WM_PAINT:
      PaintMeter(hwnd);
      return 0;
    case WM_SETFONT: {
      WORD previous = SetWindowWord(hwnd, kMeterFontWord, wParam);
      if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
      return MAKELRESULT(previous, 0);
    }
    case WM_GETFONT:
      return MAKELRESULT(GetWindowWord(hwnd, kMeterFontWord), 0);
    case WM_ENABLE:
      // Enabled and disabled look the same; the repaint keeps it so whatever the parent
      // answers.
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_NCHITTEST:
      return HTTRANSPARENT;  // clicks go to the window beneath
    case WM_GETDLGCODE:
      return DLGC_STATIC;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT MeterSetRange(HWND dialog, int id, WORD range) {
  return SendDlgItemMessage(dialog, id, MTR_SETRANGE, range, 0);
}

LRESULT MeterSetPos(HWND dialog, int id, WORD position) {
  return SendDlgItemMessage(dialog, id, MTR_SETPOS, position, 0);
}

LRESULT MeterGetRange(HWND dialog, int id) {
  return SendDlgItemMessage(dialog, id, MTR_GETRANGE, 0, 0);
}

LRESULT MeterGetPos(HWND dialog, int id) {
  return SendDlgItemMessage(dialog, id, MTR_GETPOS, 0, 0);
}
