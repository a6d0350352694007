#include "app/default_pattern.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "app/image_files.h"
#include "app/settings/load_settings.h"
#include "app/settings/scene_settings.h"
#include "app/state/app_state.h"
#include "image/dibfile.h"
#include "platform/kernel/data_dirs.h"
#include "platform/kernel/kernel.h"
#include "platform/user/dialogs/dialogs.h"

using namespace w16;

namespace {

constexpr char kCannotOpenDefault[] = "Cannot open default DIB pattern file";

bool CanOpen(const char* path) {
  // A FIFO is there, and is not opened: that would wait for a writer. The reader refuses it.
  struct stat info {};
  if (::stat(path, &info) == 0 && S_ISFIFO(info.st_mode)) return true;
  const HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return false;
  _lclose(file);
  return true;
}

}  // namespace

void LoadDefaultPattern() {
  // The saved path may be as long as a path on this system (it was stored in full).
  char path[kPathBufferSize] = {};
  GetPrivateProfileString(kOutputSection, kDefaultPatternKey, kDefaultPatternName, path,
                          kPathBufferSize, kSettingsFileName);
  // A bare name that is not in the current directory is looked for in the program's data
  // folder, so a program started from the desktop's menu finds its pattern.
  std::string file = path;
  if (!std::strchr(path, '/') && !CanOpen(path)) {
    if (std::string shipped = w16::find_data_file(path); !shipped.empty())
      file = std::move(shipped);
  }

  if (AppState.Pattern) {
    DibFree(AppState.Pattern);
    AppState.Pattern = nullptr;
  }
  ImageRefusal refusal;
  AppState.Pattern = ReadPatternImage(file.c_str(), kCannotOpenDefault, refusal);
  if (!AppState.Pattern) {
    // The user chose no file here: the reason names the one that was read.
    if (!refusal.reason.empty()) refusal.reason = std::string(path) + ": " + refusal.reason;
    MessageBox(0, refusal.Text().c_str(), "Error", MB_TASKMODAL | MB_ICONEXCLAMATION);
  }
}
