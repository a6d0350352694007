// ABOUT: the About box. No system menu, so only its OK button closes it; the product line
// is the one relief text that takes the mouse.
#include "dialogs/about_dialog.h"
#include "resources/program_dialog.h"
#include "resources/program_resources.h"

using namespace w16;

const DialogTemplate& AboutTemplate() {
  constexpr DWORD kText = kChild | WS_GROUP | SS_CENTER;
  static const DialogTemplate dialog = ProgramDialog(
      "ABOUT", "About Sterex", 47, 46, 124, 79, kModalDialog,
      {
          {"TrStatic", -1, kSunkenFrame, 4, 4, 116, 56, ""},
          {"TrStatic", -1, kText, 9, 10, 107, 10, "3D Vision Generating VR Tool"},
          {"TrStatic", kAboutProductLine, kChild | WS_BORDER | TRS_HITTEST | TRS_RAISED | SS_CENTER,
           10, 22, 104, 10, "STEREX"},
          {"TrStatic", -1, kText, 10, 34, 104, 10, "Ver 1.1"},
          {"TrStatic", -1, kText | WS_BORDER, 10, 46, 104, 9, "(c) The Sterex developers"},
          {"button", IDOK, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 47, 64, 29, 11, "OK"},
      });
  return dialog;
}
