// OPENSAVEDLG: the program's layout of the common file-open dialog, with relief labels.
// The ids are the ones the common dialog looks for. The read-only box and its label (which
// reuses the id of "Dri&ves:" and is never visible) stay hidden because the program's
// record asks for OFN_HIDEREADONLY; the Help button shows only with OFN_SHOWHELP.
#include "platform/commdlg/commdlg.h"
#include "resources/program_dialog.h"
#include "resources/program_resources.h"

using namespace w16;

const DialogTemplate& OpenSaveDlgTemplate() {
  constexpr DWORD kLabel = kChild | WS_GROUP | SS_LEFT;
  constexpr DWORD kList = kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_DISABLENOSCROLL |
                          LBS_HASSTRINGS | LBS_OWNERDRAWFIXED | LBS_SORT | LBS_NOTIFY;
  constexpr DWORD kCombo =
      kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_AUTOHSCROLL | CBS_DROPDOWNLIST;
  constexpr DWORD kButton = kChild | WS_GROUP | WS_TABSTOP;
  static const DialogTemplate dialog = ProgramDialog(
      "OPENSAVEDLG", "Open", 36, 24, 264, 134, kModalDialog | WS_SYSMENU,
      {
          {"TrStatic", stc3, kLabel, 6, 6, 91, 9, "File &Name:"},
          {"edit", edt1, kChild | WS_BORDER | WS_TABSTOP | ES_OEMCONVERT | ES_AUTOHSCROLL, 6, 16,
           91, 12, ""},
          {"listbox", lst1, kList, 6, 32, 91, 68, ""},
          {"TrStatic", -1, kLabel, 110, 6, 92, 9, "&Directories:"},
          {"TrStatic", stc1, kLabel | SS_NOPREFIX, 110, 18, 92, 9, ""},  // the current directory
          {"listbox", lst2, kList, 110, 32, 92, 68, ""},
          {"TrStatic", stc2, kLabel, 6, 104, 91, 9, "List Files of &Type:"},
          {"combobox", cmb1, kCombo, 6, 114, 91, 44, ""},
          {"TrStatic", stc4, kLabel, 110, 104, 92, 9, "Dri&ves:"},
          {"combobox", cmb2, kCombo | CBS_SORT | CBS_HASSTRINGS | CBS_OWNERDRAWFIXED, 110, 114, 92,
           68, ""},
          {"button", IDOK, kButton | BS_DEFPUSHBUTTON, 208, 6, 50, 14, "OK"},
          {"button", IDCANCEL, kButton | BS_PUSHBUTTON, 208, 24, 50, 14, "Cancel"},
          {"button", pshHelp, kButton | BS_PUSHBUTTON, 208, 46, 50, 14, "&Help"},
          {"button", chx1, kButton | BS_AUTOCHECKBOX, 208, 71, 8, 8, "&Read Only"},
          {"TrStatic", stc4, WS_CHILD | WS_GROUP | SS_LEFT, 219, 71, 39, 9,
           "&Read Only"},  // hidden
      });
  return dialog;
}
