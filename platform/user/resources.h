// Resources as data tables: dialog templates, menu templates and (through
// RegisterIconResource in user.h) icons. The program's tables live in resources/, tests
// bring their own; both register them here, and the layer finds them by name without
// regard to case (or by an integer id given with MAKEINTRESOURCE).
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace w16 {

// ---- Menu item flags (as menu templates and the menu calls use them) -------------------
constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_USECHECKBITMAPS = 0x0200;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_UNHILITE = 0x0000;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_SYSMENU = 0x2000;
constexpr UINT MF_HELP = 0x4000;  // on the bar: this item and those after it go right
constexpr UINT MF_MOUSESELECT = 0x8000;

// One item of a menu template. A popup (MF_POPUP) has children and no id; a separator
// (MF_SEPARATOR) has neither text nor id. Flags also carry the initial state
// (MF_GRAYED, MF_DISABLED, MF_CHECKED) and MF_HELP for a popup placed at the right end
// of the bar.
struct MenuItemTemplate {
  std::string text;
  UINT id = 0;
  UINT flags = MF_STRING;
  std::vector<MenuItemTemplate> children;
};

// A menu resource: the items of its bar (or of the popup it is), in order.
struct MenuTemplate {
  std::string name;
  std::vector<MenuItemTemplate> items;
};

// ---- Dialog templates ------------------------------------------------------------------
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;

// One control of a dialog template. Position and size are in dialog units; the class is
// matched without regard to case ("button", "edit", "TrStatic", ...); id -1 means none.
struct DialogItem {
  std::string className;
  int id = -1;
  DWORD style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string text;
};

// A dialog resource. The controls are in template order, which is also their creation,
// Z and tab order. Without DS_SETFONT (or without a font name) the dialog uses the
// layer's standard dialog font.
struct DialogTemplate {
  std::string name;
  std::string caption;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  DWORD style = 0;
  std::string fontName;
  int pointSize = 8;
  std::vector<DialogItem> controls;
};

// ---- The registry ----------------------------------------------------------------------
// Registering a name that exists already replaces the earlier table (without regard to
// case). Integer ids register and look up as the name "#<id>".
void RegisterDialogTemplate(const DialogTemplate& dialog);
void RegisterMenuTemplate(const MenuTemplate& menu);
// Null when no resource of that name is registered. The pointer stays valid until the
// resource is replaced or the registry is cleared.
const DialogTemplate* FindDialogTemplate(LPCSTR name);
const MenuTemplate* FindMenuTemplate(LPCSTR name);
// Forgets every registered dialog and menu template (tests start from a clean registry).
void ClearResourceTemplates();

// The name a resource argument stands for: the string itself, or "#<id>" for an integer
// resource; empty for a null name.
std::string ResourceKey(LPCSTR name);

}  // namespace w16
