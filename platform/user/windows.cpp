// Windows: the handle table, creation and destruction, the window tree, window words and
// longs, text and coordinates.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/rect_ops.h"
#include "platform/user/user.h"
#include "platform/user/user_state.h"

namespace w16 {
namespace detail {

// Keeps the program's windows in a table indexed by handle and does the creating, destroying,
// measuring and searching on top of it. One static UserState, built on first use, holds the table,
// the top-level Z order and the procedure tokens that the functions here share. A child's
// rectangle is stored relative to its parent's client area and a top-level's in screen
// coordinates, and the geometry helpers climb the parent chain to convert between them. Creation
// enters a window in the table and its sibling list before sending messages; destruction sends its
// messages before unlinking and freeing. Window procedures may destroy windows, so pointers are
// looked up again after messages.
UserState& state() {
  static UserState s;
  return s;
}

// The handle is the table index. Zero, an index past the end and an empty slot give null, and so
// does any handle while the table has not been sized yet. The pointer dies when its slot is reset,
// so keep the handle across calls that can run window procedures.
Window* Find(HWND hwnd) {
  auto& t = state().table;
  if (hwnd == 0 || hwnd >= t.size()) return nullptr;
  Window* w = t[hwnd].get();
  return w;
}

// A WS_CHILD window without a parent also counts as top-level, so loops that climb while this is
// false have a parent handle to follow.
bool IsTopLevel(const Window* w) {
  return !(w->style & WS_CHILD) || w->parent == 0;
}

// Gives null when a link in the parent chain no longer resolves; callers test for that.
Window* TopLevelOf(Window* w) {
  while (w && !IsTopLevel(w)) w = Find(w->parent);
  return w;
}

// A window counts as its own descendant, which is how SetParent refuses to put a window inside
// itself. The climb stops at the top-level window, so ownership does not count as descent.
bool IsDescendant(HWND ancestor, HWND hwnd) {
  for (Window* w = Find(hwnd); w; w = IsTopLevel(w) ? nullptr : Find(w->parent))
    if (w->hwnd == ancestor) return true;
  return false;
}

// Zero for child windows, whose menu argument is a control id, and when no menu code has
// registered a height hook.
int MenuBarHeight(const Window* w) {
  if (!w->menu || (w->style & WS_CHILD)) return 0;
  const MenuHooks& hooks = menu_hooks();
  return hooks.bar_height ? hooks.bar_height(w->hwnd, w->menu) : 0;
}

// The caption test compares with the whole mask because WS_CAPTION includes the WS_BORDER bit: a
// popup with WS_BORDER alone must not pass as decorated. So WS_POPUP | WS_BORDER gets a one-pixel
// inset, while an overlapped window with WS_BORDER leaves its frame to the desktop.
RECT NonClientInsets(DWORD style, DWORD exStyle, bool topLevel) {
  RECT in;
  bool border;
  if (topLevel) {
    // The desktop draws captions and frames of decorated windows; only a plain
    // bordered popup gets its one-pixel border from the layer.
    bool decorated = !(style & WS_POPUP) || (style & WS_CAPTION) == WS_CAPTION ||
                     (style & (WS_DLGFRAME | WS_THICKFRAME)) || (exStyle & WS_EX_DLGMODALFRAME);
    border = !decorated && (style & WS_BORDER);
  } else {
    border = (style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) != 0;
  }
  if (border) in = RECT{1, 1, 1, 1};
  return in;
}

RECT NonClientInsets(const Window* w) {
  RECT in = NonClientInsets(w->style, w->exStyle, IsTopLevel(w));
  // The menu bar is drawn inside the surface, so the client area starts below it.
  in.top += MenuBarHeight(w);
  return in;
}

namespace {

// The max calls keep the rectangle from turning inside out in tiny windows: with a one-pixel
// border and a width of 1, left is 1 and right is max(1, 0) = 1, giving a client width of 0 rather
// than -1.
RECT ClientRelativeToWindow(const Window* w) {
  RECT in = NonClientInsets(w);
  int ww = w->rect.right - w->rect.left, wh = w->rect.bottom - w->rect.top;
  RECT c{in.left, in.top, std::max(in.left, ww - in.right), std::max(in.top, wh - in.bottom)};
  return c;
}

}  // namespace

int ClientWidth(const Window* w) {
  RECT c = ClientRelativeToWindow(w);
  return c.right - c.left;
}
int ClientHeight(const Window* w) {
  RECT c = ClientRelativeToWindow(w);
  return c.bottom - c.top;
}

// Calls ClientRectInSurface for the parent, which calls back here, until the top-level window
// supplies (0, 0). For example, a bordered child at x = 20 in a top-level without insets has its
// client area at 21, so a grandchild at x = 10 lies at 31.
RECT WindowRectInSurface(const Window* w) {
  if (IsTopLevel(w)) return RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  const Window* p = Find(w->parent);
  RECT pc = p ? ClientRectInSurface(p) : RECT{};
  RECT r = w->rect;
  Offset(r, pc.left, pc.top);
  return r;
}

RECT ClientRectInSurface(const Window* w) {
  RECT wr = WindowRectInSurface(w);
  RECT c = ClientRelativeToWindow(w);
  Offset(c, wr.left, wr.top);
  return c;
}

// The style bit must be set on the window and on each ancestor up to the top-level one; the state
// of an owner plays no part.
bool Visible(const Window* w) {
  for (; w; w = IsTopLevel(w) ? nullptr : Find(w->parent))
    if (!(w->style & WS_VISIBLE)) return false;
  return true;
}

namespace {

// The part of the surface that the ancestors' client areas leave visible.
RECT AncestorClip(const Window* w) {
  // A starting rectangle far larger than a real window, so the first intersection decides the
  // result.
  RECT clip{-0x40000000, -0x40000000, 0x40000000, 0x40000000};
  // Starts at the parent, not at the window itself, because VisibleWindowInSurface also needs the
  // window's own border, which lies outside its client area.
  for (const Window* p = IsTopLevel(w) ? nullptr : Find(w->parent); p;
       p = IsTopLevel(p) ? nullptr : Find(p->parent))
    clip = Intersect(clip, ClientRectInSurface(p));
  // The cast only satisfies TopLevelOf's signature; nothing is modified. The final cut is to the
  // surface's own extent.
  const Window* top = TopLevelOf(const_cast<Window*>(w));
  if (top)
    clip = Intersect(
        clip, RECT{0, 0, top->rect.right - top->rect.left, top->rect.bottom - top->rect.top});
  return clip;
}

}  // namespace

RECT VisibleClientInSurface(const Window* w) {
  if (!Visible(w)) return RECT{};
  return Intersect(ClientRectInSurface(w), AncestorClip(w));
}

RECT VisibleWindowInSurface(const Window* w) {
  if (!Visible(w)) return RECT{};
  return Intersect(WindowRectInSurface(w), AncestorClip(w));
}

// A surface's top left corner is that of its top-level window, so adding this point turns surface
// coordinates into screen coordinates.
POINT SurfaceOriginOnScreen(const Window* w) {
  const Window* top = TopLevelOf(const_cast<Window*>(w));
  return top ? POINT{top->rect.left, top->rect.top} : POINT{};
}

POINT ClientOriginOnScreen(const Window* w) {
  POINT s = SurfaceOriginOnScreen(w);
  RECT c = ClientRectInSurface(w);
  return POINT{s.x + c.left, s.y + c.top};
}

// A procedure pointer may not fit a LONG, so it is stored in a list and represented by its
// position plus one: the first gets 1, and 0 stays free for null. The same procedure gets the same
// token again, and entries are not removed singly, so a token holds until ResetUser.
LONG ProcToken(WindowProc proc) {
  if (!proc) return 0;
  auto& v = state().procTokens;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] == proc) return static_cast<LONG>(i + 1);
  v.push_back(proc);
  return static_cast<LONG>(v.size());
}

