/*
 * Lets the user choose one radio button and returns its id as the dialog result. The choice is
 * kept in SelectedFunction between messages: a click stores it, and OK or a double click passes it
 * to EndDialog.
 */
#include "dialogs/select_dialog.h"

#include "dialogs/dialog_colour.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialogs.h"

using namespace w16;

std::int16_t SelectedFunction = kNoFunction;

BOOL SELECT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const WORD code = HIWORD(static_cast<std::uintptr_t>(lParam));
  switch (message) {
    case WM_CTLCOLOR:
      return static_cast<BOOL>(DialogCtlColorMessage(dialog, wParam, lParam));
    case WM_INITDIALOG:
      // The variable outlives the dialog, so a choice from an earlier run is cleared here.
      SelectedFunction = kNoFunction;
      EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
      return TRUE;
    case WM_COMMAND:
      if (wParam >= kFirstFunction && wParam <= kLastFunction) {
        if (code == BN_CLICKED) {
          EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
          // The id itself is the value: a click on button 203 stores 203, which OK later returns.
          SelectedFunction = static_cast<std::int16_t>(wParam);
        } else if (code == BN_DOUBLECLICKED) {
          // The double click's first click has already chosen; the second ends at once.
          SelectedFunction = static_cast<std::int16_t>(wParam);
          EndDialog(dialog, SelectedFunction);
        }
        return TRUE;
      }
      if (wParam == IDOK) {
        EndDialog(dialog, SelectedFunction);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        // SelectedFunction keeps any id already clicked, so only the result tells a cancel.
        EndDialog(dialog, kNoFunction);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}
