// ABOUT: the About box. No system menu, so only its OK button closes it; the product line
// (333) is the one relief text that takes the mouse.
#include "resources/program_dialog.h"
#include "resources/program_resources.h"

using namespace w16;

const DialogTemplate& AboutTemplate() {
  // WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT
  static const DialogTemplate dialog = ProgramDialog(
      "ABOUT", "About Sterex", 47, 46, 124, 79, 0x80C000C0,
      {
          {"TrStatic", -1, 0x50820000, 4, 4, 116, 56, ""},  // the frame
          {"TrStatic", -1, 0x50020001, 9, 10, 107, 10, "3D Vision Generating VR Tool"},
          {"TrStatic", 333, 0x50800301, 10, 22, 104, 10, "STEREX"},
          {"TrStatic", -1, 0x50020001, 10, 34, 104, 10, "Ver 1.1"},
          {"TrStatic", -1, 0x50820001, 10, 46, 104, 9, "(c) The Sterex developers"},
          {"button", 1, 0x50010001, 47, 64, 29, 11, "OK"},
      });
  return dialog;
}
