// The commands that read or write images through the file dialogs, and the generation of
// a surface.
#include <cerrno>
#include <cstring>
#include <string>

#include "app/commands.h"
#include "app/image_files.h"
#include "app/main_window.h"
#include "app/settings/load_settings.h"
#include "app/settings/scene_settings.h"
#include "app/state/app_state.h"
#include "dialogs/select_dialog.h"
#include "image/dib_handle.h"
#include "image/dib_info_header.h"
#include "image/dibfile.h"
#include "image/png_file.h"
#include "platform/commdlg/commdlg.h"
#include "platform/kernel/kernel.h"
#include "platform/user/dialogs/dialogs.h"
#include "surface/generate_surface.h"

using namespace w16;

namespace {

constexpr DWORD kOpenFlags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE |
                             OFN_ENABLEHOOK | OFN_HIDEREADONLY;  // 0x1864
constexpr DWORD kSaveFlags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY |
                             OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;

void ShowError(HWND window, const char* text) {
  MessageBox(window, text, "Error", MB_ICONEXCLAMATION);
}

// The file dialog on the one record, with a caption of its own for this call only.
BOOL AskForFile(BOOL (*dialog)(OPENFILENAME*), DWORD flags, const char* title) {
  AppState.FileDialog.Flags = flags;
  AppState.FileDialog.lpstrTitle = title;
  const BOOL chosen = dialog(&AppState.FileDialog);
  AppState.FileDialog.lpstrTitle = nullptr;
  return chosen;
}

// The save dialog's proposal: a name of its own, made from the surface's name, in the
// folder of the last file chosen. The record is shared, and proposing the last file read
// would have Enter replace an input with the picture.
void ProposeOutputName() {
  const std::string title = AppState.SurfaceTitle;
  const std::size_t dot = title.rfind('.');
  const std::string name =
      title.empty() ? "stereogram.bmp"
                    : title.substr(0, dot == 0 || dot == std::string::npos ? title.size() : dot) +
                          "-stereogram.bmp";
  const std::string last = AppState.FileName;
  const std::size_t slash = last.rfind('/');
  std::string path = slash == std::string::npos ? name : last.substr(0, slash + 1) + name;
  if (path.size() >= sizeof AppState.FileName) path = name;  // in the current folder then
  std::memcpy(AppState.FileName, path.c_str(), path.size() + 1);
}

}  // namespace

void OpenSurfaceCommand(HWND window) {
  if (AskForFile(GetOpenFileName, kOpenFlags, "Open Surface")) {
    // Read first, so a file that fails leaves the old surface in place.
    SurfaceImage surface;
    ImageRefusal refusal;
    if (ReadSurfaceImage(AppState.FileName, surface, refusal)) {
      if (AppState.Surface) DibFree(AppState.Surface);
      AppState.Surface = surface.dib;
      AppState.SurfaceLevels = std::move(surface.levels);
      AppState.SurfaceTitle = AppState.FileTitle;
    } else {
      ShowError(window, refusal.Text().c_str());
    }
  }
  UpdateGoItem(window);
}

void LoadPatternCommand(HWND window) {
  if (!AskForFile(GetOpenFileName, kOpenFlags, nullptr)) {
    UpdateGoItem(window);
    return;
  }
  // Read first, so a file that fails leaves the old pattern in place.
  ImageRefusal refusal;
  if (PackedDib pattern =
          ReadPatternImage(AppState.FileName, "Cannot open DIB pattern file !", refusal)) {
    if (AppState.Pattern) DibFree(AppState.Pattern);
    AppState.Pattern = pattern;
    WritePrivateProfileString(kOutputSection, kDefaultPatternKey, AppState.FileName,
                              kSettingsFileName);
  } else {
    ShowError(window, refusal.Text().c_str());
  }
  UpdateGoItem(window);
}

void GenerateSurfaceCommand(HWND window) {
  const int id = RunModalDialog(window, kSelectTemplateName, SELECT);
  if (id == kNoFunction) return;
  if (AppState.Surface) {
    DibFree(AppState.Surface);
    AppState.Surface = nullptr;
  }
  AppState.SurfaceLevels = {};
  AppState.SurfaceTitle.clear();
  AppState.Surface = DibCreate(nullptr, 640, 480);
  if (!AppState.Surface) {
    ShowError(window, "Cannot create DIB surface.");
    UpdateGoItem(window);
    return;
  }
  GenerateSurface(window, static_cast<std::int16_t>(id));
  UpdateGoItem(window);
}

void SaveOutputCommand(HWND window) {
  if (!AppState.Picture) {
    MessageBeep(0);
    return;
  }
  ProposeOutputName();
  if (!AskForFile(GetSaveFileName, kSaveFlags, "Save Output")) return;
  const bool png = NamesPngFile(AppState.FileName);
  // The picture has the pattern's header, which may be one that viewers do not read
  // (a core header, or an information header shortened or extended): a BMP file always
  // gets the 40-byte one.
  Dib copy;
  const BYTE* picture = AppState.Picture;
  if (!png && DibHeaderSize(picture) != 40) {
    copy.reset(DibWithInfoHeader(picture));
    picture = copy.get();
  }
  int reason = ENOMEM;
  const std::int16_t written = picture == nullptr ? -1
                               : png ? DibWritePngFile(AppState.FileName, picture, &reason)
                                     : DibWriteFile(AppState.FileName, picture, &reason);
  if (written != 0) {
    const std::string text =
        std::string("Cannot write DIB output file !\n") + std::strerror(reason);
    ShowError(window, text.c_str());
  }
}
