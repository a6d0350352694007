#include "controls/trstatic.h"

#include "platform/gdi/gdi.h"
#include "platform/user/controls/controls.h"

using namespace w16;

WindowProc SystemStaticProc = nullptr;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// GetWindowText's limit: at most 254 characters are drawn.
constexpr int kTextLimit = 255;

HFONT FontOf(HWND hwnd) {
  return static_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
}

void PaintText(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  HFONT font = FontOf(hwnd);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : 0;
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  SetBkMode(dc, TRANSPARENT);

  char text[kTextLimit + 1] = {};
  GetWindowText(hwnd, text, kTextLimit);
  const auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  const UINT format = static_cast<UINT>(style & 0x0003) | DT_WORDBREAK;
  const bool raised = (style & TRS_RAISED) != 0;

  // Engraved: the white copy one pixel right of and below the black text, which is drawn
  // last at the client position. Raised: white at the client position, the black copy
  // at (+1, +1) on top.
  SetTextColor(dc, kWhite);
  if (!raised) OffsetRect(&r, 1, 1);
  DrawText(dc, text, lstrlen(text), &r, format);
  SetTextColor(dc, kBlack);
  if (raised)
    OffsetRect(&r, 1, 1);
  else
    OffsetRect(&r, -1, -1);
  DrawText(dc, text, lstrlen(text), &r, format);

  if (FontOf(hwnd)) SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

// The one-pixel border as a sunken frame: shadow on the left and top, white on the right
// and bottom. LineTo leaves its end point, so the top-right and bottom-left corners stay
// as they were.
void PaintFrame(HWND hwnd) {
  // Without WS_BORDER the control has no border to paint, and the frame's lines would
  // fall outside it, on the dialog: nothing is drawn.
  if (!(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_BORDER)) return;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  RECT r;
  GetClientRect(hwnd, &r);  // (0, 0, cw, ch): the border lies on 0 and cw + 1, 0 and ch + 1
  HPEN shadow = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ oldPen = SelectObject(dc, shadow);
  MoveTo(dc, r.left, r.bottom);
  LineTo(dc, r.left, r.top);
  LineTo(dc, r.right + 1, r.top);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  DeleteObject(shadow);
  MoveTo(dc, r.right + 1, r.top + 1);
  LineTo(dc, r.right + 1, r.bottom + 1);
  LineTo(dc, r.left, r.bottom + 1);
  SelectObject(dc, oldPen);
  ReleaseDC(hwnd, dc);
}

}  // namespace

WORD RegisterTrStaticClass(HINSTANCE instance) {
  WNDCLASS system;
  GetClassInfo(0, "static", &system);
  SystemStaticProc = system.lpfnWndProc;

  WNDCLASS wc;
  wc.style = CS_GLOBALCLASS | CS_PARENTDC;
  wc.lpfnWndProc = TrStaticWndProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 6;
  wc.hInstance = instance;
  wc.hIcon = 0;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = GetStockObject(LTGRAY_BRUSH);
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = "TrStatic";
  return RegisterClass(&wc);
}

LRESULT TrStaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      InvalidateRect(hwnd, nullptr, TRUE);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT:
      PaintText(hwnd);
      return 0;
    case WM_NCPAINT:
      PaintFrame(hwnd);  // the platform's own border is never drawn
      return 0;
    case WM_SETFONT:  // no repaint, whatever lParam asks
      return MAKELRESULT(SetWindowWord(hwnd, kTrStaticFontWord, wParam), 0);
    case WM_GETFONT:
      return MAKELRESULT(GetWindowWord(hwnd, kTrStaticFontWord), 0);
    case WM_NCHITTEST:
      if (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & TRS_HITTEST)
        return DefWindowProc(hwnd, message, wParam, lParam);
      return HTTRANSPARENT;
    case WM_GETDLGCODE:
      // The system static control's answer makes the dialog manager pass a label's
      // mnemonic on to the control after it.
      if (!SystemStaticProc) return DLGC_STATIC;
      return CallWindowProc(SystemStaticProc, hwnd, message, wParam, lParam);
    case WM_RBUTTONDOWN:
      SendMessage(GetParent(hwnd), WM_COMMAND, GetWindowWord(hwnd, GWW_ID),
                  MAKELPARAM(hwnd, BN_CLICKED));
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
