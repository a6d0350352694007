/*
 * Answers WM_CTLCOLOR through the shared colour routine and returns FALSE for all else, leaving
 * default handling in force.
 */
#include "dialogs/meter_dialog.h"

#include "dialogs/dialog_colour.h"
#include "platform/user/user.h"

using namespace w16;

BOOL METERDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLOR:
      return static_cast<BOOL>(DialogCtlColorMessage(dialog, wParam, lParam));
  }
  return FALSE;
}
