// Menus: menu bars and popup menus, their items and states, the menu bar that the layer
// draws at the top of a top-level window, drop-down menus, mouse and keyboard tracking,
// and the system menu. The item flags (MF_...) are in platform/user/resources.h, which
// menu templates share.
#pragma once

#include "platform/types.h"
#include "platform/user/resources.h"

namespace w16 {

// TrackPopupMenu alignment and button flags.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;

// What GetMenuState, GetMenuItemID, EnableMenuItem and CheckMenuItem give for an item that
// does not exist: the 16-bit -1.
constexpr UINT kNoMenuItem = 0xFFFF;

// ---- Menus and items -------------------------------------------------------------------
// A menu resource registered with RegisterMenuTemplate, found by name without regard to
// case (or by MAKEINTRESOURCE id). 0 when there is none.
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HMENU CreateMenu();       // an empty menu bar
HMENU CreatePopupMenu();  // an empty popup menu
// Destroys the menu and, recursively, the popup menus its items open. A menu that is the
// menu of a window is destroyed with that window.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// `flags` is MF_STRING (text in `item`), MF_SEPARATOR, or MF_POPUP (then `id` is the
// popup's HMENU), with MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_HELP or MF_MENUBREAK. On a
// bar, MF_HELP, or a text starting with "\a" (or "\b"), puts the item and those after it
// at the right end. In a popup, "\t" (or "\a") separates the text from its right-hand
// part ("&Close\tAlt+F4"). Bitmaps and owner-drawn items are not supported (FALSE).
BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR item);
// `position` is an id (MF_BYCOMMAND, searched in popups too) or an index (MF_BYPOSITION);
// InsertMenu inserts before it (at the end for an index past the end).
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR item);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR item);
// DeleteMenu destroys the popup the item opens; RemoveMenu leaves it alive.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);

// `enable` is MF_ENABLED, MF_GRAYED or MF_DISABLED with MF_BYCOMMAND or MF_BYPOSITION.
// Returns the previous state (MF_ENABLED 0, MF_GRAYED 1, MF_DISABLED 2, or both), or -1
// when the item does not exist.
int EnableMenuItem(HMENU menu, UINT item, UINT enable);
// `check` is MF_CHECKED or MF_UNCHECKED with MF_BYCOMMAND or MF_BYPOSITION. Returns the
// previous state (MF_CHECKED or MF_UNCHECKED), or -1 when the item does not exist.
int CheckMenuItem(HMENU menu, UINT item, UINT check);
// The item's flags; for an item that opens a popup, the flags in the low byte and the
// popup's item count in the high byte. kNoMenuItem when the item does not exist.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);    // 0 unless the item opens a popup
int GetMenuItemCount(HMENU menu);              // -1 for a bad handle
UINT GetMenuItemID(HMENU menu, int position);  // kNoMenuItem for popups and bad positions
// Copies the item's text (with its "&" marks) into `buffer`, at most size - 1 characters
// and a terminating zero; returns the number copied. With a null buffer or size 0 it
// returns the text's length.
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);

// ---- Menus of windows ------------------------------------------------------------------
// Gives a top-level window its menu bar (0 removes it); the old menu is not destroyed.
// The bar takes exactly one line of GetSystemMetrics(SM_CYMENU), as AdjustWindowRect adds.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);  // 0 for child windows and windows without a menu
// Redraws the window's menu bar now (after items changed state).
void DrawMenuBar(HWND hwnd);

// The system menu. FALSE: the window's own changeable copy of the standard system menu,
// made on the first call. TRUE: the copy is destroyed and the window has the standard
// menu again; returns 0.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// Shows a popup menu at a screen position and tracks it until an item is chosen or the
// menu is closed; the chosen item's WM_COMMAND is posted to `owner`.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* reserved2);

}  // namespace w16
