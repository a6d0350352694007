// Menu tracking: the modal loop that runs while a menu is open, with mouse and keyboard
// navigation over the bar and its drop-down menus, and the command that a chosen item
// posts. The loop is nested inside the dispatch that opened the menu (like
// TrackPopupMenu), so a program that pumps messages itself during a long computation
// (PeekMessage) opens menus the same way and gets the chosen command from its own queue.
//
// Sections:
//   The tracker      the state of the one tracking in progress
//   Geometry         bar items on the screen, items and their popups
//   Messages to the owner   WM_MENUSELECT
//   Opening and closing     levels, the bar selection, choosing an item
//   Input            mouse, characters and keys while tracking
//   The loop         the nested message loop, starting and ending
//   Entry points     keyboard and mouse menu commands, TrackPopupMenu
#include <algorithm>
#include <cctype>

#include "platform/host/host.h"
#include "platform/rect_ops.h"
#include "platform/user/input.h"
#include "platform/user/menus/menu.h"
#include "platform/user/menus/menu_state.h"
#include "platform/user/user.h"
#include "platform/user/user_state.h"

namespace w16 {
namespace detail {

namespace {

// ---- The tracker -----------------------------------------------------------------------

constexpr int kSystemItem = -2;  // the system menu's place before the bar's first item
constexpr int kNone = -1;

struct Level {
  HMENU menu = 0;
  HWND wnd = 0;
};

struct Tracker {
  bool active = false;
  HWND owner = 0;
  HMENU bar = 0;         // 0 for a lone popup (TrackPopupMenu)
  HMENU sys = 0;         // the system menu shown from this bar, or 0
  bool sysTemp = false;  // `sys` is a standard menu made for this tracking only
  bool lonePopup = false;
  bool ownerWasActive = false;
  int barSel = kNone;
  // Popups drop down as the bar selection moves (after one was opened, until Escape
  // goes back to the bar alone), also across command items that open nothing.
  bool dropped = false;
  std::vector<Level> levels;  // open popups, outermost first
  bool done = false;
  bool chosen = false;
  UINT command = 0;
  bool sysCommand = false;
  bool closeOnRelease = false;  // the press was on the bar item whose popup was open
};

Tracker& T() {
  static Tracker t;
  return t;
}

// ---- Geometry --------------------------------------------------------------------------

POINT WindowOrigin(HWND hwnd) {
  RECT wr;
  GetWindowRect(hwnd, &wr);
  return POINT{wr.left, wr.top};
}

RECT BarItemScreenRect(int index) {
  Tracker& t = T();
  RECT bar = BarRectInWindow(t.owner);
  POINT o = WindowOrigin(t.owner);
  if (index == kSystemItem) {
    // The desktop draws the caption: the system menu opens at the window's top left.
    RECT in = NonClientInsets(static_cast<DWORD>(GetWindowLong(t.owner, GWL_STYLE)), 0, true);
    return RECT{o.x + in.left, o.y + in.top, o.x + in.left, o.y + in.top};
  }
  Menu* m = FindMenu(t.bar);
  if (!m || index < 0 || static_cast<std::size_t>(index) >= m->items.size() || Empty(bar))
    return RECT{};
  LayoutBar(m, bar);
  RECT r = m->items[static_cast<std::size_t>(index)].rect;
  Offset(r, o.x, o.y);
  return r;
}

int BarItemAt(POINT screen) {
  Tracker& t = T();
  Menu* m = FindMenu(t.bar);
  if (!m || t.lonePopup) return kNone;
  RECT bar = BarRectInWindow(t.owner);
  if (Empty(bar)) return kNone;
  POINT o = WindowOrigin(t.owner);
  POINT p{screen.x - o.x, screen.y - o.y};  // window coordinates, as the layout
  if (!Contains(bar, p)) return kNone;
  LayoutBar(m, bar);
  for (std::size_t i = 0; i < m->items.size(); ++i)
    if (!(m->items[i].flags & MF_SEPARATOR) && Contains(m->items[i].rect, p))
      return static_cast<int>(i);
  return kNone;
}

MenuItem* ItemOf(HMENU menu, int index) {
  Menu* m = FindMenu(menu);
  if (!m || index < 0 || static_cast<std::size_t>(index) >= m->items.size()) return nullptr;
  return &m->items[static_cast<std::size_t>(index)];
}

bool Enabled(const MenuItem* it) {
  return it && !(it->flags & (MF_GRAYED | MF_DISABLED));
}

// The popup a bar place opens, or 0.
HMENU BarPopup(int index) {
  Tracker& t = T();
  if (index == kSystemItem) return t.sys;
  MenuItem* it = ItemOf(t.bar, index);
  return it && (it->flags & MF_POPUP) && FindMenu(it->popup) ? it->popup : 0;
}

// ---- Messages to the owner -------------------------------------------------------------

void SendMenuSelect(HMENU menu, int index) {
  Tracker& t = T();
  MenuItem* it = ItemOf(menu, index);
  if (!it) return;
  UINT flags = static_cast<UINT>(it->flags & 0xFF);
  if (menu == t.sys) flags |= MF_SYSMENU;
  WPARAM id = (it->flags & MF_POPUP) ? it->popup : it->id;
  SendMessage(t.owner, WM_MENUSELECT, id, MAKELPARAM(flags, menu));
}

// ---- Opening and closing ---------------------------------------------------------------

void CloseLevelsFrom(std::size_t first) {
  Tracker& t = T();
  while (t.levels.size() > first) {
    HWND wnd = t.levels.back().wnd;
    t.levels.pop_back();
    DestroyWindow(wnd);
  }
}

int FirstSelectable(HMENU menu) {
  Menu* m = FindMenu(menu);
  if (!m) return kNone;
  for (std::size_t i = 0; i < m->items.size(); ++i)
    if (!(m->items[i].flags & MF_SEPARATOR)) return static_cast<int>(i);
  return kNone;
}

void SelectInLevel(std::size_t level, int index) {
  Tracker& t = T();
  if (level >= t.levels.size()) return;
  Level& l = t.levels[level];
  MenuItem* it = ItemOf(l.menu, index);
  if (it && (it->flags & MF_SEPARATOR)) index = kNone;
  if (PopupSelection(l.wnd) != index) {
    CloseLevelsFrom(level + 1);
    SetPopupSelection(t.levels[level].wnd, index);
    if (index != kNone) SendMenuSelect(t.levels[level].menu, index);
  }
}

// Opens `menu` as the next level, below (or, cascading, to the right of) `from`.
bool OpenLevel(HMENU menu, const RECT& from, bool cascade, int barIndex) {
  Tracker& t = T();
  if (!FindMenu(menu)) return false;
  if (menu == t.sys) UpdateSystemMenuStates(t.owner, menu);
  SendMessage(t.owner, WM_INITMENUPOPUP, menu,
              MAKELPARAM(static_cast<WORD>(barIndex < 0 ? 0 : barIndex), menu == t.sys ? 1 : 0));
  if (!IsWindow(t.owner) || !FindMenu(menu)) return false;
  POINT at = cascade ? POINT{from.right, from.top} : POINT{from.left, from.bottom};
  HWND wnd = CreatePopupWindow(t.owner, menu, at, from, cascade);
  if (!wnd) return false;
  t.levels.push_back(Level{menu, wnd});
  return true;
}

void OpenCascade(std::size_t level, bool selectFirst) {
  Tracker& t = T();
  if (level >= t.levels.size()) return;
  int sel = PopupSelection(t.levels[level].wnd);
  MenuItem* it = ItemOf(t.levels[level].menu, sel);
  if (!it || !(it->flags & MF_POPUP) || !Enabled(it)) return;
  if (level + 1 < t.levels.size() && t.levels[level + 1].menu == it->popup) return;
  CloseLevelsFrom(level + 1);
  // Beside the whole popup, level with the item.
  RECT from = PopupItemScreenRect(t.levels[level].wnd, sel);
  RECT pr;
  GetWindowRect(t.levels[level].wnd, &pr);
  from.left = pr.left;
  from.right = pr.right;
  if (OpenLevel(it->popup, from, true, sel) && selectFirst)
    SelectInLevel(level + 1, FirstSelectable(it->popup));
}

// Highlights a bar place; with `open`, drops its popup down.
void SelectBar(int index, bool open, bool selectFirst) {
  Tracker& t = T();
  bool same = index == t.barSel;
  if (!same || !open) CloseLevelsFrom(0);
  if (!same) {
    t.barSel = index;
    RedrawBar(t.owner);
    if (index >= 0) SendMenuSelect(t.bar, index);
  }
  if (!open || index == kNone || !t.levels.empty()) return;
  HMENU popup = BarPopup(index);
  if (!popup) return;
  t.dropped = true;
  if (index >= 0 && !Enabled(ItemOf(t.bar, index))) return;  // a greyed popup stays shut
  if (OpenLevel(popup, BarItemScreenRect(index), false, index) && selectFirst)
    SelectInLevel(0, FirstSelectable(popup));
}

// The places of the bar that arrows move over: the system menu, then the bar's items.
std::vector<int> BarRing() {
  Tracker& t = T();
  std::vector<int> ring;
  if (t.sys) ring.push_back(kSystemItem);
  Menu* m = FindMenu(t.bar);
  if (m)
    for (std::size_t i = 0; i < m->items.size(); ++i)
      if (!(m->items[i].flags & MF_SEPARATOR)) ring.push_back(static_cast<int>(i));
  return ring;
}

void MoveOnBar(int step) {
  Tracker& t = T();
  std::vector<int> ring = BarRing();
  if (ring.empty()) return;
  auto it = std::find(ring.begin(), ring.end(), t.barSel);
  int pos = it == ring.end() ? 0 : static_cast<int>(it - ring.begin());
  int n = static_cast<int>(ring.size());
  int next = ring[static_cast<std::size_t>(((pos + step) % n + n) % n)];
  bool dropped = t.dropped;
  SelectBar(next, false, false);
  if (dropped) {
    t.dropped = true;
    SelectBar(next, true, true);
  }
}

// Carries out an item: opens the popup it leads to, or ends tracking with its command.
// Greyed and disabled items do nothing.
void Choose(HMENU menu, int index, std::size_t level) {
  Tracker& t = T();
  MenuItem* it = ItemOf(menu, index);
  if (!it || (it->flags & MF_SEPARATOR) || !Enabled(it)) return;
  if (it->flags & MF_POPUP) {
    if (menu == t.bar) {
      SelectBar(index, true, true);
    } else {
      SelectInLevel(level, index);
      OpenCascade(level, true);
    }
    return;
  }
  t.chosen = true;
  t.command = it->id;
  t.sysCommand =
      t.sys && !t.levels.empty() && t.levels.front().menu == t.sys && t.barSel == kSystemItem;
  t.done = true;
}

// ---- Input -----------------------------------------------------------------------------

// The deepest open popup under a screen point, and its item there.
bool LevelAt(POINT p, std::size_t* level, int* item) {
  Tracker& t = T();
  for (std::size_t i = t.levels.size(); i-- > 0;) {
    RECT r;
    GetWindowRect(t.levels[i].wnd, &r);
    if (Contains(r, p)) {
      *level = i;
      *item = PopupItemAt(t.levels[i].wnd, p);
      return true;
    }
  }
  return false;
}

void OnMouse(const MSG& m) {
  Tracker& t = T();
  UINT msg = m.message;
  if (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK) msg = msg - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
  POINT p = m.pt;
  bool down = msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDOWN ||
              msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDOWN || msg == WM_MBUTTONDBLCLK;
  bool up = msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP;
  bool left = msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || msg == WM_LBUTTONUP;
  std::size_t level = 0;
  int item = kNone;
  if (LevelAt(p, &level, &item)) {
    if (item != kNone) SelectInLevel(level, item);
    MenuItem* it = ItemOf(t.levels[level].menu, item);
    if (msg == WM_MOUSEMOVE && it && (it->flags & MF_POPUP)) OpenCascade(level, false);
    if (up && left && item != kNone) Choose(t.levels[level].menu, item, level);
    return;
  }
  int b = BarItemAt(p);
  if (b != kNone) {
    if (msg == WM_MOUSEMOVE) {
      bool pressed = GetKeyState(VK_LBUTTON) < 0;
      if (b != t.barSel && (!t.levels.empty() || pressed)) {
        SelectBar(b, false, false);
        SelectBar(b, true, false);
      }
    } else if (down && left) {
      t.closeOnRelease = b == t.barSel && !t.levels.empty();
      if (b != t.barSel) SelectBar(b, false, false);
      SelectBar(b, true, false);
    } else if (up && left) {
      MenuItem* it = ItemOf(t.bar, b);
      if (t.closeOnRelease && b == t.barSel) {
        t.done = true;
      } else if (it && !(it->flags & MF_POPUP)) {
        // A command on the bar itself: chosen on release, and a greyed one just closes.
        if (Enabled(it)) Choose(t.bar, b, 0);
        t.done = true;
      }
      t.closeOnRelease = false;
    }
    return;
  }
  // Outside every part of the menu: a press closes it (and is used up).
  if (down) t.done = true;
}

void OnChar(WPARAM ch) {
  Tracker& t = T();
  if (ch == ' ' && t.sys && !t.lonePopup && t.levels.empty()) {
    SelectBar(kSystemItem, true, true);
    return;
  }
  char want = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  HMENU menu = t.levels.empty() ? t.bar : t.levels.back().menu;
  Menu* m = FindMenu(menu);
  if (m) {
    for (std::size_t i = 0; i < m->items.size(); ++i) {
      if (want == 0 || Mnemonic(m->items[i].text) != want) continue;
      int index = static_cast<int>(i);
      if (t.levels.empty()) {
        SelectBar(index, false, false);
        if (m->items[i].flags & MF_POPUP) {
          SelectBar(index, true, true);
        } else {
          // A command on the bar: chosen, and a greyed one just leaves the menu.
          Choose(menu, index, 0);
          t.done = true;
        }
      } else {
        SelectInLevel(t.levels.size() - 1, index);
        Choose(menu, index, t.levels.size() - 1);
      }
      return;
    }
  }
  MessageBeep(0);  // no item has that letter
}

void MoveInLevel(int step) {
  Tracker& t = T();
  std::size_t level = t.levels.size() - 1;
  Menu* m = FindMenu(t.levels[level].menu);
  if (!m || m->items.empty()) return;
  int n = static_cast<int>(m->items.size());
  int sel = PopupSelection(t.levels[level].wnd);
  int i = sel == kNone ? (step > 0 ? -1 : n) : sel;
  for (int k = 0; k < n; ++k) {
    i = ((i + step) % n + n) % n;
    if (!(m->items[static_cast<std::size_t>(i)].flags & MF_SEPARATOR)) {
      SelectInLevel(level, i);
      return;
    }
  }
}

void OnKeyDown(const MSG& m) {
  Tracker& t = T();
  bool repeat = (m.lParam & (1L << 30)) != 0;
  switch (m.wParam) {
    case VK_MENU:
      if (!repeat) t.done = true;  // Alt again leaves the menu
      return;
    case VK_F10:
      t.done = true;
      return;
    case VK_ESCAPE:
      if (t.levels.empty() || (t.lonePopup && t.levels.size() == 1)) {
        t.done = true;
      } else {
        CloseLevelsFrom(t.levels.size() - 1);
        if (t.levels.empty()) t.dropped = false;
      }
      return;
    case VK_LEFT:
      if (t.levels.size() >= 2)
        CloseLevelsFrom(t.levels.size() - 1);
      else if (!t.lonePopup)
        MoveOnBar(-1);
      return;
    case VK_RIGHT: {
      if (!t.levels.empty()) {
        std::size_t level = t.levels.size() - 1;
        MenuItem* it = ItemOf(t.levels[level].menu, PopupSelection(t.levels[level].wnd));
        if (it && (it->flags & MF_POPUP) && Enabled(it)) {
          OpenCascade(level, true);
          return;
        }
      }
      if (!t.lonePopup) MoveOnBar(+1);
      return;
    }
    case VK_DOWN:
    case VK_UP:
      if (t.levels.empty()) {
        if (t.barSel != kNone) SelectBar(t.barSel, true, true);
      } else {
        MoveInLevel(m.wParam == VK_DOWN ? +1 : -1);
      }
      return;
    case VK_RETURN:
      if (!t.levels.empty()) {
        std::size_t level = t.levels.size() - 1;
        Choose(t.levels[level].menu, PopupSelection(t.levels[level].wnd), level);
      } else if (t.barSel == kSystemItem) {
        SelectBar(kSystemItem, true, true);
      } else if (t.barSel != kNone) {
        Choose(t.bar, t.barSel, 0);
      }
      return;
    default:
      // Letters come as characters.
      TranslateMessage(&m);
      return;
  }
}

// ---- The loop --------------------------------------------------------------------------

bool IsMouse(UINT msg) {
  return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
         (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

// Waits for the next message as GetMessage does, but a host that can deliver no more
// input ends the menu instead of the program.
// Whether the menu has lost its reason to be open: the window went away, or another
// window took the activation (a click elsewhere, the desktop moving the focus).
bool OwnerGone() {
  Tracker& t = T();
  return !IsWindow(t.owner) || (t.ownerWasActive && GetActiveWindow() != t.owner);
}

bool NextMessage(MSG* m) {
  for (;;) {
    if (PeekMessage(m, 0, 0, 0, PM_REMOVE)) return true;
    // Input that came to nothing (a focus change) may have ended the menu's reason.
    if (OwnerGone()) return false;
    const host::Host* h = H();
    if (!h || !h->pump || !h->pump(true, -1)) return false;
  }
}

void RunLoop() {
  Tracker& t = T();
  while (!t.done) {
    MSG m;
    if (!NextMessage(&m)) break;
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));  // for the program's own loop
      break;
    }
    if (IsMouse(m.message)) {
      OnMouse(m);
    } else if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
      OnKeyDown(m);
    } else if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
      OnChar(m.wParam);
    } else if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP) {
      // Used up with their presses.
    } else {
      DispatchMessage(&m);
    }
    if (OwnerGone()) break;
  }
}

