// ABOUT: the About box. No system menu, so only its OK button closes it; the product line
// (333) is the one relief text that takes the mouse.
#include "platform/user/user.h"
#include "resources/program_resources.h"

using namespace w16;

const DialogTemplate& AboutTemplate() {
  static const DialogTemplate dialog = [] {
    DialogTemplate d;
    d.name = "ABOUT";
    d.caption = "About Sterex";
    d.x = 47;
    d.y = 46;
    d.cx = 124;
    d.cy = 79;
    d.style = 0x80C000C0;  // WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT
    d.fontName = "MS Sans Serif";
    d.pointSize = 8;
    d.controls = {
        {"TrStatic", -1, 0x50820000, 4, 4, 116, 56, ""},  // the frame
        {"TrStatic", -1, 0x50020001, 9, 10, 107, 10, "3D Vision Generating VR Tool"},
        {"TrStatic", 333, 0x50800301, 10, 22, 104, 10, "STEREX"},
        {"TrStatic", -1, 0x50020001, 10, 34, 104, 10, "Ver 1.1"},
        {"TrStatic", -1, 0x50820001, 10, 46, 104, 9, "(c) The Sterex developers"},
        {"button", 1, 0x50010001, 47, 64, 29, 11, "OK"},
    };
    return d;
  }();
  return dialog;
}
