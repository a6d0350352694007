// Windows: geometry and state, window words and longs, text and coordinates. The handle
// table, creation, destruction and the tree are in window_handles.cpp, window_create.cpp,
// window_destroy.cpp and window_tree.cpp.
//
// Sections:
//   Geometry     the non-client insets, the client and window rectangles in the surface,
//                what the ancestors leave visible, origins on the screen
//   State        visible, enabled, minimised, maximised
//   Words and longs   GetWindowWord/Long and their setters, the class's extra bytes
//   Text         WM_SETTEXT / WM_GETTEXT wrappers
//   Coordinates  client and window rectangles, point mapping, AdjustWindowRect
#include <algorithm>
#include <cstring>

#include "platform/rect_ops.h"
#include "platform/user/user.h"
#include "platform/user/user_state.h"

namespace w16 {
namespace detail {

// ---- Geometry --------------------------------------------------------------------------

int MenuBarHeight(const Window* w) {
  if (!w->menu || (w->style & WS_CHILD)) return 0;
  const MenuHooks& hooks = menu_hooks();
  return hooks.bar_height ? hooks.bar_height(w->hwnd, w->menu) : 0;
}

// Yields one pixel on all four sides or nothing. CreateSurfaceFor reads a zero left inset as one
// condition for letting the desktop decorate the window, so a change here also affects surface
// flags.
RECT NonClientInsets(DWORD style, DWORD exStyle, bool topLevel) {
  RECT in;
  bool border;
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, hence the comparison with the whole mask: a
  // popup with WS_BORDER alone must not pass as decorated.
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
  in.top += MenuBarHeight(w);
  return in;
}

namespace {

// The result is relative to the window's own top left corner. The clamps keep a tiny window's
// client area empty rather than negative: at width 1 with insets of 1, left is 1 and right is
// max(1, 0) = 1.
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

// Calls ClientRectInSurface for the parent, which calls back here, so the offsets add up level by
// level until a top-level window ends the recursion at 0,0. A child at x 10 in a top-level parent
// whose client area starts at x 1 lands at 11.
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

// A null w gives true, so callers must check the handle first, as IsWindowVisible does.
bool Visible(const Window* w) {
  for (; w; w = IsTopLevel(w) ? nullptr : Find(w->parent))
    if (!(w->style & WS_VISIBLE)) return false;
  return true;
}

namespace {

// The part of the surface that the ancestors' client areas leave visible.
RECT AncestorClip(const Window* w) {
  // Starts practically unbounded so that the first intersection decides. Only ancestors and the
  // surface's own bounds cut the area; overlapping siblings are not subtracted.
  RECT clip{-0x40000000, -0x40000000, 0x40000000, 0x40000000};
  for (const Window* p = IsTopLevel(w) ? nullptr : Find(w->parent); p;
       p = IsTopLevel(p) ? nullptr : Find(p->parent))
    clip = Intersect(clip, ClientRectInSurface(p));
  const Window* top = TopLevelOf(const_cast<Window*>(w));
  if (top)
    clip = Intersect(
        clip, RECT{0, 0, top->rect.right - top->rect.left, top->rect.bottom - top->rect.top});
  return clip;
}

}  // namespace

// The visibility test has to come first, because AncestorClip looks at rectangles and not at
// WS_VISIBLE.
RECT VisibleClientInSurface(const Window* w) {
  if (!Visible(w)) return RECT{};
  return Intersect(ClientRectInSurface(w), AncestorClip(w));
}

RECT VisibleWindowInSurface(const Window* w) {
  if (!Visible(w)) return RECT{};
  return Intersect(WindowRectInSurface(w), AncestorClip(w));
}

POINT SurfaceOriginOnScreen(const Window* w) {
  const Window* top = TopLevelOf(const_cast<Window*>(w));
  return top ? POINT{top->rect.left, top->rect.top} : POINT{};
}

// For a top-level window at 100,50 with a menu bar 20 high and no border, a borderless child at
// 10,10 has its client origin at 110,80.
POINT ClientOriginOnScreen(const Window* w) {
  POINT s = SurfaceOriginOnScreen(w);
  RECT c = ClientRectInSurface(w);
  return POINT{s.x + c.left, s.y + c.top};
}

}  // namespace detail

using namespace detail;

// ---- State -----------------------------------------------------------------------------

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && Visible(w) ? TRUE : FALSE;
}

// Checks the window's own bit only: a child of a disabled parent still reports enabled, whereas
// IsWindowVisible asks the ancestors too.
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

// ---- Window words and longs ------------------------------------------------------------

namespace {

// The sign is tested before the cast, which would turn a negative index into a huge one. With 4
// extra bytes a word at index 2 fits (2 + 2 = 4), but a long there does not (2 + 4 = 6).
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
  // The named indexes are negative, so whatever reaches this point is a byte offset into the extra
  // bytes. It may be odd, hence the memcpy.
  if (!ExtraInRange(w, index, 2)) return 0;
  WORD v;
  std::memcpy(&v, &w->extra[static_cast<std::size_t>(index)], 2);
  return v;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  // Read before anything is written, since the setter returns the previous value. A return of 0
  // can mean failure or an old value of 0.
  WORD old = GetWindowWord(hwnd, index);
  switch (index) {
    case GWW_ID:
      if (!IsTopLevel(w)) w->id = value;
      return old;
    case GWW_HINSTANCE:
      w->instance = value;
      return old;
    case GWW_HWNDPARENT: {
      // Only an owner can be set here. A child's parent also involves the sibling lists, which
      // SetParent keeps in step.
      if (!IsTopLevel(w)) return old;
      // An owner must not end up owning itself.
      for (Window* o = Find(value); o; o = Find(o->owner))
        if (o->hwnd == hwnd) return 0;
      // Zero or a handle that does not resolve leaves the window without an owner.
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
      // The LONG carries a small token in place of the procedure's address; SetWindowLong turns it
      // back through ProcFromToken.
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
      // WS_CHILD is kept because IsTopLevel, and through it the list Unlink edits, depends on it.
      // Writing 0 to a visible child thus leaves WS_CHILD and WS_VISIBLE set. Nothing is repainted
      // here, yet NonClientInsets reads the new bits at its next call, so the client size can
      // change.
      w->style = (w->style & keep) | (static_cast<DWORD>(value) & ~keep);
      return old;
    }
    case GWL_EXSTYLE:
      w->exStyle = static_cast<DWORD>(value);
      return old;
    case GWL_WNDPROC: {
      WindowProc p = ProcFromToken(value);
      // An unknown token leaves the current procedure in place.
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

// For GWL_WNDPROC this returns the real address, not the token GetWindowLong gives. The two forms
// must not be mixed, because SetWindowLongPtr casts its value straight to a procedure.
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
    // A null procedure is refused, so the window keeps the one it has.
    if (!w || !value) return 0;
    LPARAM old = reinterpret_cast<LPARAM>(w->proc);
    w->proc = reinterpret_cast<WindowProc>(value);
    return old;
  }
  // Other indexes go through the LONG version, so the value is cut to that width.
  return SetWindowLong(hwnd, index, static_cast<LONG>(value));
}

// ---- Text ------------------------------------------------------------------------------

void SetWindowText(HWND hwnd, LPCSTR text) {
  // Null is sent as an empty string, so the window procedure receives a valid pointer.
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Terminated beforehand, so the caller has an empty string even if the window procedure writes
  // nothing.
  buffer[0] = '\0';
  // Keeps the count within 16 bits, where 0x10000 would become 0.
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

// A child's stored rectangle is relative to its parent, so it is taken through surface coordinates
// to the screen. A handle that does not resolve gives an empty rectangle.
void GetWindowRect(HWND hwnd, RECT* rect) {
  if (!rect) return;
  Window* w = Find(hwnd);
  if (!w) {
    *rect = RECT{};
    return;
  }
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

// A handle of 0, or one that does not resolve, has origin 0,0 and so stands for screen
// coordinates. From a client origin of 100,50 to one of 30,20, the point 5,5 becomes 75,35.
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

// Grows a wanted client rectangle to the window rectangle around it, the reverse of
// ClientRelativeToWindow. A bordered child's 0,0,100,50 becomes -1,-1,101,51. Only one menu line
// is added, so a taller bar leaves less client height than asked for.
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
