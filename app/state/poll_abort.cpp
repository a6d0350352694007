/*
 * Drains the message queue in the midst of a computation, keeping from the window procedure the
 * two messages for its window that bear on stopping.
 */
#include "app/state/poll_abort.h"

#include "platform/user/dialogs/dialogs.h"
#include "platform/user/user.h"
#include "resources/command_ids.h"

using namespace w16;

std::int16_t PollAbort(HWND window) {
  MSG msg;
  // PeekMessage returns at once when nothing waits, so the computation is not held up.
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.hwnd == window) {
      if (msg.message == WM_CLOSE) {
        MessageBeep(0);
        return 0;
      }
      if (msg.message == WM_COMMAND && msg.wParam == IDM_STOP) {
        return MessageBox(window, "Abort picture computing?", "Sterex",
                          MB_ICONQUESTION | MB_YESNO) == IDYES
                   ? 1
                   : 0;
      }
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}
