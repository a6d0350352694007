// Activation of top-level windows, the keyboard focus, mouse capture and enabling.
#include <algorithm>

#include "platform/user/user.h"
#include "platform/user/user_state.h"

namespace w16 {
namespace detail {

namespace {

// The focus is cleared before WM_KILLFOCUS goes out, so a handler that asks for the focus gets 0,
// and one that sets a new focus keeps it, since nothing is written afterwards.
void KillFocusQuietly() {
  auto& s = state();
  HWND old = s.focus;
  s.focus = 0;
  if (Find(old)) SendMessage(old, WM_KILLFOCUS, 0, 0);
}

// The list runs from front to back. A handle that is not in it leaves the order unchanged.
void MoveToTop(HWND hwnd) {
  auto& v = state().topLevels;
  auto it = std::find(v.begin(), v.end(), hwnd);
  if (it == v.end()) return;
  v.erase(it);
  v.insert(v.begin(), hwnd);
}

}  // namespace

// `how` becomes the wParam of WM_ACTIVATE. With `fromDesktop` set, the host is not asked to raise
// the surface.
void Activate(HWND topLevel, WPARAM how, bool fromDesktop) {
  auto& s = state();
  Window* w = Find(topLevel);
  if (!w || !IsTopLevel(w)) return;
  // The activated window comes to the top, and the windows it owns stay above it.
  MoveToTop(topLevel);
  // Handles are gathered first because MoveToTop rearranges the list this loop walks.
  std::vector<HWND> owned;
  for (HWND t : s.topLevels) {
    Window* c = Find(t);
    for (Window* o = c ? Find(c->owner) : nullptr; o; o = Find(o->owner))
      if (o->hwnd == topLevel) {
        owned.push_back(t);
        break;
      }
  }
  // Going backwards keeps the popups' relative order: with A in front of P1 and P2, P2 moves
  // first, then P1, which gives P1, P2, A.
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) MoveToTop(*it);
  // An already active window still gets the reordering above, but no messages.
  if (topLevel == s.active) return;
  const host::Host* h = H();
  if (!fromDesktop && w->surface && h && h->raise && (w->style & WS_VISIBLE)) h->raise(w->surface);
  HWND old = s.active;
  s.active = topLevel;
  if (Find(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE,
                MAKELPARAM(topLevel, static_cast<WORD>(IsIconic(old))));
  }
  // The handlers of the old window may have activated another window or destroyed this one; going
  // on would announce an activation that no longer holds.
  if (s.active != topLevel || !Find(topLevel)) return;
  SendMessage(topLevel, WM_NCACTIVATE, TRUE, 0);
  SendMessage(topLevel, WM_ACTIVATE, how,
              MAKELPARAM(Find(old) ? old : 0, static_cast<WORD>(IsIconic(topLevel))));
  // Keys never go to a window that is not part of the active one.
  if (s.active == topLevel && s.focus && !IsDescendant(topLevel, s.focus)) KillFocusQuietly();
}

void Deactivate() {
  auto& s = state();
  HWND old = s.active;
  s.active = 0;
  if (!Find(old)) return;
  SendMessage(old, WM_NCACTIVATE, FALSE, 0);
  SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(0, static_cast<WORD>(IsIconic(old))));
  if (s.focus && IsDescendant(old, s.focus)) KillFocusQuietly();
}

// Returns the frontmost visible, enabled window whose chain of owners leads to `topLevel`,
// directly or through other popups, or 0 if there is none.
HWND EnabledOwnedPopup(HWND topLevel) {
  for (HWND t : state().topLevels) {
    Window* w = Find(t);
    if (!w || t == topLevel || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED)) continue;
    for (Window* o = Find(w->owner); o; o = Find(o->owner))
      if (o->hwnd == topLevel) return t;
  }
  return 0;
}

// Drops the shared state's references to the window and its descendants. The active window is
// cleared without messages, and no successor is chosen.
void ForgetWindow(HWND hwnd) {
  auto& s = state();
  if (s.focus && IsDescendant(hwnd, s.focus)) KillFocusQuietly();
  if (s.capture && IsDescendant(hwnd, s.capture)) ReleaseCapture();
  if (s.buttonDownWindow && IsDescendant(hwnd, s.buttonDownWindow)) s.buttonDownWindow = 0;
  if (s.lastClickWindow && IsDescendant(hwnd, s.lastClickWindow)) s.lastClickWindow = 0;
  if (s.active == hwnd) s.active = 0;
}

}  // namespace detail

using namespace detail;

// Returns the previous focus window. 0 can mean that there was none, or that the call was refused.
HWND SetFocus(HWND hwnd) {
  auto& s = state();
  HWND old = s.focus;
  if (hwnd == 0) {
    KillFocusQuietly();
    return Find(old) ? old : 0;
  }
  Window* w = Find(hwnd);
  if (!w) return 0;
  Window* top = TopLevelOf(w);
  if (top && top->hwnd != s.active) {
    if (top->style & WS_DISABLED) return 0;
    Activate(top->hwnd, WA_ACTIVE);
    if (!Find(hwnd)) return 0;
  }
  // Activation sends messages whose handlers may move the focus, so the value read at the start
  // may be out of date.
  old = s.focus;
  if (old == hwnd) return old;
  if (Find(old)) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
  if (!Find(hwnd)) return 0;
  s.focus = hwnd;
  SendMessage(hwnd, WM_SETFOCUS, Find(old) ? old : 0, 0);
  return Find(old) ? old : 0;
}

HWND GetFocus() {
  return Find(state().focus) ? state().focus : 0;
}

// Disabled windows and children are refused with 0, which also is the answer when no window was
// active before.
HWND SetActiveWindow(HWND hwnd) {
  auto& s = state();
  Window* w = Find(hwnd);
  if (!w || !IsTopLevel(w) || (w->style & WS_DISABLED)) return 0;
  HWND old = Find(s.active) ? s.active : 0;
  Activate(hwnd, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() {
  return Find(state().active) ? state().active : 0;
}

// An unknown handle leaves the capture alone and returns its present holder.
HWND SetCapture(HWND hwnd) {
  auto& s = state();
  HWND old = Find(s.capture) ? s.capture : 0;
  if (!Find(hwnd)) return old;
  s.capture = hwnd;
  const host::Host* h = H();
  if (h && h->capture_mouse) h->capture_mouse(true);
  return old;
}

void ReleaseCapture() {
  auto& s = state();
  // Without a capture the host is not called.
  if (!s.capture) return;
  s.capture = 0;
  const host::Host* h = H();
  if (h && h->capture_mouse) h->capture_mouse(false);
}

HWND GetCapture() {
  return Find(state().capture) ? state().capture : 0;
}

// The result tells whether the window was disabled before the call, not whether the call
// succeeded. WM_ENABLE is sent only on a change.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  bool wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    SendMessage(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    // The style changes first, so a WM_KILLFOCUS handler run below already finds the window
    // disabled.
    w->style |= WS_DISABLED;
    auto& s = state();
    // A disabled window keeps neither the keyboard nor the mouse.
    if (s.focus && IsDescendant(hwnd, s.focus)) KillFocusQuietly();
    if (s.capture && IsDescendant(hwnd, s.capture)) ReleaseCapture();
    if (s.buttonDownWindow && IsDescendant(hwnd, s.buttonDownWindow)) s.buttonDownWindow = 0;
    SendMessage(hwnd, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled ? TRUE : FALSE;
}

}  // namespace w16