// Zero, negative and unissued tokens give null, which SetWindowLong takes as a refusal.
WindowProc ProcFromToken(LONG token) {
  auto& v = state().procTokens;
  if (token <= 0 || static_cast<std::size_t>(token) > v.size()) return nullptr;
  return v[static_cast<std::size_t>(token - 1)];
}

namespace {

// Only picks a free number; the slot stays empty until the caller stores the window there. Returns
// 0 when a whole round finds nothing free.
HWND AllocateHandle() {
  auto& s = state();
  // One slot for each 16-bit value, so indexing with a handle below needs no range check.
  if (s.table.empty()) s.table.resize(0x10000);
  // Handles are used round the whole 16-bit range before any is given again, so a stale
  // handle stays invalid for as long as possible.
  for (int tries = 0; tries < 0xFFFC; ++tries) {
    HWND h = s.nextHandle;
    // Wraps from 0xFFFD to 2, leaving out 0, 1, 0xFFFE and 0xFFFF. That leaves 0xFFFC handles,
    // exactly the number of tries in the loop.
    s.nextHandle = static_cast<HWND>(h >= 0xFFFD ? 2 : h + 1);
    if (!s.table[h]) return h;
  }
  return 0;
}

// Only x and cx are tested, and a default there replaces y or cy as well. Successive positions run
// 32, 56, 80 and so on to 200, then start again at 32. On a 1024 by 768 screen the default size is
// 768 by 576.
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

// Called for top-level windows only, hence the fixed true below. Without a host that can create
// surfaces the result is 0 and the window exists without one.
host::SurfaceId CreateSurfaceFor(Window* w) {
  const host::Host* h = H();
  if (!h || !h->create_surface) return 0;
  unsigned flags = 0;
  RECT in = NonClientInsets(w->style, w->exStyle, true);
  // A nonzero left inset means the layer draws the border itself. Without that test a plain
  // bordered popup would count as decorated, since its WS_BORDER bit matches part of WS_CAPTION in
  // the mask below.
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
  // The surface is at least 1 by 1 even when the window is empty; the window's own rectangle stays
  // as it is.
  int ww = std::max(1, w->rect.right - w->rect.left);
  int wh = std::max(1, w->rect.bottom - w->rect.top);
  // The title comes from the window's text, which the creation code fills in just for this call.
  const host::SurfaceId id =
      h->create_surface(w->rect.left, w->rect.top, ww, wh, w->text.c_str(), flags, ownerSurface);
  // The class's icon is what the desktop shows for the window (task bar, title bar).
  if (const IconImage* icon = GetIconImage(w->cls->icon); id && icon && h->set_icon)
    h->set_icon(id, icon->width, icon->height, icon->pixels);
  return id;
}

// The surface and the class count are dealt with first because resetting the slot deletes the
// window. The caller must have unlinked it already and must not use its pointer afterwards.
void FreeWindow(HWND hwnd) {
  auto& s = state();
  Window* w = Find(hwnd);
  if (!w) return;
  if (w->surface) {
    const host::Host* h = H();
    if (h && h->destroy_surface) h->destroy_surface(w->surface);
  }
  w->cls->windows--;
  s.table[hwnd].reset();
}

// Finds the list through the current parent, so it has to run before the parent field changes or
// the window is freed.
void Unlink(Window* w) {
  auto& s = state();
  auto drop = [&](std::vector<HWND>& v) {
    v.erase(std::remove(v.begin(), v.end(), w->hwnd), v.end());
  };
  if (IsTopLevel(w)) {
    drop(s.topLevels);
  } else if (Window* p = Find(w->parent)) {
    drop(p->children);
  }
}

// Declared early because DestroyOwned and DestroyTree call each other.
void DestroyTree(HWND hwnd);

// Owned windows go before their owner, so a dialog never outlives the window it belongs to.
void DestroyOwned(HWND hwnd) {
  // Handles are gathered first because DestroyTree removes entries from topLevels, which would
  // upset a loop still running over it.
  std::vector<HWND> owned;
  for (HWND t : state().topLevels)
    if (Window* o = Find(t); o && o->owner == hwnd && !o->destroying) owned.push_back(t);
  for (HWND o : owned) DestroyTree(o);
}

// Window procedures run at several points here and may destroy windows themselves, so the handle
// is looked up again after them.
void DestroyTree(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || w->destroying) return;
  // Set before any message goes out, so a procedure that calls DestroyWindow on the same window
  // does not start a second pass.
  w->destroying = true;
  DestroyOwned(hwnd);
  if (!Find(hwnd)) return;
  // Hide first so nothing is painted into the area while it goes away.
  if (Find(hwnd)->style & WS_VISIBLE) ShowInternal(hwnd, false, false);
  ForgetWindow(hwnd);
  // WM_DESTROY reaches the window while its children still exist, then each child in
  // turn; WM_NCDESTROY comes last, children first, just before each handle dies.
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  if (Window* again = Find(hwnd)) {
    // A copy, because each destroyed child removes itself from the parent's list.
    std::vector<HWND> kids = again->children;
    for (HWND k : kids) DestroyTree(k);
  }
  // Repeated because window procedures have run since the first call.
  ForgetWindow(hwnd);
  ReleaseWindowDCs(hwnd);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  w = Find(hwnd);
  if (!w) return;
  // Only a top-level window's menu field is destroyed with it; a child's menu argument became its
  // id.
  if (w->menu && IsTopLevel(w) && menu_hooks().destroy_menu) menu_hooks().destroy_menu(w->menu);
  if (menu_hooks().window_destroyed) menu_hooks().window_destroyed(hwnd);
  RemoveMessagesFor(hwnd);
  Unlink(w);
  FreeWindow(hwnd);
}

}  // namespace

