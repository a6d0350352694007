// Showing, hiding, moving, sizing and stacking windows.
#include <algorithm>

#include "platform/rect_ops.h"
#include "platform/user/user.h"
#include "platform/user/user_state.h"

namespace w16 {
namespace detail {

namespace {

// WS_MINIMIZE is tested first, so a window carrying both bits reports SIZE_MINIMIZED.
WPARAM SizeKind(const Window* w) {
  if (w->style & WS_MINIMIZE) return SIZE_MINIMIZED;
  if (w->style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

// The window that takes over activation when the active one goes: its owner, else the
// topmost other visible and enabled top-level window.
HWND NextToActivate(HWND leaving) {
  Window* w = Find(leaving);
  if (w && w->owner) {
    Window* o = Find(w->owner);
    if (o && Visible(o) && !(o->style & WS_DISABLED)) return o->hwnd;
  }
  // topLevels runs from the topmost window down, as Reorder keeps it, so the first match is the
  // nearest to the front.
  for (HWND t : state().topLevels) {
    Window* c = Find(t);
    if (t != leaving && c && Visible(c) && !(c->style & WS_DISABLED) && !c->destroying &&
        !(c->exStyle & WS_EX_W16_POPUPMENU))
      return t;
  }
  return 0;
}

}  // namespace

// Clamps and stores the new rectangle, passes it to the host if toHost is set, marks what must be
// repainted and last sends WM_MOVE and WM_SIZE. Those handlers may destroy the window, so a caller
// must look it up again before using its pointer.
void SetWindowRectInternal(Window* w, RECT rect, bool sendMessages, bool toHost) {
  if (rect.right < rect.left) rect.right = rect.left;
  if (rect.bottom < rect.top) rect.bottom = rect.top;
  const host::Host* h = H();
  const bool top = IsTopLevel(w);
  // A top-level window the program sizes is never larger than the screen allows (a
  // window's maximum tracking size): the desktop could not show the rest, and could push
  // its caption out of reach.
  if (toHost && top && w->surface && h && h->largest_size) {
    int most_w = 0, most_h = 0;
    h->largest_size(w->surface, &most_w, &most_h);
    // Left and top stay put and only the far edges give way: with left at 100 and most_w 1280, a
    // right edge of 2000 becomes 1380. Zero or less means no limit.
    if (most_w > 0) rect.right = std::min(rect.right, rect.left + most_w);
    if (most_h > 0) rect.bottom = std::min(rect.bottom, rect.top + most_h);
  }
  RECT old = w->rect;
  // An unchanged rectangle ends here without messages, which is why Maximize and Restore send
  // WM_SIZE themselves in that case.
  if (old.left == rect.left && old.top == rect.top && old.right == rect.right &&
      old.bottom == rect.bottom)
    return;
  HWND hwnd = w->hwnd;
  bool moved = old.left != rect.left || old.top != rect.top;
  bool sized = (old.right - old.left) != (rect.right - rect.left) ||
               (old.bottom - old.top) != (rect.bottom - rect.top);
  if (!top && Visible(w)) {
    // The parent shows through where the child was.
    if (Window* p = Find(w->parent)) InvalidateClient(p, old, true);
  }
  w->rect = rect;
  // The host is given at least 1 by 1, while w->rect may stay empty.
  if (top) {
    if (toHost && w->surface && h && h->move_resize)
      h->move_resize(w->surface, rect.left, rect.top, std::max(1, rect.right - rect.left),
                     std::max(1, rect.bottom - rect.top));
    // A resized surface comes back with new pixels: everything in it is painted again.
    if (sized) {
      DetachSurfaceDCs(w->surface);
      InvalidateWhole(w);
    }
  } else if (Visible(w)) {
    // A child shares its top-level window's pixels, so even a plain move means drawing it again at
    // the new place.
    InvalidateWhole(w);
  }
  if (!sendMessages || !w->created) return;
  if (moved) {
    RECT in = NonClientInsets(w);
    // WM_MOVE carries the client area's origin, not the frame's: a frame left of 100 with a left
    // inset of 4 gives 104.
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM_POINT(rect.left + in.left, rect.top + in.top));
  }
  // The WM_MOVE handler may have destroyed or resized the window, so it is looked up again and its
  // size read afresh.
  if (sized && (w = Find(hwnd)))
    SendMessage(hwnd, WM_SIZE, SizeKind(w),
                MAKELPARAM(static_cast<WORD>(ClientWidth(w)), static_cast<WORD>(ClientHeight(w))));
}

void ShowInternal(HWND hwnd, bool show, bool activate) {
  Window* w = Find(hwnd);
  if (!w) return;
  bool was = (w->style & WS_VISIBLE) != 0;
  if (was != show) {
    // A window being destroyed is hidden without being told.
    if (!w->destroying) {
      // Sent before the style changes, so the handler still sees the old visibility.
      SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
      if (!(w = Find(hwnd))) return;
    }
    const host::Host* h = H();
    if (show) {
      w->style |= WS_VISIBLE;
      if (IsTopLevel(w) && w->surface && h && h->show) h->show(w->surface, true, activate);
      InvalidateWhole(w);
    } else {
      // The bit must go before the parent is invalidated: InvalidateClient skips hidden children,
      // so this window is not marked along with the uncovered area.
      w->style &= ~WS_VISIBLE;
      if (IsTopLevel(w)) {
        if (w->surface && h && h->show) h->show(w->surface, false, false);
      } else if (Window* p = Find(w->parent)) {
        InvalidateClient(p, w->rect, true);
      }
      if (state().capture && IsDescendant(hwnd, state().capture)) ReleaseCapture();
      if (state().active == hwnd) {
        HWND next = NextToActivate(hwnd);
        if (next)
          Activate(next, WA_ACTIVE);
        else
          Deactivate();
      }
    }
  }
  // Outside the visibility check on purpose of effect: showing a window that is already visible
  // still activates it. Children and disabled windows are left out.
  if (show && activate && (w = Find(hwnd)) && IsTopLevel(w) && !(w->style & WS_DISABLED))
    Activate(hwnd, WA_ACTIVE);
}

namespace {

void Minimize(Window* w) {
  if (w->style & WS_MINIMIZE) return;
  // A maximised rectangle is not the one to return to. A window at 100,100 to 500,400 that is
  // maximised and then minimised still has 100,100 to 500,400 in restore.
  if (!(w->style & WS_MAXIMIZE)) w->restore = w->rect;
  w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
  // The desktop keeps the surface; the window keeps its size, reported as minimised.
  if (w->created)
    SendMessage(w->hwnd, WM_SIZE, SIZE_MINIMIZED,
                MAKELPARAM(static_cast<WORD>(ClientWidth(w)), static_cast<WORD>(ClientHeight(w))));
}

void Maximize(Window* w) {
  if (w->style & WS_MAXIMIZE) return;
  if (!(w->style & WS_MINIMIZE)) w->restore = w->rect;
  // Set before the resize, because SetWindowRectInternal takes the WM_SIZE kind from these bits
  // through SizeKind.
  w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
  RECT full;
  if (IsTopLevel(w)) {
    full = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  } else {
    Window* p = Find(w->parent);
    // A child fills its parent's client area, in the parent's client coordinates. Without a parent
    // the rectangle stays as it is, and the branch below still reports the new state.
    full = p ? RECT{0, 0, ClientWidth(p), ClientHeight(p)} : w->rect;
  }
  HWND hwnd = w->hwnd;
  if (full.left == w->rect.left && full.top == w->rect.top && full.right == w->rect.right &&
      full.bottom == w->rect.bottom) {
    SendMessage(hwnd, WM_SIZE, SIZE_MAXIMIZED,
                MAKELPARAM(static_cast<WORD>(ClientWidth(w)), static_cast<WORD>(ClientHeight(w))));
    return;
  }
  SetWindowRectInternal(w, full, true, true);
}

}  // namespace

// Changes the style and sends WM_SIZE without calling set_window_state, unlike ShowWindow. A state
// that already matches does nothing, so repeated calls send no second message.
void SetMinimizedByDesktop(Window* w, bool minimized) {
  if (minimized == ((w->style & WS_MINIMIZE) != 0)) return;
  if (minimized) {
    Minimize(w);
    return;
  }
  w->style &= ~WS_MINIMIZE;
  if (w->created)
    SendMessage(w->hwnd, WM_SIZE, SizeKind(w),
                MAKELPARAM(static_cast<WORD>(ClientWidth(w)), static_cast<WORD>(ClientHeight(w))));
}

namespace {

void Restore(Window* w) {
  if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) return;
  bool wasMin = (w->style & WS_MINIMIZE) != 0;
  w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  RECT r = w->restore;
  HWND hwnd = w->hwnd;
  // Minimize leaves the rectangle alone, so a window minimised from its normal size usually
  // matches here and needs its WM_SIZE sent directly. One that was maximised first differs and is
  // resized below.
  if (wasMin && r.left == w->rect.left && r.top == w->rect.top && r.right == w->rect.right &&
      r.bottom == w->rect.bottom) {
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(ClientWidth(w)), static_cast<WORD>(ClientHeight(w))));
    return;
  }
  SetWindowRectInternal(w, r, true, true);
}

void Reorder(Window* w, HWND after) {
  auto& s = state();
  std::vector<HWND>* list;
  if (IsTopLevel(w)) {
    list = &s.topLevels;
  } else {
    Window* p = Find(w->parent);
    if (!p) return;
    list = &p->children;
  }
  auto& v = *list;
  // Removing the window first keeps it from being listed twice and makes the position of after
  // correct: in 1, 2, 3, moving 1 behind 2 gives 2, 3 and then 2, 1, 3.
  v.erase(std::remove(v.begin(), v.end(), w->hwnd), v.end());
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    v.insert(v.begin(), w->hwnd);
  } else if (after == HWND_BOTTOM) {
    v.push_back(w->hwnd);
  } else {
    auto it = std::find(v.begin(), v.end(), after);
    // A window missing from this list, such as one with another parent, counts as HWND_TOP.
    v.insert(it == v.end() ? v.begin() : it + 1, w->hwnd);
  }
  if (IsTopLevel(w)) {
    const host::Host* h = H();
    // The host hears of a new order only when a visible window ends up in front.
    if (!v.empty() && v.front() == w->hwnd && w->surface && h && h->raise &&
        (w->style & WS_VISIBLE))
      h->raise(w->surface);
  } else if (Visible(w)) {
    InvalidateWhole(w);
  }
}

}  // namespace

}  // namespace detail

