#include "dialogs/file_dialog_hook.h"

#include <type_traits>

#include "dialogs/dialog_colour.h"
#include "platform/commdlg/commdlg.h"
#include "platform/user/user.h"

using namespace w16;

// The hook is installed as the common dialog's hook procedure.
static_assert(std::is_same_v<decltype(&OFHOOKFN), LPOFNHOOKPROC>);

UINT OFHOOKFN(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLOR:
      // A 16-bit answer: the brush handle is the result's low word, its high word is 0.
      return static_cast<UINT>(DialogCtlColorMessage(dialog, wParam, lParam));
  }
  return 0;
}
