// Menu records: the handle table, creation and destruction, and the item calls
// (append, insert, modify, delete, states, queries).
#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <memory>

#include "platform/user/menus/menu.h"
#include "platform/user/menus/menu_state.h"
#include "platform/user/user.h"

namespace w16 {
namespace detail {

namespace {

// A handle is 0x4000 with a 10-bit slot index and a 4-bit generation above it, so a
// handle kept after DestroyMenu no longer matches when the slot is reused (freed slots are
// reused oldest first), and handles stay clear of the small command ids and of the
// system commands (0xF000 up). Slot 0 is never used.
constexpr int kIndexBits = 10;
// The index has 10 bits, so the table has 1024 slots, and with slot 0 kept out 1023 menus can be
// alive at once.
constexpr int kSlots = 1 << kIndexBits;
constexpr WORD kIndexMask = kSlots - 1;
constexpr WORD kHandleBase = 0x4000;
constexpr WORD kGenerations = 16;

// The menu is held through a pointer, so a `Menu*` from FindMenu stays good until that very menu
// is freed, whatever happens to others.
struct Slot {
  std::unique_ptr<Menu> menu;
  WORD generation = 0;
};

// `slots` gets its full size at construction and never grows, so a `Slot&` stays valid while menus
// come and go.
struct MenuTable {
  std::vector<Slot> slots = std::vector<Slot>(kSlots);
  std::deque<WORD> free;
  WORD nextFresh = 1;
  int live = 0;
};

MenuTable& table() {
  static MenuTable t;
  return t;
}

// Untouched slots are handed out first and the free queue is used only when they run out, which
// delays the reuse of a handle's slot as long as possible. Returns 0 when all slots are taken.
HMENU Allocate(bool popup) {
  auto& t = table();
  WORD index;
  if (t.nextFresh < kSlots) {
    index = t.nextFresh++;
  } else if (!t.free.empty()) {
    index = t.free.front();
    t.free.pop_front();
  } else {
    return 0;
  }
  Slot& s = t.slots[index];
  // Slot 5 in generation 2 gives 0x4000 | 0x0800 | 5 = 0x4805. The highest handle is 0x7FFF.
  HMENU h = static_cast<HMENU>(kHandleBase | (s.generation << kIndexBits) | index);
  s.menu = std::make_unique<Menu>();
  s.menu->handle = h;
  s.menu->popup = popup;
  ++t.live;
  return h;
}

// The handle must belong to a live menu, because nothing is checked here; DestroyTree and
// ResetMenus make sure of it first. Pointers to the menu and its items are dead afterwards.
void Free(HMENU h) {
  auto& t = table();
  WORD index = h & kIndexMask;
  Slot& s = t.slots[index];
  s.menu.reset();
  // The wrap from 15 back to 0 keeps the generation within its four bits.
  s.generation = static_cast<WORD>((s.generation + 1) % kGenerations);
  t.free.push_back(index);
  --t.live;
}

// Whether `inner` is `outer` or one of the popups it opens, at any depth.
bool Contains(HMENU outer, HMENU inner, int depth = 0) {
  // The handles are compared before any lookup, so a menu counts as containing itself. MakeItem
  // relies on this to refuse a menu as its own popup.
  if (outer == inner) return true;
  Menu* m = FindMenu(outer);
  if (!m || depth > 64) return false;
  for (const MenuItem& it : m->items)
    if ((it.flags & MF_POPUP) && Contains(it.popup, inner, depth + 1)) return true;
  return false;
}

void DestroyTree(HMENU h, int depth) {
  Menu* m = FindMenu(h);
  if (!m) return;
  // The popup handles are copied out first because Free destroys the items that hold them. Freeing
  // the parent before its popups also ends a loop: coming back to it, FindMenu gives null. A popup
  // opened by two items is freed once for the same reason.
  std::vector<HMENU> popups;
  for (const MenuItem& it : m->items)
    if (it.flags & MF_POPUP) popups.push_back(it.popup);
  Free(h);
  // Depth bounds a chain that no check could refuse (each link made separately).
  if (depth < 64)
    for (HMENU p : popups) DestroyTree(p, depth + 1);
}

// Searches the menu's own items before any popup, so with id 100 both in the first popup and
// directly on the bar, the one on the bar is found. Items that open popups are never matched
// themselves, since their id is a handle and could equal a command.
ItemRef FindByCommand(HMENU h, UINT id, int depth) {
  Menu* m = FindMenu(h);
  if (!m || depth > 64) return {};
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == id)
      return ItemRef{m, static_cast<int>(i)};
  }
  for (MenuItem& it : m->items)
    if (it.flags & MF_POPUP)
      if (ItemRef r = FindByCommand(it.popup, id, depth + 1); r.menu) return r;
  return {};
}

// Fills an item from the arguments of AppendMenu, InsertMenu or ModifyMenu.
bool MakeItem(HMENU parent, UINT flags, UINT id, LPCSTR text, MenuItem* out) {
  // Every failure leaves `*out` untouched, and the callers change a menu only after success.
  if (flags & (MF_BITMAP | MF_OWNERDRAW)) return false;
  MenuItem it;
  it.flags = flags & kItemFlagMask;
  if (flags & MF_SEPARATOR) {
    // A separator keeps neither id nor text, and wins over MF_POPUP when both are given. Clearing
    // MF_POPUP matters because other code follows `popup` wherever that flag is set, and here it
    // is 0.
    it.flags &= ~(MF_POPUP | MF_CHECKED);
    *out = it;
    return true;
  }
  if (flags & MF_POPUP) {
    HMENU popup = static_cast<HMENU>(id);
    // A popup that opens the menu it sits in would make a loop.
    if (!FindMenu(popup) || Contains(popup, parent)) return false;
    it.popup = popup;
    it.id = id;
  } else {
    it.id = id;
  }
  // A value that is an integer resource id and not a pointer must not be read as a string; the
  // text then stays empty.
  if (text && !IS_INTRESOURCE(text)) it.text = text;
  *out = it;
  return true;
}

}  // namespace

