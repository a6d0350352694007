#include "app/settings/load_settings.h"

#include <cstring>
#include <string>

#include "app/state/app_state.h"
#include "app/settings/scene_settings.h"
#include "image/dibfile.h"
#include "platform/kernel/data_dirs.h"
#include "platform/kernel/kernel.h"
#include "platform/user/dialogs/dialogs.h"

using namespace w16;

void LoadSettings() {
  ReadSceneSettings(kSettingsFileName);

  // The saved path may be as long as a path on this system (it was stored in full).
  char path[kPathBufferSize] = {};
  GetPrivateProfileString(kOutputSection, kDefaultPatternKey, kDefaultPatternName, path,
                          kPathBufferSize, kSettingsFileName);

  if (AppState.Pattern) {
    DibFree(AppState.Pattern);
    AppState.Pattern = nullptr;
  }
  DibReadError why = DibReadError::None;
  AppState.Pattern = DibReadFile(path, &why);
  // A bare name that is not in the current directory is looked for in the program's data
  // folder, so a program started from the desktop's menu finds its pattern.
  if (!AppState.Pattern && why == DibReadError::CannotOpen && !std::strchr(path, '/')) {
    if (const std::string shipped = w16::find_data_file(path); !shipped.empty())
      AppState.Pattern = DibReadFile(shipped.c_str());
  }
  if (!AppState.Pattern) {
    MessageBox(0, "Cannot open default DIB pattern file", "Error",
               MB_TASKMODAL | MB_ICONEXCLAMATION);
    return;
  }
  ReadAverageSetting(kSettingsFileName);

  // The picture takes the pattern's colour table and pixel values, so only 256 colours
  // will do; a pattern of another depth is refused here as "&Load Pattern..." refuses it.
  if (DibBitCount(AppState.Pattern) != 8) {
    MessageBox(0, "Opened DIB pattern file has not 256 colors format !", "Error",
               MB_TASKMODAL | MB_ICONEXCLAMATION);
    DibFree(AppState.Pattern);
    AppState.Pattern = nullptr;
  }
}
