// The system menu: the standard items, each window's own changeable copy, and the check
// that every way of closing a window by the system passes through.
#include <map>

#include "platform/user/menus/menu.h"
#include "platform/user/menus/menu_state.h"
#include "platform/user/user.h"
#include "platform/user/user_state.h"

namespace w16 {
namespace detail {

namespace {

// Window -> its system menu copy. A window without an entry has the standard menu.
std::map<HWND, HMENU>& copies() {
  static std::map<HWND, HMENU> m;
  return m;
}

struct StandardItem {
  const char* text;
  UINT id;
};
constexpr StandardItem kStandardItems[] = {
    {"&Restore", SC_RESTORE},     {"&Move", SC_MOVE},         {"&Size", SC_SIZE},
    {"Mi&nimize", SC_MINIMIZE},   {"Ma&ximize", SC_MAXIMIZE}, {nullptr, 0},
    {"&Close\tAlt+F4", SC_CLOSE},
};

}  // namespace

HMENU SystemMenuCopy(HWND hwnd) {
  auto& m = copies();
  auto it = m.find(hwnd);
  if (it == m.end()) return 0;
  Menu* menu = FindMenu(it->second);
  if (!menu || menu->systemOf != hwnd || !IsWindow(hwnd)) {
    // Destroyed behind our back (DestroyMenu on the copy): the standard menu again.
    m.erase(it);
    return 0;
  }
  return it->second;
}

HMENU MakeStandardSystemMenu() {
  HMENU menu = CreatePopupMenu();
  if (!menu) return 0;
  for (const StandardItem& item : kStandardItems) {
    if (item.text)
      AppendMenu(menu, MF_STRING, item.id, item.text);
    else
      AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  }
  return menu;
}

void UpdateSystemMenuStates(HWND hwnd, HMENU menu) {
  DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  bool min = IsIconic(hwnd), max = IsZoomed(hwnd);
  auto set = [&](UINT id, bool enabled) {
    EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  };
  set(SC_RESTORE, min || max);
  set(SC_MOVE, !max);
  set(SC_SIZE, (style & WS_THICKFRAME) && !min && !max);
  set(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !min);
  set(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !max);
}

bool SystemCloseAllowed(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return false;
  if (w->cls && (w->cls->style & CS_NOCLOSE)) return false;
  HMENU copy = SystemMenuCopy(hwnd);
  if (!copy) return true;
  UINT state = GetMenuState(copy, SC_CLOSE, MF_BYCOMMAND);
  // A copy without a Close item leaves closing as it was.
  if (state == kNoMenuItem) return true;
  return (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

void ForgetSystemMenu(HWND hwnd) {
  auto& m = copies();
  auto it = m.find(hwnd);
  if (it == m.end()) return;
  HMENU menu = it->second;
  m.erase(it);
  if (Menu* rec = FindMenu(menu); rec && rec->systemOf == hwnd) DestroyMenuTree(menu);
}

}  // namespace detail

using namespace detail;

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  Window* w = Find(hwnd);
  if (!w || !IsTopLevel(w)) return 0;
  if (revert) {
    ForgetSystemMenu(hwnd);
    return 0;
  }
  if (HMENU copy = SystemMenuCopy(hwnd)) return copy;
  HMENU menu = MakeStandardSystemMenu();
  if (!menu) return 0;
  FindMenu(menu)->systemOf = hwnd;
  copies()[hwnd] = menu;
  return menu;
}

}  // namespace w16