bool Begin(HWND hwnd, HMENU bar, bool lonePopup) {
  Tracker& t = T();
  if (t.active || !IsWindow(hwnd)) return false;
  t = Tracker{};
  t.active = true;
  t.owner = hwnd;
  t.bar = FindMenu(bar) ? bar : 0;
  t.lonePopup = lonePopup;
  t.ownerWasActive = GetActiveWindow() == hwnd;
  if (!lonePopup && (GetWindowLong(hwnd, GWL_STYLE) & WS_SYSMENU)) {
    t.sys = SystemMenuCopy(hwnd);
    if (!t.sys) {
      t.sys = MakeStandardSystemMenu();
      t.sysTemp = t.sys != 0;
    }
  }
  SendMessage(hwnd, WM_INITMENU, t.bar ? t.bar : t.sys, 0);
  return IsWindow(hwnd);
}

void End() {
  Tracker& t = T();
  CloseLevelsFrom(0);
  HWND owner = t.owner;
  bool chosen = t.chosen;
  UINT command = t.command;
  bool sys = t.sysCommand;
  t.barSel = kNone;
  if (IsWindow(owner)) {
    RedrawBar(owner);
    SendMessage(owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
  }
  if (t.sysTemp) DestroyMenu(t.sys);
  t = Tracker{};
  // Posted, as documented: the command runs once the menu has gone.
  if (chosen && IsWindow(owner)) PostMessage(owner, sys ? WM_SYSCOMMAND : WM_COMMAND, command, 0);
}

}  // namespace