// Returns 0 on failure, and also when a window procedure destroys the window before creation ends.
// The window is in the table and the Z order before the first message, so its procedure can use
// the handle straight away.
HWND CreateWindowInternal(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                          int y, int cx, int cy, HWND parent, HMENU menu, HINSTANCE instance,
                          void* param) {
  EnsureSystemClasses();
  auto cls = FindClass(instance, className);
  if (!cls) return 0;
  bool child = (style & WS_CHILD) != 0;
  Window* parentWin = Find(parent);
  // A child needs an existing parent. A top-level window may pass 0, but a nonzero handle that
  // does not resolve fails in the next test.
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
    // Children do not cascade: a default x puts both coordinates at 0, and a default width makes
    // both sizes 0.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (cx == CW_USEDEFAULT) cx = cy = 0;
  } else {
    // A top-level window's "parent" is its owner, always a top-level window itself.
    Window* o = parentWin;
    while (o && !IsTopLevel(o)) o = Find(o->parent);
    w->owner = o ? o->hwnd : 0;
    w->menu = menu;
    // The class menu is loaded only when the caller gave none, and a menu name takes precedence
    // over a numeric id.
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
  // Set for now only so that CreateSurfaceFor has a title to pass on.
  if (windowName && !IS_INTRESOURCE(windowName)) w->text = windowName;
  cls->windows++;
  // Moving the unique_ptr leaves the Window at the same address, so w stays usable.
  s.table[hwnd] = std::move(owned);
  if (child) {
    parentWin->children.push_back(hwnd);  // new children go to the bottom of the Z order
  } else {
    // The front of the list is the top of the Z order, so a new top-level window starts above the
    // others.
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
  // The caller's full style, including WS_VISIBLE, which the window itself does not carry yet.
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  LPARAM lp = reinterpret_cast<LPARAM>(&cs);
  // A zero answer refuses the window. If the procedure destroyed it instead, DestroyWindow finds
  // nothing and merely returns FALSE.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, lp) || !Find(hwnd)) {
    DestroyWindow(hwnd);
    return 0;
  }
  // Here -1 is the refusal, unlike WM_NCCREATE, where 0 is.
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
  // Reports the client area's corner, not the window's: a bordered popup at (100, 50) without a
  // menu reports (101, 51). For a child the values are relative to the parent's client area.
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM_POINT(cr.left + in.left, cr.top + in.top));
  if (!(w = Find(hwnd))) return 0;
  // Showing waits until the creation messages are done. If both state bits are set, minimized
  // takes precedence.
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