// Masking keeps the index inside the table for any value. Comparing the whole handle then rejects
// an old generation as well as a number that was never a menu.
Menu* FindMenu(HMENU h) {
  if (h == 0) return nullptr;
  auto& t = table();
  WORD index = h & kIndexMask;
  Slot& s = t.slots[index];
  if (!s.menu || s.menu->handle != h) return nullptr;
  return s.menu.get();
}

// Goes through Free instead of clearing the table, so the generations move on and handles from
// before the reset do not match the next menus in those slots.
void ResetMenus() {
  auto& t = table();
  for (std::size_t i = 1; i < t.slots.size(); ++i)
    if (t.slots[i].menu) Free(t.slots[i].menu->handle);
}

int LiveMenuCount() {
  return table().live;
}

// A position looks only at this menu's own items, while a command also searches its popups, so the
// menu in the result may differ from `h`. The result holds an index and is good only until that
// menu's items are inserted or removed.
ItemRef FindItem(HMENU h, UINT item, UINT flags) {
  if (flags & MF_BYPOSITION) {
    Menu* m = FindMenu(h);
    if (!m || item >= m->items.size()) return {};
    return ItemRef{m, static_cast<int>(item)};
  }
  return FindByCommand(h, item, 0);
}

ItemText SplitItemText(const std::string& text) {
  ItemText t;
  std::string s = text;
  // The leading mark has to go before the search below, which would otherwise cut at 0 and leave
  // `left` empty. "\aHelp" gives left "Help" and rightAligned; "&Close\tAlt+F4" gives "&Close" and
  // "Alt+F4".
  if (!s.empty() && (s[0] == '\a' || s[0] == '\b')) {
    t.rightAligned = true;
    s.erase(0, 1);
  }
  std::size_t cut = s.find_first_of("\t\a\b");
  if (cut == std::string::npos) {
    t.left = s;
  } else {
    t.left = s.substr(0, cut);
    t.right = s.substr(cut + 1);
  }
  return t;
}

char Mnemonic(const std::string& text) {
  // Stopping one short of the end means a trailing "&" marks nothing. In "Save && E&xit" the pair
  // is skipped and the result is 'x'.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;  // "&&" is a plain "&"
      continue;
    }
    // tolower is undefined for negative values, which a plain char above 127 can have.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

void DestroyMenuTree(HMENU h) {
  DestroyTree(h, 0);
}

}  // namespace detail

using namespace detail;

HMENU CreateMenu() {
  return Allocate(false);
}
HMENU CreatePopupMenu() {
  return Allocate(true);
}

