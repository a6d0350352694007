// METERDLG: the progress dialog of the surface generator. No buttons; shown at creation.
#include "platform/user/user.h"
#include "resources/program_resources.h"

using namespace w16;

const DialogTemplate& MeterDlgTemplate() {
  static const DialogTemplate dialog = [] {
    DialogTemplate d;
    d.name = "METERDLG";
    d.caption = "Complete...";
    d.x = 92;
    d.y = 86;
    d.cx = 92;
    d.cy = 20;
    d.style = 0x90C000C0;  // WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT
    d.fontName = "MS Sans Serif";
    d.pointSize = 8;
    // The Meter, control 113, with the platform's plain one-pixel border.
    d.controls.push_back(DialogItem{"Meter", 113, 0x50800000, 4, 4, 84, 12, ""});
    return d;
  }();
  return dialog;
}
