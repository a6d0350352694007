// Internals of the menu code shared by its source files: the menu records and their
// handle table, layout of bars and popups, and the entry points that the windowing core
// reaches through its menu hooks. Not part of the program's interface.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/user/menus/menu.h"

namespace w16::detail {

// The flags an item keeps (type and state); the others only say how a call finds it.
constexpr UINT kItemFlagMask = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR |
                               MF_HELP | MF_MENUBREAK | MF_MENUBARBREAK | MF_HILITE;
constexpr UINT kStateMask = MF_GRAYED | MF_DISABLED;

struct MenuItem {
  UINT flags = MF_STRING;
  UINT id = 0;  // the command id; the popup's handle for MF_POPUP items
  HMENU popup = 0;
  std::string text;  // as given, with its "&" marks and "\t" part
  RECT rect;         // layout: bar items in window coordinates, popup items in the
                     // popup window's client coordinates
};

struct Menu {
  HMENU handle = 0;
  bool popup = false;  // made as a popup menu (CreatePopupMenu, a template's popup)
  HWND systemOf = 0;   // the window whose system menu copy this is
  std::vector<MenuItem> items;
};

Menu* FindMenu(HMENU menu);  // null for 0, stale or unknown handles
void DestroyMenuTree(HMENU menu);
// Forgets every menu (tests start from an empty table; handles stay invalid).
void ResetMenus();
int LiveMenuCount();

// An item found by command (searched depth first through popups) or by position.
struct ItemRef {
  Menu* menu = nullptr;
  int index = -1;
  MenuItem* get() const { return menu ? &menu->items[static_cast<std::size_t>(index)] : nullptr; }
};
ItemRef FindItem(HMENU menu, UINT item, UINT flags);

// The displayed parts of an item's text: before and after its "\t" (or "\a").
struct ItemText {
  std::string left;
  std::string right;
  bool rightAligned = false;  // a bar item whose text starts with "\a" or "\b"
};
ItemText SplitItemText(const std::string& text);
// The mnemonic letter (after a single "&"), lower case, or 0.
char Mnemonic(const std::string& text);

// ---- Bar (bar.cpp) ---------------------------------------------------------------------
// Lays the bar's items out in a bar rectangle given in window coordinates, on as many
// lines as they need.
void LayoutBar(Menu* bar, const RECT& barRect);
// The same from a left, top and right end; returns the number of lines.
int LayoutBarLines(Menu* bar, int left, int top, int right);
// The window's bar rectangle in window coordinates (empty without a bar).
RECT BarRectInWindow(HWND hwnd);
// Paints the bar; `hilite` is the index of the item drawn selected, or -1.
void PaintBar(HWND hwnd, HMENU menu, HDC windowDC, const RECT& barRect, int hilite);
void RedrawBar(HWND hwnd);

// ---- Popups (popup.cpp) ----------------------------------------------------------------
struct PopupMetrics {
  int itemHeight = 18;
  int separatorHeight = 8;
  int checkWidth = 16;  // the left margin where check marks go
  int arrowWidth = 16;  // the right margin where the arrow of a cascading item goes
  int tabGap = 16;      // between the text and its right-hand part
};
PopupMetrics GetPopupMetrics();
// Lays the popup's items out and returns the size its window needs.
SIZE LayoutPopup(Menu* menu);
// Opens a hidden-then-shown popup window for the menu at a screen position (placed to
// stay on the screen; `avoid` is the screen rectangle of the item it opens from, which
// it opens below or to the right of). Returns the window.
HWND CreatePopupWindow(HWND owner, HMENU menu, POINT at, const RECT& avoid, bool cascade);
void SetPopupSelection(HWND popup, int index);
int PopupSelection(HWND popup);
// The item under a screen point in a popup window, or -1.
int PopupItemAt(HWND popup, POINT screen);
RECT PopupItemScreenRect(HWND popup, int index);

// ---- System menu (system_menu.cpp) -----------------------------------------------------
// The window's system menu copy, or 0 when it has the standard one.
HMENU SystemMenuCopy(HWND hwnd);
// A fresh menu with the standard system menu items.
HMENU MakeStandardSystemMenu();
// Sets the states of the standard items (not Close) from the window's state.
void UpdateSystemMenuStates(HWND hwnd, HMENU menu);
// Whether the system lets the window close: false when its system menu's Close item is
// greyed or disabled, or its class has CS_NOCLOSE. Alt+F4, the system menu and the
// host's close button all pass through this.
bool SystemCloseAllowed(HWND hwnd);
void ForgetSystemMenu(HWND hwnd);  // the window goes away

// ---- Tracking (track.cpp) --------------------------------------------------------------
// The windowing core's entry: WM_SYSCOMMAND SC_KEYMENU (lParam: the character, 0 for Alt
// or F10 alone) and SC_MOUSEMENU (lParam: the screen point).
void TrackFromSystemCommand(HWND hwnd, HMENU menu, WPARAM command, LPARAM lParam);
bool IsTracking();
// The bar item drawn selected in the window's bar while its menu is tracked, or -1.
int TrackedBarHilite(HWND hwnd);

}  // namespace w16::detail
