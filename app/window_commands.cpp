// "Adjust &Window" and the running of the program's modal dialogs.
#include "app/state/app_state.h"
#include "app/commands.h"
#include "app/settings/scene_settings.h"
#include "platform/kernel/kernel.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/user.h"

using namespace w16;

void AdjustWindowCommand(HWND window) {
  // The wanted client area. AdjustWindowRect moves its edges outward for frame, caption and menu
  // bar, so left and top can turn negative and the window's size is the differences.
  RECT r{0, 0, SceneSettings.Cols, SceneSettings.Rows};
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, TRUE);
  SetWindowPos(window, HWND_TOP, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE);
}

int RunModalDialog(HWND owner, const char* templateName, DialogProc proc) {
  const FARPROC instance = MakeProcInstance(reinterpret_cast<FARPROC>(proc), AppState.Instance);
  const int result = DialogBox(AppState.Instance, templateName, owner, instance);
  // DialogBox returns only after the dialog has closed, so nothing calls the instance any more.
  FreeProcInstance(instance);
  return result;
}