BOOL DestroyMenu(HMENU menu) {
  if (!FindMenu(menu)) return FALSE;
  DestroyMenuTree(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  return FindMenu(menu) ? TRUE : FALSE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR item) {
  Menu* m = FindMenu(menu);
  MenuItem it;
  if (!m || !MakeItem(menu, flags, id, item, &it)) return FALSE;
  m->items.push_back(std::move(it));
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR item) {
  Menu* m = FindMenu(menu);
  if (!m) return FALSE;
  Menu* target = m;
  std::size_t at;
  if (flags & MF_BYPOSITION) {
    // An index of 10 in a menu of 3 items becomes 3, which appends.
    at = std::min<std::size_t>(position, m->items.size());
  } else {
    ItemRef r = FindItem(menu, position, MF_BYCOMMAND);
    if (!r.menu) return FALSE;
    // The item may sit in a nested popup, and the new one goes there beside it. The loop check in
    // MakeItem must therefore start from that popup's handle, not from `menu`.
    target = r.menu;
    at = static_cast<std::size_t>(r.index);
  }
  MenuItem it;
  if (!MakeItem(target->handle, flags & ~MF_BYPOSITION, id, item, &it)) return FALSE;
  target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(it));
  return TRUE;
}

// Replaces flags, id and text together, so a check mark or grey state that is not passed again is
// lost.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR item) {
  ItemRef r = FindItem(menu, position, flags);
  if (!r.menu) return FALSE;
  MenuItem it;
  if (!MakeItem(r.menu->handle, flags & ~MF_BYPOSITION, id, item, &it)) return FALSE;
  MenuItem& old = *r.get();
  // The popup an item opened before is left alone, as documented: the caller owns it.
  it.rect = old.rect;
  // The old rectangle was carried over, so the item keeps its place until the next layout.
  old = std::move(it);
  return TRUE;
}

namespace {

BOOL RemoveItem(HMENU menu, UINT position, UINT flags, bool destroyPopup) {
  ItemRef r = FindItem(menu, position, flags);
  if (!r.menu) return FALSE;
  // Read before the erase, after which the item is gone.
  HMENU popup = (r.get()->flags & MF_POPUP) ? r.get()->popup : 0;
  r.menu->items.erase(r.menu->items.begin() + r.index);
  if (destroyPopup && popup) DestroyMenuTree(popup);
  return TRUE;
}

}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  return RemoveItem(menu, position, flags, true);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  return RemoveItem(menu, position, flags, false);
}

int EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  // `enable` carries both the new state and the MF_BYPOSITION choice.
  ItemRef r = FindItem(menu, item, enable);
  if (!r.menu) return -1;
  MenuItem& it = *r.get();
  int previous = static_cast<int>(it.flags & kStateMask);
  // Only the two state bits change. A checked, greyed item given MF_ENABLED returns 1 and stays
  // checked. Nothing is repainted here.
  it.flags = static_cast<UINT>((it.flags & ~kStateMask) | (enable & kStateMask));
  return previous;
}

int CheckMenuItem(HMENU menu, UINT item, UINT check) {
  ItemRef r = FindItem(menu, item, check);
  if (!r.menu) return -1;
  MenuItem& it = *r.get();
  int previous = static_cast<int>(it.flags & MF_CHECKED);
  it.flags = static_cast<UINT>((it.flags & ~MF_CHECKED) | (check & MF_CHECKED));
  return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  ItemRef r = FindItem(menu, item, flags);
  if (!r.menu) return kNoMenuItem;
  const MenuItem& it = *r.get();
  if (it.flags & MF_POPUP) {
    Menu* p = FindMenu(it.popup);
    // The count is capped at 255 to fit the high byte. A popup with 3 items and flags 0x10 gives
    // 0x0310; one with 300 items reports 255, and one already destroyed reports 0.
    int count = p ? static_cast<int>(std::min<std::size_t>(p->items.size(), 0xFF)) : 0;
    return static_cast<UINT>((count << 8) | (it.flags & 0xFF));
  }
  return it.flags;
}

HMENU GetSubMenu(HMENU menu, int position) {
  Menu* m = FindMenu(menu);
  if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return 0;
  const MenuItem& it = m->items[static_cast<std::size_t>(position)];
  // The popup can be destroyed on its own while the item still names it, so its handle is checked
  // before it is given out.
  return (it.flags & MF_POPUP) && FindMenu(it.popup) ? it.popup : 0;
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = FindMenu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  Menu* m = FindMenu(menu);
  if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
    return kNoMenuItem;
  const MenuItem& it = m->items[static_cast<std::size_t>(position)];
  if (it.flags & MF_POPUP) return kNoMenuItem;
  return (it.flags & MF_SEPARATOR) ? 0 : it.id;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  ItemRef r = FindItem(menu, item, flags);
  if (!r.menu) return 0;
  const std::string& text = r.get()->text;
  if (!buffer || size <= 0) return static_cast<int>(text.size());
  // One byte is reserved for the terminator: "&Open" with size 4 copies "&Op" and returns 3. Size
  // 1 writes just the terminator and returns 0.
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace w16
