// The standard layout: name field and files at the left, directories in the middle, the
// type and drive boxes below them, the buttons at the right.
#include "platform/commdlg/standard_template.h"

#include "platform/commdlg/commdlg.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialogs.h"

namespace w16::commdlg {

DialogTemplate StandardTemplate(bool save) {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  // Owner drawing sends the rows to MeasureItem and DrawItem. LBS_HASSTRINGS makes the list keep
  // the text, so LBS_SORT can order by it without asking the dialog to compare items.
  constexpr DWORD kList = kChild | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_DISABLENOSCROLL |
                          LBS_HASSTRINGS | LBS_OWNERDRAWFIXED | LBS_SORT | LBS_NOTIFY;
  // The type box uses this as it is, unsorted, so its entries stay in the order they are added;
  // the drive box adds sorting and owner drawing.
  constexpr DWORD kCombo =
      kChild | WS_VSCROLL | WS_BORDER | WS_TABSTOP | CBS_AUTOHSCROLL | CBS_DROPDOWNLIST;
  // WS_GROUP on each button makes it a group of its own, so arrow keys do not move between them.
  constexpr DWORD kButton = kChild | WS_GROUP | WS_TABSTOP;
  DialogTemplate t;
  t.name = save ? "FILESAVE" : "FILEOPEN";
  t.caption = save ? "Save As" : "Open";
  t.x = 36;
  t.y = 24;
  t.cx = 264;
  t.cy = 134;
  // DS_SETFONT makes the font name and size below count; dialog units scale with that font.
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.fontName = "MS Sans Serif";
  t.pointSize = 8;
  // The order is the tab order, and a label's '&' letter moves to the next control that takes
  // focus, so each label stays directly before its field. A combo box's height includes its
  // dropped list: the drive box reaches 114 + 68 = 182, beyond the dialog's 134.
  t.controls = {
      {"static", stc3, kChild | SS_LEFT, 6, 6, 91, 9, "File &Name:"},
      {"edit", edt1, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_OEMCONVERT, 6, 16, 91,
       12, ""},
      {"listbox", lst1, kList, 6, 32, 91, 68, ""},
      {"static", -1, kChild | SS_LEFT, 110, 6, 92, 9, "&Directories:"},
      {"static", stc1, kChild | SS_LEFT | SS_NOPREFIX, 110, 18, 92, 9, ""},
      {"listbox", lst2, kList, 110, 32, 92, 68, ""},
      {"static", stc2, kChild | SS_LEFT, 6, 104, 91, 9,
       save ? "Save File as &Type:" : "List Files of &Type:"},
      {"combobox", cmb1, kCombo, 6, 114, 91, 44, ""},
      {"static", stc4, kChild | SS_LEFT, 110, 104, 92, 9, "Dri&ves:"},
      {"combobox", cmb2, kCombo | CBS_SORT | CBS_HASSTRINGS | CBS_OWNERDRAWFIXED, 110, 114, 92, 68,
       ""},
      {"button", IDOK, kButton | BS_DEFPUSHBUTTON, 208, 6, 50, 14, "OK"},
      {"button", IDCANCEL, kButton | BS_PUSHBUTTON, 208, 24, 50, 14, "Cancel"},
      {"button", pshHelp, kButton | BS_PUSHBUTTON, 208, 46, 50, 14, "&Help"},
      {"button", chx1, kButton | BS_AUTOCHECKBOX, 208, 68, 50, 12, "&Read Only"},
  };
  return t;
}

}  // namespace w16::commdlg
