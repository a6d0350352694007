// Shared pieces of the standard controls: records in window extra bytes, WM_CTLCOLOR,
// notifications, fonts, bevels, focus rectangles and the clipboard.
#include "platform/user/controls/control_support.h"

#include <algorithm>
#include <cstring>

#include "platform/user/user_state.h"

namespace w16::detail {

// Gives control window procedures a per-window record, message helpers to the parent and small
// drawing routines. The record pointer lives as raw bytes at the start of the window's extra
// storage; reading it back requires a matching class procedure, so another class's bytes are not
// taken for a record. Bevels, frames and framed buttons are built from one-colour rectangle fills,
// and fonts are selected only for a bounded scope.
void* ControlRecord(HWND hwnd, WindowProc classProc) {
  Window* w = Find(hwnd);
  if (!w || !w->cls || w->cls->proc != classProc ||
      w->extra.size() < static_cast<std::size_t>(kControlExtraBytes))
    return nullptr;
  void* p = nullptr;
  std::memcpy(&p, w->extra.data(), sizeof p);
  return p;
}

void SetControlRecord(HWND hwnd, void* record) {
  Window* w = Find(hwnd);
  if (!w || w->extra.size() < static_cast<std::size_t>(kControlExtraBytes)) return;
  std::memcpy(w->extra.data(), &record, sizeof record);
}

// The reply to WM_CTLCOLOR is used as the background brush. A control with neither an explicit
// owner nor a parent is asked itself.
HBRUSH ControlColor(HWND control, HDC dc, WORD type, HWND colorOwner) {
  HWND owner = colorOwner ? colorOwner : GetParent(control);
  if (!owner) owner = control;
  auto brush = static_cast<HBRUSH>(SendMessage(owner, WM_CTLCOLOR, dc, MAKELPARAM(control, type)));
  if (brush) return brush;
  // An owner that answers nothing gets the standard colours.
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  // A system colour index plus one stands for a brush, so index 0 does not become the null handle.
  return static_cast<HBRUSH>(COLOR_WINDOW + 1);
}

void NotifyParent(HWND control, WORD code, HWND target) {
  HWND parent = target ? target : GetParent(control);
  if (!parent) return;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
              MAKELPARAM(control, code));
}

int FontLineHeight(HFONT font) {
  HDC dc = GetDC(0);
  if (!dc) return 13;
  TEXTMETRIC tm;
  {
    // The inner block restores the old font before the device context is released.
    FontScope scope(dc, font);
    GetTextMetrics(dc, &tm);
  }
  ReleaseDC(0, dc);
  return tm.tmHeight > 0 ? tm.tmHeight : 13;
}

void FillSys(HDC dc, const RECT& r, int colorIndex) {
  FillRect(dc, &r, static_cast<HBRUSH>(colorIndex + 1));
}

void FillColor(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void FrameSys(HDC dc, const RECT& r, int colorIndex) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  FillSys(dc, RECT{r.left, r.top, r.right, r.top + 1}, colorIndex);
  FillSys(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, colorIndex);
  FillSys(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, colorIndex);
  FillSys(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, colorIndex);
}

void DrawBevel(HDC dc, const RECT& r, bool pressed, int shadowWidth) {
  if (pressed) {
    // Pressed: one shadow line at the top and left, the face moves down and right.
    FillSys(dc, RECT{r.left, r.top, r.right, r.top + 1}, COLOR_BTNSHADOW);
    FillSys(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, COLOR_BTNSHADOW);
    return;
  }
  // The highlight stops one pixel short, leaving the top right and bottom left corners to the
  // shadow.
  FillSys(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, COLOR_BTNHIGHLIGHT);
  FillSys(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, COLOR_BTNHIGHLIGHT);
  for (int i = 0; i < shadowWidth; ++i) {
    // Each pass moves one pixel inward, mitring the corners: for a 10 by 10 rectangle at 0,0, the
    // bottom rows are y 9 from x 0 to 9, then y 8 from x 1 to 8.
    FillSys(dc, RECT{r.left + i, r.bottom - 1 - i, r.right - i, r.bottom - i}, COLOR_BTNSHADOW);
    FillSys(dc, RECT{r.right - 1 - i, r.top + i, r.right - i, r.bottom - i}, COLOR_BTNSHADOW);
  }
}

void DrawFramedButton(HDC dc, const RECT& r, bool pressed) {
  FrameSys(dc, r, COLOR_WINDOWFRAME);
  RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  FillSys(dc, in, COLOR_BTNFACE);
  DrawBevel(dc, in, pressed, 2);
}

void DrawArrow(HDC dc, const RECT& r, bool up, COLORREF color) {
  int w = r.right - r.left, h = r.bottom - r.top;
  int rows = std::max(2, std::min(w, h) / 4);
  int cx = r.left + w / 2, top = r.top + (h - rows) / 2;
  HBRUSH b = CreateSolidBrush(color);
  for (int i = 0; i < rows; ++i) {
    // Row widths are 2 * half + 1. A 16 by 16 rectangle gives four rows, 1, 3, 5 and 7 pixels wide
    // when pointing up.
    int half = up ? i : rows - 1 - i;
    RECT line{cx - half - 1, top + i, cx + half, top + i + 1};
    FillRect(dc, &line, b);
  }
  DeleteObject(b);
}

void DrawFocusRect(HDC dc, const RECT& r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  auto dot = [dc](int x, int y) {
    COLORREF c = GetPixel(dc, x, y);
    // Inverting the colour bits means a second call with the same rectangle restores the pixels.
    if (c != CLR_INVALID) SetPixel(dc, x, y, c ^ 0x00FFFFFF);
  };
  for (int x = r.left; x < r.right; x += 2) {
    dot(x, r.top);
    // On a one-pixel-high rectangle both edges coincide, and a second inversion would erase the
    // dot.
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  // Starts below the top row and ends above the bottom one, so corners are not inverted twice.
  for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
}

std::string WindowTextOf(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  // The extra byte holds the terminator; the resize below trims to the count actually copied.
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  int got = GetWindowText(hwnd, s.data(), n + 1);
  s.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return s;
}

DWORD StyleOf(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

}  // namespace w16::detail
