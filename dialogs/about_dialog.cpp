#include "dialogs/about_dialog.h"

#include "dialogs/dialog_colour.h"
#include "platform/user/dialogs/dialogs.h"

using namespace w16;

BOOL ABOUTPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLOR:
      return static_cast<BOOL>(DialogCtlColorMessage(dialog, wParam, lParam));
    case WM_INITDIALOG:
      return TRUE;  // the focus goes to OK
    case WM_COMMAND:
      // Only OK ends the box: Escape's IDCANCEL and the product line's 333 are ignored.
      if (wParam == IDOK) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}
