#include "dialogs/dialog_colour.h"

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

using namespace w16;

namespace {

void SetColours(HDC dc, COLORREF text, COLORREF background, int mode) {
  SetTextColor(dc, text);
  SetBkColor(dc, background);
  SetBkMode(dc, mode);
}

LRESULT Brush(int stock) {
  return MAKELRESULT(GetStockObject(stock), 0);
}

}  // namespace

LRESULT DialogCtlColor(HWND window, HDC dc, HWND control, WORD type) {
  (void)window;
  // System colours are read at every call, so they follow the user's colour settings;
  // the brushes are stock objects and do not.
  switch (type) {
    case CTLCOLOR_EDIT:
    case CTLCOLOR_LISTBOX:
      SetColours(dc, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW), OPAQUE);
      return Brush(WHITE_BRUSH);
    case CTLCOLOR_BTN:
      if (GetDlgCtrlID(control) == kWhiteCheckBoxId) {
        SetColours(dc, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW), OPAQUE);
        return Brush(WHITE_BRUSH);
      }
      SetColours(dc, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE), OPAQUE);
      return Brush(LTGRAY_BRUSH);
    case CTLCOLOR_MSGBOX:
    case CTLCOLOR_DLG:
    case CTLCOLOR_SCROLLBAR:
    case CTLCOLOR_STATIC:
      SetColours(dc, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE), OPAQUE);
      return Brush(LTGRAY_BRUSH);
    case CTLCOLOR_METER:
      // The Meter swaps the two: a blue bar with white figures, white with blue figures.
      SetColours(dc, RGB(0, 0, 255), RGB(255, 255, 255), TRANSPARENT);
      return Brush(LTGRAY_BRUSH);
    default:
      return Brush(LTGRAY_BRUSH);
  }
}

LRESULT DialogCtlColorMessage(HWND window, WPARAM wParam, LPARAM lParam) {
  const auto l = static_cast<std::uintptr_t>(lParam);
  return DialogCtlColor(window, wParam, LOWORD(l), HIWORD(l));
}
