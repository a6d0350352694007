// Windows: the window tree (parents, owners, siblings in Z order) and finding windows in
// it by relation, id, class, text or point.
#include <strings.h>

#include <algorithm>

#include "platform/rect_ops.h"
#include "platform/user/user.h"
#include "platform/user/user_state.h"

namespace w16 {
namespace detail {

// A WS_CHILD window whose parent is 0 counts as top-level too, so a false result guarantees a
// nonzero parent handle.
bool IsTopLevel(const Window* w) {
  return !(w->style & WS_CHILD) || w->parent == 0;
}

// Returns w itself when it is top-level, and null when w is null or a parent handle on the way up
// no longer resolves.
Window* TopLevelOf(Window* w) {
  while (w && !IsTopLevel(w)) w = Find(w->parent);
  return w;
}

// Climbs parents only and stops at the top-level window, so a popup is not a descendant of its
// owner.
bool IsDescendant(HWND ancestor, HWND hwnd) {
  for (Window* w = Find(hwnd); w; w = IsTopLevel(w) ? nullptr : Find(w->parent))
    if (w->hwnd == ancestor) return true;
  return false;
}

// The list is picked from the window's current style and parent, so this has to run before
// w->parent changes. The parent field itself is left as it was.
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

}  // namespace detail

using namespace detail;

BOOL IsChild(HWND parent, HWND hwnd) {
  if (parent == hwnd) return FALSE;
  Window* w = Find(hwnd);
  return w && !IsTopLevel(w) && IsDescendant(parent, hwnd) ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  if (!IsTopLevel(w)) return w->parent;
  return (w->style & WS_POPUP) ? w->owner : 0;
}

// Moves existing child windows only. A new parent that is the child itself or lies beneath it is
// refused, since the resulting cycle would trap every upward walk.
HWND SetParent(HWND child, HWND newParent) {
  Window* w = Find(child);
  Window* p = Find(newParent);
  if (!w || IsTopLevel(w) || !p || IsDescendant(child, newParent)) return 0;
  HWND old = w->parent;
  bool visible = Visible(w);
  // Visible() takes the ancestors into account, so a child under a hidden parent moves without the
  // hide and show and keeps its own WS_VISIBLE bit.
  if (visible) ShowInternal(child, false, false);
  Unlink(w);
  w->parent = newParent;
  p->children.push_back(child);
  if (visible) ShowInternal(child, true, false);
  return old;
}

namespace {

// The pointer refers to the live list, so it is good only until the tree changes.
const std::vector<HWND>* SiblingList(Window* w) {
  if (IsTopLevel(w)) return &state().topLevels;
  Window* p = Find(w->parent);
  return p ? &p->children : nullptr;
}

}  // namespace

// Lists run top first, so next means lower in the Z order. With siblings 5, 9, 7 and hwnd 9,
// GW_HWNDNEXT gives 7 and GW_HWNDPREV gives 5; stepping past either end gives 0.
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
  return 0;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && !IsTopLevel(w) ? w->id : 0;
}

// Looks at direct children only, and the topmost wins when ids repeat. The id is cut to 16 bits,
// so -1 finds a child whose id is 0xFFFF.
HWND GetDlgItem(HWND dialog, int id) {
  Window* d = Find(dialog);
  if (!d) return 0;
  for (HWND c : d->children)
    if (Window* w = Find(c); w && w->id == static_cast<WORD>(id)) return c;
  return 0;
}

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
    // A disabled top-level window still covers what lies under it, so the search ends here instead
    // of trying the next window.
    if (w->style & WS_DISABLED) return 0;
    HWND found = t;
    // Each pass goes down one level, converting the point afresh because child rectangles are
    // relative to their parent's client area. A point on the frame or menu bar stops at the
    // current window.
    for (bool descended = true; descended;) {
      descended = false;
      Window* f = Find(found);
      POINT o = ClientOriginOnScreen(f);
      POINT c{screen.x - o.x, screen.y - o.y};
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

// Unlike WindowFromPoint, this checks one level only and counts hidden and disabled children. The
// parent is the answer when its client area holds the point but no child does.
HWND ChildWindowFromPoint(HWND parent, POINT client) {
  Window* p = Find(parent);
  if (!p) return 0;
  if (!Contains(RECT{0, 0, ClientWidth(p), ClientHeight(p)}, client)) return 0;
  for (HWND k : p->children)
    if (Window* kw = Find(k); kw && Contains(kw->rect, client)) return k;
  return parent;
}

}  // namespace w16