using namespace detail;

BOOL ShowWindow(HWND hwnd, int command) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  // The result is the visibility before the call, not success, so it is read before a handler can
  // run.
  BOOL was = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  const bool wasMinimized = (w->style & WS_MINIMIZE) != 0;
  bool top = IsTopLevel(w);
  switch (command) {
    case SW_HIDE:
      ShowInternal(hwnd, false, false);
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      Minimize(w);
      // Minimised before it is shown, so it first appears in that state. Only SW_SHOWMINIMIZED
      // asks for activation.
      if ((w = Find(hwnd))) ShowInternal(hwnd, true, top && command == SW_SHOWMINIMIZED);
      if (command == SW_MINIMIZE && state().active == hwnd) {
        // Activation passes to the topmost visible, enabled window that is not minimised; if there
        // is none, it stays where it is.
        for (HWND t : state().topLevels) {
          Window* c = Find(t);
          if (t != hwnd && c && Visible(c) && !(c->style & (WS_DISABLED | WS_MINIMIZE))) {
            Activate(t, WA_ACTIVE);
            break;
          }
        }
      }
      break;
    case SW_SHOWMAXIMIZED:
      ShowInternal(hwnd, true, top);
      if ((w = Find(hwnd))) Maximize(w);
      break;
    case SW_SHOWNOACTIVATE:
      ShowInternal(hwnd, true, false);
      break;
    case SW_SHOWNA:
      ShowInternal(hwnd, true, false);
      break;
    case SW_SHOW:
      ShowInternal(hwnd, true, top);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    default:
      Restore(w);
      if (Find(hwnd)) ShowInternal(hwnd, true, top);
      break;
  }
  // The desktop shows a minimised top-level window as an icon of its own; tell the host
  // when that state changes, once the surface is shown.
  if ((w = Find(hwnd)) && top && w->surface && (w->style & WS_VISIBLE)) {
    // A maximised window counts as Normal here; the host learns of it through its size alone.
    const bool minimized = (w->style & WS_MINIMIZE) != 0;
    const host::Host* h = H();
    if (minimized != wasMinimized && h && h->set_window_state)
      h->set_window_state(w->surface,
                          minimized ? host::WindowState::Minimized : host::WindowState::Normal);
  }
  return was;
}