void DestroyWindowInternal(HWND hwnd) {
  DestroyTree(hwnd);
}

// Window procedures may create more windows while theirs are being destroyed, so the list is
// copied and worked through again, up to four times. Windows still left are then dropped without
// messages, which guarantees an end.
void ResetUser() {
  auto& s = state();
  // Windows first (their procedures may still run), then everything else.
  for (int round = 0; round < 4 && !s.topLevels.empty(); ++round) {
    std::vector<HWND> tops = s.topLevels;
    for (HWND t : tops) DestroyTree(t);
  }
  for (auto& slot : s.table) slot.reset();
  for (const DcRecord& r : s.dcs) gdi::DestroySurfaceDC(r.dc);  // GetDC(0) left unreleased
  HWND keepNext = s.nextHandle;
  s = UserState();
  s.nextHandle = keepNext;  // handles of earlier windows stay invalid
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

// A window already being destroyed reports success without starting again, so procedures may call
// this from their WM_DESTROY handling.
BOOL DestroyWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  if (w->destroying) return TRUE;
  DestroyWindowInternal(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  return Find(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && Visible(w) ? TRUE : FALSE;
}

// Looks at the window's own bit only; a disabled parent does not change the answer.
BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  if (parent == hwnd) return FALSE;
  Window* w = Find(hwnd);
  return w && !IsTopLevel(w) && IsDescendant(parent, hwnd) ? TRUE : FALSE;
}

// For a top-level window only a popup reports its owner; an overlapped window gives 0 even when it
// has one.
HWND GetParent(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  if (!IsTopLevel(w)) return w->parent;
  return (w->style & WS_POPUP) ? w->owner : 0;
}

// Moves child windows only and returns the old parent, or 0 when refused. The rectangle is left
// alone, so the window keeps the same coordinates relative to its new parent's client area and
// joins the bottom of the Z order there.
HWND SetParent(HWND child, HWND newParent) {
  Window* w = Find(child);
  Window* p = Find(newParent);
  if (!w || IsTopLevel(w) || !p || IsDescendant(child, newParent)) return 0;
  HWND old = w->parent;
  bool visible = Visible(w);
  // Hidden while the old parent chain still gives its position, then shown again once the new one
  // is in place.
  if (visible) ShowInternal(child, false, false);
  Unlink(w);
  w->parent = newParent;
  p->children.push_back(child);
  if (visible) ShowInternal(child, true, false);
  return old;
}

namespace {

// Top-level windows are siblings of one another; other windows share their parent's list.
const std::vector<HWND>* SiblingList(Window* w) {
  if (IsTopLevel(w)) return &state().topLevels;
  Window* p = Find(w->parent);
  return p ? &p->children : nullptr;
}

}  // namespace

// Lists run from top to bottom of the Z order, so GW_HWNDNEXT goes to the window below and gives 0
// at the end.
HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  if (relation == GW_OWNER) return IsTopLevel(w) ? w->owner : 0;
  const std::vector<HWND>* sib = SiblingList(w);
  if (!sib || sib->empty()) return 0;
  auto it = std::find(sib->begin(), sib->end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST:
      return sib->front();
    case GW_HWNDLAST:
      return sib->back();
    case GW_HWNDNEXT:
      return (it == sib->end() || it + 1 == sib->end()) ? 0 : *(it + 1);
    case GW_HWNDPREV:
      return (it == sib->end() || it == sib->begin()) ? 0 : *(it - 1);
    default:
      return 0;
  }
}

