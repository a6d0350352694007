// Windows: creation, from the class and the style to WM_CREATE and the first show.
#include <algorithm>

#include "platform/user/user.h"
#include "platform/user/user_state.h"

namespace w16 {
namespace detail {

namespace {

void DefaultRect(Window* w, int& x, int& y, int& cx, int& cy) {
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  auto& s = state();
  if (x == CW_USEDEFAULT) {
    int step = 24 * (s.cascade++ % 8);
    x = 32 + step;
    y = 32 + step;
  }
  if (cx == CW_USEDEFAULT) {
    cx = sw * 3 / 4;
    cy = sh * 3 / 4;
  }
  (void)w;
}

host::SurfaceId CreateSurfaceFor(Window* w) {
  const host::Host* h = H();
  if (!h || !h->create_surface) return 0;
  unsigned flags = 0;
  RECT in = NonClientInsets(w->style, w->exStyle, true);
  bool decorated =
      (in.left == 0) && !(w->exStyle & WS_EX_W16_POPUPMENU) &&
      (!(w->style & WS_POPUP) || (w->style & (WS_CAPTION | WS_DLGFRAME | WS_THICKFRAME)) ||
       (w->exStyle & WS_EX_DLGMODALFRAME));
  if (decorated) flags |= host::kSurfaceDecorated;
  if (w->exStyle & WS_EX_W16_POPUPMENU) flags |= host::kSurfacePopupMenu;
  if (w->style & WS_THICKFRAME) flags |= host::kSurfaceResizable;
  if (w->exStyle & WS_EX_W16_MODAL) flags |= host::kSurfaceModal;
  if (w->placedByDesktop) flags |= host::kSurfacePlacedByDesktop;
  if (decorated) {
    // The desktop's frame offers what the window's own caption would: a popup with a
    // caption is a dialog, Close comes with the system menu, and the other buttons only
    // where the style asks for them.
    if (w->style & WS_POPUP) flags |= host::kSurfaceDialog;
    if (w->style & WS_SYSMENU) flags |= host::kSurfaceCloseBox;
    if (w->style & WS_MINIMIZEBOX) flags |= host::kSurfaceMinimizeBox;
    if (w->style & WS_MAXIMIZEBOX) flags |= host::kSurfaceMaximizeBox;
  }
  Window* owner = Find(w->owner);
  host::SurfaceId ownerSurface = owner ? owner->surface : 0;
  int ww = std::max(1, w->rect.right - w->rect.left);
  int wh = std::max(1, w->rect.bottom - w->rect.top);
  const host::SurfaceId id =
      h->create_surface(w->rect.left, w->rect.top, ww, wh, w->text.c_str(), flags, ownerSurface);
  // The class's icon is what the desktop shows for the window (task bar, title bar).
  if (const IconImage* icon = GetIconImage(w->cls->icon); id && icon && h->set_icon)
    h->set_icon(id, icon->width, icon->height, icon->pixels);
  return id;
}

}  // namespace

HWND CreateWindowInternal(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                          int y, int cx, int cy, HWND parent, HMENU menu, HINSTANCE instance,
                          void* param) {
  EnsureSystemClasses();
  auto cls = FindClass(instance, className);
  if (!cls) return 0;
  bool child = (style & WS_CHILD) != 0;
  Window* parentWin = Find(parent);
  if (child && !parentWin) return 0;
  if (parent && !parentWin) return 0;
  HWND hwnd = AllocateHandle();
  if (!hwnd) return 0;

  auto& s = state();
  auto owned = std::make_unique<Window>();
  Window* w = owned.get();
  w->hwnd = hwnd;
  w->cls = cls;
  w->proc = cls->proc;
  w->style = style & ~WS_VISIBLE;  // shown at the end of creation
  w->exStyle = exStyle;
  w->instance = instance;
  w->extra.assign(static_cast<std::size_t>(cls->wndExtra), 0);
  if (child) {
    w->parent = parent;
    w->id = menu;
    if (x == CW_USEDEFAULT) x = y = 0;
    if (cx == CW_USEDEFAULT) cx = cy = 0;
  } else {
    // A top-level window's "parent" is its owner, always a top-level window itself.
    Window* o = parentWin;
    while (o && !IsTopLevel(o)) o = Find(o->parent);
    w->owner = o ? o->hwnd : 0;
    w->menu = menu;
    if (!w->menu && menu_hooks().load_class_menu && (cls->menuId || !cls->menuName.empty()))
      w->menu = menu_hooks().load_class_menu(
          instance, cls->menuName.empty() ? MAKEINTRESOURCE(cls->menuId) : cls->menuName.c_str());
    if (!(style & WS_POPUP) || x == CW_USEDEFAULT || cx == CW_USEDEFAULT) {
      // Windows cascades default positions across all programs; on a desktop of many
      // processes only the window manager knows where the others are, so it places the
      // window, and the cascade is what the layer assumes until it has.
      w->placedByDesktop = x == CW_USEDEFAULT;
      if (x == CW_USEDEFAULT || cx == CW_USEDEFAULT) DefaultRect(w, x, y, cx, cy);
    }
  }
  if (cx < 0) cx = 0;
  if (cy < 0) cy = 0;
  w->rect = RECT{x, y, x + cx, y + cy};
  w->restore = w->rect;
  if (windowName && !IS_INTRESOURCE(windowName)) w->text = windowName;
  cls->windows++;
  s.table[hwnd] = std::move(owned);
  if (child) {
    parentWin->children.push_back(hwnd);  // new children go to the bottom of the Z order
  } else {
    s.topLevels.insert(s.topLevels.begin(), hwnd);
    w->surface = CreateSurfaceFor(w);
  }
  w->text.clear();  // WM_NCCREATE's default answer sets the text

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.cx = cx;
  cs.cy = cy;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  LPARAM lp = reinterpret_cast<LPARAM>(&cs);
  if (!SendMessage(hwnd, WM_NCCREATE, 0, lp) || !Find(hwnd)) {
    DestroyWindow(hwnd);
    return 0;
  }
  if (SendMessage(hwnd, WM_CREATE, 0, lp) == -1 || !Find(hwnd)) {
    DestroyWindow(hwnd);
    return 0;
  }
  w = Find(hwnd);
  w->created = true;
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(static_cast<WORD>(ClientWidth(w)), static_cast<WORD>(ClientHeight(w))));
  if (!(w = Find(hwnd))) return 0;
  RECT cr = w->rect;
  RECT in = NonClientInsets(w);
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM_POINT(cr.left + in.left, cr.top + in.top));
  if (!(w = Find(hwnd))) return 0;
  if (style & WS_VISIBLE) {
    if (style & WS_MINIMIZE)
      ShowWindow(hwnd, SW_SHOWMINIMIZED);
    else if (style & WS_MAXIMIZE)
      ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    else
      ShowWindow(hwnd, SW_SHOW);
  }
  return Find(hwnd) ? hwnd : 0;
}

}  // namespace detail

using namespace detail;

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  return CreateWindowInternal(0, className, windowName, style, x, y, width, height, parent, menu,
                              instance, param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param) {
  return CreateWindowInternal(exStyle, className, windowName, style, x, y, width, height, parent,
                              menu, instance, param);
}

}  // namespace w16
