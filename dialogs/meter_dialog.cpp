#include "dialogs/meter_dialog.h"

#include "dialogs/dialog_colour.h"
#include "platform/user/user.h"

using namespace w16;

BOOL METERDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLOR: {
      const auto l = static_cast<std::uintptr_t>(lParam);
      return static_cast<BOOL>(DialogCtlColor(dialog, wParam, LOWORD(l), HIWORD(l)));
    }
  }
  return FALSE;
}
