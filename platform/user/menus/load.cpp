// LoadMenu: a menu built from a registered menu template.
#include "platform/user/menus/menu.h"
#include "platform/user/menus/menu_state.h"
#include "platform/user/resources.h"

namespace w16 {
namespace {

using namespace detail;

constexpr int kMaxDepth = 16;  // deeper nesting than any menu needs is refused

bool AddItems(HMENU menu, const std::vector<MenuItemTemplate>& items, int depth) {
  for (const MenuItemTemplate& t : items) {
    UINT flags = t.flags & ~MF_BYPOSITION;
    if (flags & MF_SEPARATOR) {
      if (!AppendMenu(menu, MF_SEPARATOR, 0, nullptr)) return false;
      continue;
    }
    if (flags & MF_POPUP) {
      if (depth >= kMaxDepth) return false;
      HMENU popup = CreatePopupMenu();
      if (!popup) return false;
      if (!AddItems(popup, t.children, depth + 1) ||
          !AppendMenu(menu, flags, popup, t.text.c_str())) {
        DestroyMenu(popup);
        return false;
      }
      continue;
    }
    if (!AppendMenu(menu, flags, static_cast<UINT>(t.id), t.text.c_str())) return false;
  }
  return true;
}

}  // namespace

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
  (void)instance;  // one module: every instance sees the same resources
  const MenuTemplate* t = FindMenuTemplate(name);
  if (!t) return 0;
  HMENU menu = CreateMenu();
  if (!menu) return 0;
  if (!AddItems(menu, t->items, 0)) {
    DestroyMenu(menu);
    return 0;
  }
  return menu;
}

}  // namespace w16