// ---- Entry points ----------------------------------------------------------------------

bool IsTracking() {
  return T().active;
}

int TrackedBarHilite(HWND hwnd) {
  Tracker& t = T();
  return t.active && t.owner == hwnd && t.barSel >= 0 ? t.barSel : kNone;
}

void TrackFromSystemCommand(HWND hwnd, HMENU menu, WPARAM command, LPARAM lParam) {
  if (IsTracking()) return;
  if (!Begin(hwnd, menu, false)) {
    if (IsTracking()) End();
    return;
  }
  Tracker& t = T();
  if ((command & 0xFFF0) == SC_MOUSEMENU) {
    POINT p = MAKEPOINT(lParam);
    int b = BarItemAt(p);
    if (b == kNone) {
      End();
      return;
    }
    SelectBar(b, true, false);
    // The press that opened the menu is still down: its release chooses a command item.
    if (GetKeyState(VK_LBUTTON) >= 0) {
      MenuItem* it = ItemOf(t.bar, b);
      if (it && !(it->flags & MF_POPUP)) {
        if (Enabled(it)) Choose(t.bar, b, 0);
        t.done = true;
      }
    }
  } else {
    auto ch = static_cast<WPARAM>(lParam & 0xFF);
    if (ch == 0) {
      std::vector<int> ring = BarRing();
      // Alt alone highlights the bar's first item (the system menu when there is no bar).
      int first = kNone;
      for (int r : ring)
        if (r >= 0) {
          first = r;
          break;
        }
      if (first == kNone && !ring.empty()) first = ring.front();
      if (first == kNone) {
        End();
        return;
      }
      SelectBar(first, false, false);
    } else {
      OnChar(ch);
      // Alt with a letter that no item has only beeps.
      if (t.barSel == kNone && t.levels.empty()) t.done = true;
    }
  }
  RunLoop();
  End();
}

}  // namespace detail

using namespace detail;

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* reserved2) {
  (void)reserved;
  (void)reserved2;
  if (!FindMenu(menu) || !IsWindow(owner) || IsTracking()) return FALSE;
  if (!Begin(owner, 0, true)) {
    if (IsTracking()) End();
    return FALSE;
  }
  SIZE size = LayoutPopup(FindMenu(menu));
  if (flags & TPM_RIGHTALIGN)
    x -= size.cx;
  else if (flags & TPM_CENTERALIGN)
    x -= size.cx / 2;
  RECT at{x, y, x, y};
  SendMessage(owner, WM_INITMENUPOPUP, menu, 0);
  if (FindMenu(menu) && IsWindow(owner)) {
    HWND wnd = CreatePopupWindow(owner, menu, POINT{x, y}, at, false);
    if (wnd) T().levels.push_back(Level{menu, wnd});
  }
  if (!T().levels.empty()) RunLoop();
  End();
  return TRUE;
}

}  // namespace w16