// Works in a fixed order: stacking, rectangle, frame, visibility, activation. It returns TRUE even
// if a handler destroys the window on the way.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  if (!(flags & SWP_NOZORDER)) Reorder(w, insertAfter);
  RECT r = w->rect;
  // Offset moves both corners, so the size survives SWP_NOSIZE. From 10,20 to 110,70, a move to
  // 50,60 gives 50,60 to 150,110; cx 200 and cy 80 then make it 50,60 to 250,140.
  if (!(flags & SWP_NOMOVE)) Offset(r, x - r.left, y - r.top);
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + std::max(0, cx);
    r.bottom = r.top + std::max(0, cy);
  }
  SetWindowRectInternal(w, r, true, true);
  if (!(w = Find(hwnd))) return TRUE;
  if (flags & SWP_FRAMECHANGED) w->ncPaint = true;
  if (flags & SWP_SHOWWINDOW) ShowInternal(hwnd, true, !(flags & SWP_NOACTIVATE));
  if (flags & SWP_HIDEWINDOW) ShowInternal(hwnd, false, false);
  if ((w = Find(hwnd)) && IsTopLevel(w) && !(flags & SWP_NOACTIVATE) && Visible(w) &&
      !(w->style & WS_DISABLED) && !(w->exStyle & WS_EX_W16_POPUPMENU))
    Activate(hwnd, WA_ACTIVE);
  return TRUE;
}

void MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  SetWindowPos(hwnd, 0, x, y, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Without SWP_NOACTIVATE, a visible, enabled top-level window is activated too, menus aside; a
// child is only restacked and repainted.
BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Minimises the window and destroys nothing; a hidden window becomes visible, since SW_MINIMIZE
// also shows it.
BOOL CloseWindow(HWND hwnd) {
  if (!Find(hwnd)) return FALSE;
  ShowWindow(hwnd, SW_MINIMIZE);
  return TRUE;
}

}  // namespace w16
