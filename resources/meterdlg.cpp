// METERDLG: the progress dialog of the surface generator. No buttons; shown at creation.
#include "resources/program_dialog.h"
#include "resources/program_resources.h"

using namespace w16;

const DialogTemplate& MeterDlgTemplate() {
  // WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT
  static const DialogTemplate dialog =
      ProgramDialog("METERDLG", "Complete...", 92, 86, 92, 20, 0x90C000C0,
                    {
                        // The Meter, control 113, with the platform's plain one-pixel border.
                        {"Meter", 113, 0x50800000, 4, 4, 84, 12, ""},
                    });
  return dialog;
}
