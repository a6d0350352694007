// The raw input entries the hosts put into the message queue, and how they become messages: hit
// testing through WM_NCHITTEST, mouse routing with capture, activation on click, double clicks on
// the layer's clock, keyboard routing to the focus window and the key state.
//
// Sections:
//   Key state        the queue entries and the key table
//   Routing          hit testing, the keyboard target, disabled owners
//   Cooking entries  mouse, keys, text, focus, moves and minimising into messages
//   Hosts' input     the entry points the hosts call (namespace input)
//   Queries          GetKeyState, GetAsyncKeyState, GetCursorPos
#include "platform/user/input.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/rect_ops.h"
#include "platform/user/user.h"
#include "platform/user/user_state.h"

namespace w16 {
namespace detail {

namespace {

// ---- Key state -------------------------------------------------------------------------

constexpr int kDoubleClickDistance = 4;

QueueEntry& Push(QueueEntry::Kind kind) {
  auto& s = state();
  QueueEntry e;
  e.kind = kind;
  e.serial = s.nextSerial++;
  e.time = Now();
  s.queue.push_back(std::move(e));
  return s.queue.back();
}

void SetKey(BYTE* table, UINT vk, bool down) {
  BYTE& k = table[vk & 0xFF];
  if (down && !(k & 0x80)) k ^= 0x01;  // the toggle flips on each press
  k = static_cast<BYTE>(down ? (k | 0x80) : (k & ~0x80));
}

void SetModifiers(BYTE* table, unsigned modifiers) {
  SetKey(table, VK_SHIFT, modifiers & input::kShift);
  SetKey(table, VK_CONTROL, modifiers & input::kControl);
  SetKey(table, VK_MENU, modifiers & input::kAlt);
}

UINT ButtonVk(int button) {
  return button == input::kLeft ? VK_LBUTTON : button == input::kRight ? VK_RBUTTON : VK_MBUTTON;
}

WPARAM MouseKeyFlags() {
  auto& s = state();
  WPARAM f = 0;
  if (s.keyState[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
  if (s.keyState[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
  if (s.keyState[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
  if (s.keyState[VK_SHIFT] & 0x80) f |= MK_SHIFT;
  if (s.keyState[VK_CONTROL] & 0x80) f |= MK_CONTROL;
  return f;
}

// ---- Routing ---------------------------------------------------------------------------

bool HitWindow(HWND hwnd, POINT p, Hit& hit) {
  Window* w = Find(hwnd);
  if (!w) return false;
  POINT o = ClientOriginOnScreen(w);
  POINT c{p.x - o.x, p.y - o.y};
  if (Contains(RECT{0, 0, ClientWidth(w), ClientHeight(w)}, c)) {
    std::vector<HWND> kids = w->children;
    for (HWND k : kids) {
      Window* kw = Find(k);
      // Hidden and disabled children are passed over, as WindowFromPoint does.
      if (!kw || !(kw->style & WS_VISIBLE) || (kw->style & WS_DISABLED)) continue;
      if (!Contains(kw->rect, c)) continue;
      if (HitWindow(k, p, hit)) return true;
    }
  }
  LRESULT code = SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM_POINT(p.x, p.y));
  if (!Find(hwnd)) return false;
  // HTTRANSPARENT hands the point on: to the next sibling below, then to the parent.
  if (code == HTTRANSPARENT) return false;
  hit.hwnd = hwnd;
  hit.code = code;
  return true;
}

HWND KeyboardTarget() {
  auto& s = state();
  if (Find(s.focus)) return s.focus;
  if (Find(s.active)) return s.active;
  return 0;
}

bool TopLevelDisabled(HWND hwnd) {
  Window* w = Find(hwnd);
  Window* top = w ? TopLevelOf(w) : nullptr;
  return !top || (top->style & WS_DISABLED);
}

constexpr DWORD kRedirectRepeatMs = 1000;

// Input meant for a window that a modal popup disabled goes to the popup instead: the
// layer activates it and asks the desktop once to do the same. When the desktop itself
// focused the disabled window, the same request is not repeated for a while unless the user
// acts in between, so a desktop that answers by focusing the owner again cannot start a
// round of requests.
void BringUpModalPopup(HWND disabledTop, bool fromDesktop) {
  auto& s = state();
  HWND popup = EnabledOwnedPopup(disabledTop);
  if (!popup) return;
  Activate(popup, WA_ACTIVE, true);
  const DWORD now = Now();
  if (fromDesktop && s.focusRedirect == popup && now - s.focusRedirectTime < kRedirectRepeatMs)
    return;
  s.focusRedirect = popup;
  s.focusRedirectTime = now;
  Window* p = Find(popup);
  const host::Host* h = H();
  if (p && p->surface && h && h->raise) h->raise(p->surface);
}

// A press of a button or a key is the user's: the next redirect may ask the desktop again.
void UserActed() {
  state().focusRedirect = 0;
}

// ---- Cooking entries -------------------------------------------------------------------

bool CookMouse(QueueEntry& e, MSG* out) {
  auto& s = state();
  POINT p{e.x, e.y};
  s.cursorPos = p;
  bool isButton = e.kind == QueueEntry::Kind::MouseButton;
  UINT base = WM_MOUSEMOVE;
  if (isButton) {
    SetKey(s.keyState, ButtonVk(e.button), e.down);
    if (e.button == input::kLeft)
      base = e.down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    else if (e.button == input::kRight)
      base = e.down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    else
      base = e.down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
  }
  bool down = isButton && e.down;
  if (down) UserActed();
  HWND target = 0;
  LRESULT code = HTCLIENT;
  if (Find(s.capture)) {
    target = s.capture;
  } else if (Find(s.buttonDownWindow) && !down) {
    // The window that took the button-down gets the moves and the release, as the
    // desktop's own pointer grab delivers them.
    target = s.buttonDownWindow;
    if (TopLevelDisabled(target)) target = 0;
  } else {
    Hit hit = HitTestScreen(p);
    if (hit.topLevel && !hit.hwnd && TopLevelDisabled(hit.topLevel)) {
      if (down) {
        BringUpModalPopup(hit.topLevel, false);
        MessageBeep(0);
      }
      return false;
    }
    if (!hit.hwnd) return false;
    target = hit.hwnd;
    code = hit.code;
    SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(static_cast<WORD>(code), base));
    if (!Find(target)) return false;
    if (down) {
      Window* top = TopLevelOf(Find(target));
      if (top && top->hwnd != s.active && !(top->exStyle & WS_EX_W16_POPUPMENU)) {
        HWND topHwnd = top->hwnd;
        LRESULT r = SendMessage(target, WM_MOUSEACTIVATE, topHwnd,
                                MAKELPARAM(static_cast<WORD>(code), base));
        if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT || r == 0) Activate(topHwnd, WA_CLICKACTIVE);
        if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return false;
        if (!Find(target)) return false;
      }
    }
    if (code == HTERROR) return false;
  }
  if (!target) return false;
  Window* w = Find(target);
  if (!w) return false;

  UINT message = base;
  if (down) {
    bool dbl = false;
    if (w->cls->style & CS_DBLCLKS) {
      bool near = std::abs(p.x - s.lastClickPos.x) <= kDoubleClickDistance &&
                  std::abs(p.y - s.lastClickPos.y) <= kDoubleClickDistance;
      bool soon = e.time - s.lastClickTime <= GetDoubleClickTime();
      dbl = s.lastClickWindow == target && s.lastClickButton == e.button && !s.lastClickWasDouble &&
            near && (soon || e.clicks >= 2);
    }
    s.lastClickWindow = target;
    s.lastClickButton = e.button;
    s.lastClickTime = e.time;
    s.lastClickPos = p;
    s.lastClickWasDouble = dbl;
    if (dbl) message = base + 2;  // WM_xBUTTONDOWN + 2 is WM_xBUTTONDBLCLK
    if (!Find(s.capture)) s.buttonDownWindow = target;
  } else if (isButton) {
    if (!(s.keyState[VK_LBUTTON] & 0x80) && !(s.keyState[VK_RBUTTON] & 0x80) &&
        !(s.keyState[VK_MBUTTON] & 0x80))
      s.buttonDownWindow = 0;
  }

  *out = MSG{};
  out->hwnd = target;
  out->time = e.time;
  out->pt = p;
  if (code == HTCLIENT) {
    POINT o = ClientOriginOnScreen(w);
    out->message = message;
    out->wParam = MouseKeyFlags();
    out->lParam = MAKELPARAM_POINT(p.x - o.x, p.y - o.y);
  } else {
    out->message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    out->wParam = static_cast<WPARAM>(code);
    out->lParam = MAKELPARAM_POINT(p.x, p.y);
  }
  return true;
}

bool CookKey(QueueEntry& e, MSG* out) {
  auto& s = state();
  SetModifiers(s.keyState, e.modifiers);
  SetKey(s.keyState, e.vk, e.down);
  if (e.down) UserActed();
  HWND target = KeyboardTarget();
  if (!target || TopLevelDisabled(target)) return false;
  bool alt = (e.modifiers & input::kAlt) || (e.vk == VK_MENU && e.down);
  bool ctrl = (e.modifiers & input::kControl) != 0;
  // Alt alone (not AltGr, which arrives as Ctrl+Alt) and F10 make system keys.
  bool sys = (alt && !ctrl) || e.vk == VK_F10 || e.vk == VK_MENU;
  *out = MSG{};
  out->hwnd = target;
  out->message = e.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  out->wParam = static_cast<WPARAM>(e.vk);
  DWORD l = 1;
  if (alt && !ctrl) l |= 1u << 29;
  if (!e.down)
    l |= (1u << 30) | (1u << 31);
  else if (e.repeat)
    l |= 1u << 30;
  out->lParam = static_cast<LPARAM>(l);
  out->time = e.time;
  out->pt = s.cursorPos;
  out->keyId = e.msg.keyId;
  return true;
}

bool CookText(QueueEntry& e, MSG* out) {
  auto& s = state();
  HWND target = KeyboardTarget();
  if (!target || TopLevelDisabled(target)) return false;
  *out = MSG{};
  out->hwnd = target;
  out->message = (e.modifiers & input::kAlt) ? WM_SYSCHAR : WM_CHAR;
  out->wParam = static_cast<WPARAM>(e.vk);
  out->lParam = 1;
  out->time = e.time;
  out->pt = s.cursorPos;
  return true;
}

void CookFocus(QueueEntry& e) {
  auto& s = state();
  // Alt held while the focus moves was pressed for whatever took the focus.
  s.altAlone = false;
  Window* w = WindowOfSurface(e.surface);
  if (!w) return;
  HWND hwnd = w->hwnd;
  if (e.focused) {
    if (w->style & WS_DISABLED)
      BringUpModalPopup(hwnd, true);
    else if (!(w->exStyle & WS_EX_W16_POPUPMENU))
      Activate(hwnd, WA_ACTIVE, true);
  } else if (s.active == hwnd) {
    Deactivate();
  }
}

void CookMoved(QueueEntry& e) {
  Window* w = WindowOfSurface(e.surface);
  if (!w) return;
  SetWindowRectInternal(w, RECT{e.x, e.y, e.x + e.w, e.y + e.h}, true, false);
}

void CookMinimized(QueueEntry& e) {
  if (Window* w = WindowOfSurface(e.surface)) SetMinimizedByDesktop(w, e.down);
}

}  // namespace

Window* WindowOfSurface(host::SurfaceId surface) {
  if (!surface) return nullptr;
  for (HWND t : state().topLevels)
    if (Window* w = Find(t); w && w->surface == surface) return w;
  return nullptr;
}

Hit HitTestScreen(POINT screen) {
  Hit hit;
  std::vector<HWND> tops = state().topLevels;
  for (HWND t : tops) {
    Window* w = Find(t);
    if (!w || !(w->style & WS_VISIBLE) || !Contains(w->rect, screen)) continue;
    hit.topLevel = t;
    if (w->style & WS_DISABLED) return hit;
    if (HitWindow(t, screen, hit)) return hit;
  }
  return hit;
}

bool CookEntry(QueueEntry& e, MSG* out) {
  switch (e.kind) {
    case QueueEntry::Kind::MouseMove:
    case QueueEntry::Kind::MouseButton:
      return CookMouse(e, out);
    case QueueEntry::Kind::Key:
      return CookKey(e, out);
    case QueueEntry::Kind::Text:
      return CookText(e, out);
    case QueueEntry::Kind::Focus:
      CookFocus(e);
      return false;
    case QueueEntry::Kind::KeyboardTaken:
      state().altAlone = false;
      return false;
    case QueueEntry::Kind::Moved:
      CookMoved(e);
      return false;
    case QueueEntry::Kind::Minimized:
      CookMinimized(e);
      return false;
    case QueueEntry::Kind::Message:
      *out = e.msg;
      return true;
  }
  return false;
}

}  // namespace detail

using namespace detail;

// ---- Hosts' input ----------------------------------------------------------------------

namespace input {

void MouseMove(int screenX, int screenY) {
  auto& s = state();
  s.cursorPos = POINT{screenX, screenY};
  // Moves not yet looked at collapse into the latest one.
  if (!s.queue.empty()) {
    QueueEntry& last = s.queue.back();
    if (last.kind == QueueEntry::Kind::MouseMove && !last.busy) {
      last.x = screenX;
      last.y = screenY;
      last.time = Now();
      return;
    }
  }
  QueueEntry& e = Push(QueueEntry::Kind::MouseMove);
  e.x = screenX;
  e.y = screenY;
}

void MouseButton(int screenX, int screenY, int button, bool down, int clicks) {
  auto& s = state();
  if (button != kLeft && button != kRight && button != kMiddle) return;
  SetKey(s.asyncKeyState, ButtonVk(button), down);
  s.cursorPos = POINT{screenX, screenY};
  QueueEntry& e = Push(QueueEntry::Kind::MouseButton);
  e.x = screenX;
  e.y = screenY;
  e.button = button;
  e.down = down;
  e.clicks = clicks;
}

void MouseWheel(int screenX, int screenY, int delta) {
  auto& s = state();
  s.cursorPos = POINT{screenX, screenY};
  if (delta == 0) return;
  // The window a click there would reach; one that a modal popup disabled gets nothing.
  const Hit hit = HitTestScreen(POINT{screenX, screenY});
  if (!hit.hwnd || (hit.topLevel && TopLevelDisabled(hit.topLevel))) return;
  const HWND target = hit.hwnd;
  const int clamped = std::clamp(delta, -32768, 32767);
  PostMessage(target, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<std::int16_t>(clamped)),
              MAKELPARAM_POINT(screenX, screenY));
}

void Key(UINT vk, bool down, unsigned modifiers, bool repeat) {
  auto& s = state();
  SetModifiers(s.asyncKeyState, modifiers);
  SetKey(s.asyncKeyState, vk, down);
  QueueEntry& e = Push(QueueEntry::Kind::Key);
  e.vk = vk;
  e.down = down;
  e.modifiers = modifiers;
  e.repeat = repeat;
  if (down) {
    e.msg.keyId = s.nextKeyId++;
    s.lastKeyId = e.msg.keyId;
  }
}

void Text(const char* utf8, unsigned modifiers) {
  if (!utf8 || !*utf8) return;
  auto& s = state();
  // Text typed with a key press belongs to it when it comes right after it, with the
  // press still waiting: TranslateMessage makes the characters from it. Anything later
  // (the press's own release, say) means the text is a key's that has no virtual key, such
  // as "/" or ".", and comes as it is; joined to the waiting press, it would be lost.
  if (s.lastKeyId && !s.queue.empty()) {
    const QueueEntry& newest = s.queue.back();
    const bool rawKey = newest.kind == QueueEntry::Kind::Key && newest.down;
    const bool cookedKey =
        newest.kind == QueueEntry::Kind::Message &&
        (newest.msg.message == WM_KEYDOWN || newest.msg.message == WM_SYSKEYDOWN);
    if ((rawKey || cookedKey) && newest.msg.keyId == s.lastKeyId) {
      s.keyTexts.push_back(UserState::KeyText{s.lastKeyId, utf8, modifiers});
      if (s.keyTexts.size() > 64) s.keyTexts.erase(s.keyTexts.begin());
      return;
    }
  }
  // Otherwise (composed text, or a key press already handled) the characters come as
  // they are.
  std::string text(utf8);
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    unsigned cp = c;
    std::size_t len = 1;
    if (c >= 0xC0 && c < 0xE0 && i + 1 < text.size()) {
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      len = 2;
    } else if (c >= 0xE0) {
      len = c >= 0xF0 ? 4 : 3;
      cp = 0x100;  // outside the program's character set
    }
    i += len;
    if (cp == 0 || cp >= 0x100) continue;
    QueueEntry& e = Push(QueueEntry::Kind::Text);
    e.vk = static_cast<UINT>(cp);
    e.modifiers = modifiers;
  }
}

void CloseRequest(host::SurfaceId surface) {
  Window* w = WindowOfSurface(surface);
  if (!w) return;
  // The close button of a window that a modal popup disabled is input like any other:
  // it brings up the popup instead of closing the window under it.
  if (w->style & WS_DISABLED) {
    BringUpModalPopup(w->hwnd, false);
    MessageBeep(0);
    return;
  }
  PostMessage(w->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void FocusChanged(host::SurfaceId surface, bool focused) {
  QueueEntry& e = Push(QueueEntry::Kind::Focus);
  e.surface = surface;
  e.focused = focused;
}

void KeyboardTaken() {
  Push(QueueEntry::Kind::KeyboardTaken);
}

void SurfaceMoved(host::SurfaceId surface, int x, int y, int w, int h) {
  QueueEntry& e = Push(QueueEntry::Kind::Moved);
  e.surface = surface;
  e.x = x;
  e.y = y;
  e.w = w;
  e.h = h;
}

void SurfaceMinimized(host::SurfaceId surface, bool minimized) {
  QueueEntry& e = Push(QueueEntry::Kind::Minimized);
  e.surface = surface;
  e.down = minimized;
}

void SurfaceLost(host::SurfaceId surface) {
  if (Window* w = WindowOfSurface(surface)) InvalidateWhole(w);
}

}  // namespace input

// ---- Queries ---------------------------------------------------------------------------

std::int16_t GetKeyState(int vk) {
  BYTE k = state().keyState[vk & 0xFF];
  return static_cast<std::int16_t>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

std::int16_t GetAsyncKeyState(int vk) {
  BYTE k = state().asyncKeyState[vk & 0xFF];
  return static_cast<std::int16_t>((k & 0x80) ? 0x8000 : 0);
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = state().cursorPos;
  return TRUE;
}

}  // namespace w16
