// OPENSAVEDLG: the program's layout of the common file-open dialog, with relief labels.
// The ids are the ones the common dialog looks for. The read-only box and its label (which
// reuses the id of "Dri&ves:" and is never visible) stay hidden because the program's
// record asks for OFN_HIDEREADONLY; the Help button shows only with OFN_SHOWHELP.
#include "resources/program_dialog.h"
#include "resources/program_resources.h"

using namespace w16;

const DialogTemplate& OpenSaveDlgTemplate() {
  // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT
  static const DialogTemplate dialog = ProgramDialog(
      "OPENSAVEDLG", "Open", 36, 24, 264, 134, 0x80C800C0,
      {
          {"TrStatic", 1090, 0x50020000, 6, 6, 91, 9, "File &Name:"},
          {"edit", 1152, 0x50810480, 6, 16, 91, 12, ""},
          {"listbox", 1120, 0x50A11053, 6, 32, 91, 68, ""},
          {"TrStatic", -1, 0x50020000, 110, 6, 92, 9, "&Directories:"},
          {"TrStatic", 1088, 0x50020080, 110, 18, 92, 9, ""},  // the current directory
          {"listbox", 1121, 0x50A11053, 110, 32, 92, 68, ""},
          {"TrStatic", 1089, 0x50020000, 6, 104, 91, 9, "List Files of &Type:"},
          {"combobox", 1136, 0x50A10043, 6, 114, 91, 44, ""},
          {"TrStatic", 1091, 0x50020000, 110, 104, 92, 9, "Dri&ves:"},
          {"combobox", 1137, 0x50A10353, 110, 114, 92, 68, ""},
          {"button", 1, 0x50030001, 208, 6, 50, 14, "OK"},
          {"button", 2, 0x50030000, 208, 24, 50, 14, "Cancel"},
          {"button", 1038, 0x50030000, 208, 46, 50, 14, "&Help"},
          {"button", 1040, 0x50030003, 208, 71, 8, 8, "&Read Only"},
          {"TrStatic", 1091, 0x40020000, 219, 71, 39, 9, "&Read Only"},
      });
  return dialog;
}
