// METERDLG: the progress dialog of the surface generator. No buttons; shown at creation.
#include "dialogs/meter_dialog.h"
#include "resources/program_dialog.h"
#include "resources/program_resources.h"

using namespace w16;

const DialogTemplate& MeterDlgTemplate() {
  static const DialogTemplate dialog =
      ProgramDialog("METERDLG", "Complete...", 92, 86, 92, 20, kModalDialog | WS_VISIBLE,
                    {
                        // The Meter with the platform's plain one-pixel border.
                        {"Meter", kProgressMeterId, kChild | WS_BORDER, 4, 4, 84, 12, ""},
                    });
  return dialog;
}