HWND GetTopWindow(HWND hwnd) {
  if (hwnd == 0) return state().topLevels.empty() ? 0 : state().topLevels.front();
  return GetWindow(hwnd, GW_CHILD);
}

HWND GetNextWindow(HWND hwnd, UINT relation) {
  return GetWindow(hwnd, relation);
}

HWND GetDesktopWindow() {
  // Handle 0 stands for the screen: GetTopWindow(0) starts at the top-level windows and
  // MapWindowPoints takes 0 as the screen origin.
  return 0;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && !IsTopLevel(w) ? w->id : 0;
}

// Searches direct children only and returns the topmost match. The id is cut to 16 bits, so -1
// finds a control whose id is 0xFFFF.
HWND GetDlgItem(HWND dialog, int id) {
  Window* d = Find(dialog);
  if (!d) return 0;
  for (HWND c : d->children)
    if (Window* w = Find(c); w && w->id == static_cast<WORD>(id)) return c;
  return 0;
}

// A null argument matches anything. Class names compare without regard to case, window text
// exactly, and the topmost match is returned.
HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  for (HWND t : state().topLevels) {
    Window* w = Find(t);
    if (!w) continue;
    if (className && !IS_INTRESOURCE(className) && strcasecmp(w->cls->name.c_str(), className))
      continue;
    if (windowName && w->text != windowName) continue;
    return t;
  }
  return 0;
}

