// DefWindowProc: the standard answer to every message a window procedure passes on. One
// switch, one named function per message.
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/rect_ops.h"
#include "platform/user/user.h"
#include "platform/user/user_state.h"

namespace w16 {
namespace {

using namespace detail;

LRESULT OnNcCreate(Window* w, LPARAM lParam) {
  auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
  if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
  return TRUE;
}

LRESULT OnSetText(Window* w, LPARAM lParam) {
  auto* text = reinterpret_cast<LPCSTR>(lParam);
  w->text = (text && !IS_INTRESOURCE(text)) ? text : "";
  const host::Host* h = H();
  if (IsTopLevel(w) && w->surface && h && h->set_title) h->set_title(w->surface, w->text.c_str());
  return TRUE;
}

LRESULT OnGetText(Window* w, WPARAM size, LPARAM lParam) {
  auto* buffer = reinterpret_cast<LPSTR>(lParam);
  if (!buffer || size == 0) return 0;
  std::size_t n = w->text.size();
  if (n > static_cast<std::size_t>(size) - 1) n = static_cast<std::size_t>(size) - 1;
  std::memcpy(buffer, w->text.data(), n);
  buffer[n] = '\0';
  return static_cast<LRESULT>(n);
}

LRESULT OnEraseBackground(Window* w, HDC dc) {
  HBRUSH brush = w->cls->background;
  if (!brush) return 0;
  RECT r{0, 0, ClientWidth(w), ClientHeight(w)};
  FillRect(dc, &r, brush);
  return 1;
}

LRESULT OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
  return 0;
}

// The plain one-pixel border in the window-frame colour, and the menu bar.
LRESULT OnNcPaint(Window* w) {
  HWND hwnd = w->hwnd;
  RECT in = NonClientInsets(w->style, w->exStyle, IsTopLevel(w));
  int bar = MenuBarHeight(w);
  if (in.left == 0 && in.top == 0 && bar == 0) return 0;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return 0;
  int ww = w->rect.right - w->rect.left, wh = w->rect.bottom - w->rect.top;
  if (in.left > 0) {
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    RECT sides[4] = {{0, 0, ww, 1}, {0, wh - 1, ww, wh}, {0, 0, 1, wh}, {ww - 1, 0, ww, wh}};
    for (const RECT& r : sides) FillRect(dc, &r, frame);
    DeleteObject(frame);
  }
  if (bar > 0) {
    RECT barRect{in.left, in.top, ww - in.right, in.top + bar};
    if (menu_hooks().paint_bar)
      menu_hooks().paint_bar(hwnd, w->menu, dc, &barRect);
    else
      FillRect(dc, &barRect, static_cast<HBRUSH>(COLOR_MENU + 1));
  }
  ReleaseDC(hwnd, dc);
  return 0;
}

LRESULT OnNcHitTest(Window* w, LPARAM lParam) {
  POINT p = MAKEPOINT(lParam);
  RECT wr;
  GetWindowRect(w->hwnd, &wr);
  if (!Contains(wr, p)) return HTNOWHERE;
  POINT o = ClientOriginOnScreen(w);
  RECT client{o.x, o.y, o.x + ClientWidth(w), o.y + ClientHeight(w)};
  if (Contains(client, p)) return HTCLIENT;
  RECT in = NonClientInsets(w->style, w->exStyle, IsTopLevel(w));
  int bar = MenuBarHeight(w);
  if (bar > 0 && p.y >= wr.top + in.top && p.y < wr.top + in.top + bar) return HTMENU;
  return HTBORDER;
}

LRESULT OnSetCursor(Window* w, WPARAM wParam, LPARAM lParam) {
  // The parent has the first say, so a dialog can set the cursor over its controls.
  if (!IsTopLevel(w) && w->parent && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
    return TRUE;
  auto code = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
  UINT mouse = HIWORD(static_cast<std::uintptr_t>(lParam));
  if (code == HTERROR) {
    if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)
      MessageBeep(0);
    return FALSE;
  }
  if (code == HTCLIENT) {
    // Only the window under the mouse sets its class cursor; a parent asked first
    // leaves it to the child.
    if (w->cls->cursor && wParam == w->hwnd) {
      SetCursor(w->cls->cursor);
      return TRUE;
    }
    return FALSE;
  }
  SetCursor(LoadCursor(0, IDC_ARROW));
  return FALSE;
}

LRESULT OnMouseActivate(Window* w, WPARAM wParam, LPARAM lParam) {
  if (!IsTopLevel(w) && w->parent) {
    LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
    if (r) return r;
  }
  return MA_ACTIVATE;
}

LRESULT OnActivate(HWND hwnd, WPARAM state) {
  if (state != WA_INACTIVE && !IsIconic(hwnd)) SetFocus(hwnd);
  return 0;
}

LRESULT OnCtlColor(HDC dc, LPARAM lParam) {
  WORD type = HIWORD(static_cast<std::uintptr_t>(lParam));
  if (type == CTLCOLOR_SCROLLBAR) {
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    return static_cast<LRESULT>(COLOR_SCROLLBAR + 1);
  }
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  return static_cast<LRESULT>(COLOR_WINDOW + 1);
}

LRESULT OnSysCommand(HWND hwnd, WPARAM command, LPARAM lParam) {
  switch (command & 0xFFF0) {
    case SC_CLOSE:
      // A greyed Close in the system menu refuses every close by the system: the menu
      // item, Alt+F4 and the desktop's close button all arrive here. Alt held meanwhile
      // was part of the desktop's own shortcut, not Alt alone.
      state().altAlone = false;
      if (menu_hooks().close_allowed && !menu_hooks().close_allowed(hwnd)) return 0;
      SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case SC_MINIMIZE:
      ShowWindow(hwnd, SW_MINIMIZE);
      return 0;
    case SC_MAXIMIZE:
      ShowWindow(hwnd, SW_SHOWMAXIMIZED);
      return 0;
    case SC_RESTORE:
      ShowWindow(hwnd, SW_RESTORE);
      return 0;
    case SC_KEYMENU:
    case SC_MOUSEMENU: {
      Window* w = Find(hwnd);
      // Alt+Space opens the system menu of a window that has one and no menu bar.
      if (w && (w->menu || (w->style & WS_SYSMENU)) && menu_hooks().track)
        menu_hooks().track(hwnd, w->menu, command, lParam);
      else if (command == SC_KEYMENU && lParam != 0)
        MessageBeep(0);  // Alt with a letter that no menu takes
      return 0;
    }
    default:
      return 0;
  }
}

LRESULT OnSysKeyDown(HWND hwnd, WPARAM vk, LPARAM lParam) {
  Window* w = Find(hwnd);
  Window* top = w ? TopLevelOf(w) : nullptr;
  if (!top) return 0;
  // Alt enters the menu bar only when it is released without another key in between.
  if (vk == VK_MENU) {
    if (!(lParam & (1L << 30))) state().altAlone = true;
  } else {
    state().altAlone = false;
  }
  if (vk == VK_F4 && (lParam & (1L << 29))) PostMessage(top->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  return 0;
}

LRESULT OnSysKeyUp(HWND hwnd, WPARAM vk) {
  Window* w = Find(hwnd);
  Window* top = w ? TopLevelOf(w) : nullptr;
  // Alt or F10 released on its own enters the menu bar.
  bool alone = vk == VK_F10 || (vk == VK_MENU && state().altAlone);
  if (vk == VK_MENU) state().altAlone = false;
  if (top && alone && top->menu) SendMessage(top->hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
  return 0;
}

LRESULT OnSysChar(HWND hwnd, WPARAM ch) {
  Window* w = Find(hwnd);
  Window* top = w ? TopLevelOf(w) : nullptr;
  if (top) SendMessage(top->hwnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(ch));
  return 0;
}

LRESULT OnNcLButtonDown(HWND hwnd, WPARAM code, LPARAM lParam) {
  if (code == HTMENU) SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
  return 0;
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE:
      return OnNcCreate(w, lParam);
    case WM_SETTEXT:
      return OnSetText(w, lParam);
    case WM_GETTEXT:
      return OnGetText(w, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_ERASEBKGND:
      return OnEraseBackground(w, wParam);
    case WM_PAINT:
      return OnPaint(hwnd);
    case WM_NCPAINT:
      return OnNcPaint(w);
    case WM_NCHITTEST:
      return OnNcHitTest(w, lParam);
    case WM_SETCURSOR:
      return OnSetCursor(w, wParam, lParam);
    case WM_MOUSEACTIVATE:
      return OnMouseActivate(w, wParam, lParam);
    case WM_ACTIVATE:
      return OnActivate(hwnd, wParam);
    case WM_NCACTIVATE:
      return TRUE;
    case WM_CTLCOLOR:
      return OnCtlColor(wParam, lParam);
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      return OnSysCommand(hwnd, wParam, lParam);
    case WM_SYSKEYDOWN:
      return OnSysKeyDown(hwnd, wParam, lParam);
    case WM_SYSKEYUP:
      return OnSysKeyUp(hwnd, wParam);
    case WM_SYSCHAR:
      return OnSysChar(hwnd, wParam);
    case WM_NCLBUTTONDOWN:
      return OnNcLButtonDown(hwnd, wParam, lParam);
    case WM_MOUSEWHEEL:
      // A control that does not scroll lets the window around it do so.
      if ((w->style & WS_CHILD) && GetParent(hwnd))
        return SendMessage(GetParent(hwnd), message, wParam, lParam);
      return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
      return TRUE;
    case WM_GETDLGCODE:
    case WM_GETFONT:
      return 0;
    default:
      return 0;
  }
}

}  // namespace w16
