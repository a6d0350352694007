// The menu bar: its layout in the top line of a top-level window, its painting, SetMenu,
// GetMenu and DrawMenuBar, and the hooks through which the windowing core reaches the
// menu code.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/rect_ops.h"
#include "platform/user/menus/menu.h"
#include "platform/user/menus/menu_state.h"
#include "platform/user/user.h"
#include "platform/user/user_state.h"

namespace w16 {
namespace detail {

namespace {

constexpr int kBarItemPadding = 8;  // each side of an item's text

int TextWidth(HDC dc, const std::string& text) {
  RECT r{0, 0, 0, 0};
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  return r.right - r.left;
}

bool RightGroupStarts(const MenuItem& it) {
  return (it.flags & MF_HELP) || SplitItemText(it.text).rightAligned;
}

HMENU LoadClassMenu(HINSTANCE instance, LPCSTR name) {
  return LoadMenu(instance, name);
}

void DestroyWindowMenu(HMENU menu) {
  DestroyMenu(menu);
}

void PaintBarHook(HWND hwnd, HMENU menu, HDC dc, const RECT* bar) {
  if (bar) PaintBar(hwnd, menu, dc, *bar, TrackedBarHilite(hwnd));
}

// The bar takes as many lines as its items need at the window's width; each line but the
// last shares its bottom row with the next line's top.
int BarHeightHook(HWND hwnd, HMENU menu) {
  Window* w = Find(hwnd);
  Menu* m = FindMenu(menu);
  if (!w || !m) return MenuBarLineHeight();
  RECT in = NonClientInsets(w->style, w->exStyle, IsTopLevel(w));
  const int lines = LayoutBarLines(m, in.left, in.top, w->rect.right - w->rect.left - in.right);
  return lines * (MenuBarLineHeight() - 1) + 1;
}

void WindowDestroyed(HWND hwnd) {
  ForgetSystemMenu(hwnd);
}

}  // namespace

MenuHooks MakeMenuHooks() {
  MenuHooks h;
  h.bar_height = BarHeightHook;
  h.paint_bar = PaintBarHook;
  h.track = TrackFromSystemCommand;
  h.load_class_menu = LoadClassMenu;
  h.destroy_menu = DestroyWindowMenu;
  h.window_destroyed = WindowDestroyed;
  h.close_allowed = SystemCloseAllowed;
  return h;
}

int LayoutBarLines(Menu* bar, int left, int top, int right) {
  HDC dc = GetDC(0);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  // The last row of the bar is the line below it.
  const int height = MenuBarLineHeight() - 1;
  std::size_t split = bar->items.size();
  for (std::size_t i = 0; i < bar->items.size(); ++i)
    if (RightGroupStarts(bar->items[i])) {
      split = i;
      break;
    }
  std::vector<int> widths;
  int rightTotal = 0;
  for (std::size_t i = 0; i < bar->items.size(); ++i) {
    const MenuItem& it = bar->items[i];
    int w = (it.flags & MF_SEPARATOR)
                ? kBarItemPadding
                : TextWidth(dc, SplitItemText(it.text).left) + 2 * kBarItemPadding;
    widths.push_back(w);
    if (i >= split) rightTotal += w;
  }
  ReleaseDC(0, dc);
  // Items go left to right and start a new line where the next one does not fit (an item
  // wider than the bar takes a line of its own). The right-hand group ends at the right
  // end of the last line, or of a line of its own when the left items leave no room.
  int x = left, y = top, lines = 1;
  auto new_line = [&] {
    x = left;
    y += height;
    ++lines;
  };
  for (std::size_t i = 0; i < bar->items.size(); ++i) {
    if (i == split) {
      if (x > left && x + rightTotal > right) new_line();
      x = std::max(x, right - rightTotal);
    } else if (x > left && x + widths[i] > right) {
      new_line();
    }
    bar->items[i].rect = RECT{x, y, x + widths[i], y + height};
    x += widths[i];
  }
  return lines;
}

void LayoutBar(Menu* bar, const RECT& barRect) {
  LayoutBarLines(bar, barRect.left, barRect.top, barRect.right);
}

int MenuBarLineHeight() {
  return GetSystemMetrics(SM_CYMENU);
}

RECT BarRectInWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return RECT{};
  int bar = MenuBarHeight(w);
  if (bar <= 0) return RECT{};
  RECT in = NonClientInsets(w->style, w->exStyle, IsTopLevel(w));
  int ww = w->rect.right - w->rect.left;
  return RECT{in.left, in.top, ww - in.right, in.top + bar};
}

void PaintBar(HWND hwnd, HMENU menu, HDC dc, const RECT& barRect, int hilite) {
  (void)hwnd;
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_MENU));
  HBRUSH line = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  HBRUSH select = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
  FillRect(dc, &barRect, face);
  RECT bottom{barRect.left, barRect.bottom - 1, barRect.right, barRect.bottom};
  FillRect(dc, &bottom, line);
  if (Menu* m = FindMenu(menu)) {
    LayoutBar(m, barRect);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < m->items.size(); ++i) {
      const MenuItem& it = m->items[i];
      if (it.flags & MF_SEPARATOR) continue;
      RECT r = it.rect;
      bool selected = static_cast<int>(i) == hilite;
      if (selected) FillRect(dc, &r, select);
      COLORREF color = (it.flags & MF_GRAYED) ? GetSysColor(COLOR_GRAYTEXT)
                       : selected             ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                              : GetSysColor(COLOR_MENUTEXT);
      SetTextColor(dc, color);
      std::string text = SplitItemText(it.text).left;
      DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r,
               DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    SelectObject(dc, oldFont);
  }
  DeleteObject(face);
  DeleteObject(line);
  DeleteObject(select);
}

void RedrawBar(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || !Visible(w) || !w->menu) return;
  RECT bar = BarRectInWindow(hwnd);
  if (Empty(bar)) return;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  PaintBar(hwnd, w->menu, dc, bar, TrackedBarHilite(hwnd));
  ReleaseDC(hwnd, dc);
}

}  // namespace detail

using namespace detail;

BOOL SetMenu(HWND hwnd, HMENU menu) {
  Window* w = Find(hwnd);
  if (!w || (w->style & WS_CHILD)) return FALSE;
  if (menu && !FindMenu(menu)) return FALSE;
  bool hadBar = MenuBarHeight(w) > 0;
  w->menu = menu;
  bool hasBar = MenuBarHeight(w) > 0;
  if (hadBar != hasBar) {
    // The window keeps its rectangle; the client area gains or loses the bar's line.
    InvalidateWhole(w);
    if (w->created)
      SendMessage(
          hwnd, WM_SIZE, IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED,
          MAKELPARAM(static_cast<WORD>(ClientWidth(w)), static_cast<WORD>(ClientHeight(w))));
  } else if (hasBar) {
    RedrawBar(hwnd);
  }
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || (w->style & WS_CHILD)) return 0;
  return FindMenu(w->menu) ? w->menu : 0;
}

void DrawMenuBar(HWND hwnd) {
  RedrawBar(hwnd);
}

}  // namespace w16