HWND WindowFromPoint(POINT screen) {
  // Geometry only: hidden and disabled windows are passed over.
  for (HWND t : state().topLevels) {
    Window* w = Find(t);
    if (!w || !(w->style & WS_VISIBLE) || !Contains(w->rect, screen)) continue;
    // A disabled top-level window ends the search with 0 instead of letting the point through to a
    // window below it.
    if (w->style & WS_DISABLED) return 0;
    HWND found = t;
    // Goes down one level per pass. The point is converted to the current window's client
    // coordinates each time, because the children's rectangles are stored in those.
    for (bool descended = true; descended;) {
      descended = false;
      Window* f = Find(found);
      POINT o = ClientOriginOnScreen(f);
      POINT c{screen.x - o.x, screen.y - o.y};
      // A point on the border or menu bar belongs to the window itself, so its children are not
      // tried.
      if (!Contains(RECT{0, 0, ClientWidth(f), ClientHeight(f)}, c)) break;
      for (HWND k : f->children) {
        Window* kw = Find(k);
        if (kw && (kw->style & WS_VISIBLE) && !(kw->style & WS_DISABLED) && Contains(kw->rect, c)) {
          found = k;
          descended = true;
          break;
        }
      }
    }
    return found;
  }
  return 0;
}

// Looks one level down and, unlike WindowFromPoint, includes hidden and disabled children. A point
// outside the client area gives 0; one that hits no child gives the parent.
HWND ChildWindowFromPoint(HWND parent, POINT client) {
  Window* p = Find(parent);
  if (!p) return 0;
  if (!Contains(RECT{0, 0, ClientWidth(p), ClientHeight(p)}, client)) return 0;
  for (HWND k : p->children)
    if (Window* kw = Find(k); kw && Contains(kw->rect, client)) return k;
  return parent;
}

// ---- Window words and longs ------------------------------------------------------------

namespace {

// The negative test comes first because the cast would turn a negative index into a huge one. With
// 4 extra bytes, a word fits at index 2 but not at 3, and a long only at 0.
bool ExtraInRange(const Window* w, int index, int size) {
  return index >= 0 && static_cast<std::size_t>(index) + size <= w->extra.size();
}

}  // namespace

WORD GetWindowWord(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWW_ID:
      return IsTopLevel(w) ? 0 : w->id;
    case GWW_HINSTANCE:
      return w->instance;
    case GWW_HWNDPARENT:
      return IsTopLevel(w) ? w->owner : w->parent;
    default:
      break;
  }
  if (!ExtraInRange(w, index, 2)) return 0;
  WORD v;
  // Copied bytewise because the index may be odd, which would make a direct WORD access
  // misaligned.
  std::memcpy(&v, &w->extra[static_cast<std::size_t>(index)], 2);
  return v;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  WORD old = GetWindowWord(hwnd, index);
  switch (index) {
    case GWW_ID:
      if (!IsTopLevel(w)) w->id = value;
      return old;
    case GWW_HINSTANCE:
      w->instance = value;
      return old;
    case GWW_HWNDPARENT: {
      if (!IsTopLevel(w)) return old;
      // An owner must not end up owning itself.
      for (Window* o = Find(value); o; o = Find(o->owner))
        if (o->hwnd == hwnd) return 0;
      // A handle that does not resolve clears the owner.
      w->owner = Find(value) ? value : 0;
      return old;
    }
    default:
      break;
  }
  if (!ExtraInRange(w, index, 2)) return 0;
  std::memcpy(&w->extra[static_cast<std::size_t>(index)], &value, 2);
  return old;
}

LONG GetWindowLong(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(w->exStyle);
    case GWL_WNDPROC:
      return ProcToken(w->proc);
    default:
      break;
  }
  if (!ExtraInRange(w, index, 4)) return 0;
  LONG v;
  std::memcpy(&v, &w->extra[static_cast<std::size_t>(index)], 4);
  return v;
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  LONG old = GetWindowLong(hwnd, index);
  switch (index) {
    case GWL_STYLE: {
      // Visibility and the disabled state change only through ShowWindow and
      // EnableWindow, whose bookkeeping the bits stand for.
      DWORD keep = WS_VISIBLE | WS_DISABLED | WS_CHILD;
      w->style = (w->style & keep) | (static_cast<DWORD>(value) & ~keep);
      return old;
    }
    case GWL_EXSTYLE:
      w->exStyle = static_cast<DWORD>(value);
      return old;
    case GWL_WNDPROC: {
      // Only tokens handed out earlier are accepted; with any other value the procedure stays
      // unchanged.
      WindowProc p = ProcFromToken(value);
      if (!p) return 0;
      w->proc = p;
      return old;
    }
    default:
      break;
  }
  if (!ExtraInRange(w, index, 4)) return 0;
  std::memcpy(&w->extra[static_cast<std::size_t>(index)], &value, 4);
  return old;
}

// Returns the procedure as a real pointer where GetWindowLong returns a token, so values from the
// two families must not be mixed. Other indexes share the LONG version.
LPARAM GetWindowLongPtr(HWND hwnd, int index) {
  if (index == GWL_WNDPROC) {
    Window* w = Find(hwnd);
    return w ? reinterpret_cast<LPARAM>(w->proc) : 0;
  }
  return GetWindowLong(hwnd, index);
}

LPARAM SetWindowLongPtr(HWND hwnd, int index, LPARAM value) {
  if (index == GWL_WNDPROC) {
    Window* w = Find(hwnd);
    // A null procedure is refused, since messages to the window would have nothing to call.
    if (!w || !value) return 0;
    LPARAM old = reinterpret_cast<LPARAM>(w->proc);
    w->proc = reinterpret_cast<WindowProc>(value);
    return old;
  }
  return SetWindowLong(hwnd, index, static_cast<LONG>(value));
}

// ---- Text ------------------------------------------------------------------------------

void SetWindowText(HWND hwnd, LPCSTR text) {
  // The window's procedure decides what to do with the text; a null pointer is sent as an empty
  // string.
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Terminated beforehand, so the caller has a valid string even if the procedure writes nothing.
  buffer[0] = '\0';
  if (size > 0xFFFF) size = 0xFFFF;
  return static_cast<int>(
      SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// ---- Coordinates -----------------------------------------------------------------------

void GetClientRect(HWND hwnd, RECT* rect) {
  if (!rect) return;
  Window* w = Find(hwnd);
  *rect = w ? RECT{0, 0, ClientWidth(w), ClientHeight(w)} : RECT{};
}

void GetWindowRect(HWND hwnd, RECT* rect) {
  if (!rect) return;
  Window* w = Find(hwnd);
  if (!w) {
    *rect = RECT{};
    return;
  }
  // In surface coordinates first, then shifted to the screen, so the same steps serve children and
  // top-level windows.
  RECT r = WindowRectInSurface(w);
  POINT s = SurfaceOriginOnScreen(w);
  Offset(r, s.x, s.y);
  *rect = r;
}

void ClientToScreen(HWND hwnd, POINT* point) {
  Window* w = Find(hwnd);
  if (!w || !point) return;
  POINT o = ClientOriginOnScreen(w);
  point->x += o.x;
  point->y += o.y;
}

void ScreenToClient(HWND hwnd, POINT* point) {
  Window* w = Find(hwnd);
  if (!w || !point) return;
  POINT o = ClientOriginOnScreen(w);
  point->x -= o.x;
  point->y -= o.y;
}

// A handle of 0 or one that does not resolve keeps the origin (0, 0), meaning the screen. With
// origins (100, 50) and (30, 20), the point (5, 5) becomes (75, 35).
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  if (!points) return;
  POINT a{}, b{};
  if (Window* f = Find(from)) a = ClientOriginOnScreen(f);
  if (Window* t = Find(to)) b = ClientOriginOnScreen(t);
  for (UINT i = 0; i < count; ++i) {
    points[i].x += a.x - b.x;
    points[i].y += a.y - b.y;
  }
}

// Grows a wanted client rectangle to the window rectangle that holds it, reversing the insets used
// for layout. A client area of (0, 0, 100, 50) with WS_POPUP | WS_BORDER becomes (-1, -1, 101,
// 51). There is no window to measure yet, so a menu counts as a single line.
void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return;
  bool top = !(style & WS_CHILD);
  RECT in = NonClientInsets(style, exStyle, top);
  if (menu && top) in.top += MenuBarLineHeight();
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
}

void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
  AdjustWindowRectEx(rect, style, menu, 0);
}

}  // namespace w16
