// The commands that read or write images through the file dialogs, and the generation of
// a surface.
#include <cerrno>
#include <cstring>
#include <string>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/settings/load_settings.h"
#include "app/settings/scene_settings.h"
#include "app/state/app_state.h"
#include "dialogs/select_dialog.h"
#include "image/dib_handle.h"
#include "image/dib_info_header.h"
#include "image/dibfile.h"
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

// A refusal for the colour depth (16 or 32 bits, compressed pixels) is one the user mends
// by changing the depth, so it is reported as such rather than as an unreadable file.
bool RefusedForDepth(DibReadError why) {
  return why == DibReadError::BadBitCount || why == DibReadError::Compressed;
}

// Reads an 8-bit image, or reports why not and gives null.
PackedDib ReadEightBitImage(HWND window, const char* cannotOpen, const char* notEightBit) {
  DibReadError why = DibReadError::None;
  PackedDib image = DibReadFile(AppState.FileName, &why);
  if (!image) {
    ShowError(window, RefusedForDepth(why) ? notEightBit : cannotOpen);
    return nullptr;
  }
  if (DibBitCount(image) != 8) {
    ShowError(window, notEightBit);
    DibFree(image);
    return nullptr;
  }
  return image;
}

}  // namespace

void OpenSurfaceCommand(HWND window) {
  if (AskForFile(GetOpenFileName, kOpenFlags, "Open Surface")) {
    // Read first, so a file that fails leaves the old surface in place.
    if (PackedDib surface = ReadEightBitImage(window, "Cannot open DIB surface file !",
                                              "Opened DIB surface file has not 256 colors "
                                              "format !")) {
      if (AppState.Surface) DibFree(AppState.Surface);
      AppState.Surface = surface;
    }
  }
  UpdateGoItem(window);
}

void LoadPatternCommand(HWND window) {
  if (!AskForFile(GetOpenFileName, kOpenFlags, nullptr)) {
    UpdateGoItem(window);
    return;
  }
  // The old pattern goes before the new file is read: a failed load leaves no pattern.
  if (AppState.Pattern) {
    DibFree(AppState.Pattern);
    AppState.Pattern = nullptr;
  }
  AppState.Pattern = ReadEightBitImage(window, "Cannot open DIB pattern file !",
                                       "Opened DIB pattern file has not 256 colors format !");
  if (AppState.Pattern) {
    WritePrivateProfileString(kOutputSection, kDefaultPatternKey, AppState.FileName,
                              kSettingsFileName);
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
  if (!AskForFile(GetSaveFileName, kSaveFlags, "Save Output")) return;
  // The picture has the pattern's header, which may be one that viewers do not read
  // (a core header, or an information header shortened or extended): the file always
  // gets the 40-byte one.
  Dib copy;
  const BYTE* picture = AppState.Picture;
  if (DibHeaderSize(picture) != 40) {
    copy.reset(DibWithInfoHeader(picture));
    picture = copy.get();
  }
  int reason = ENOMEM;
  if (picture == nullptr || DibWriteFile(AppState.FileName, picture, &reason) != 0) {
    const std::string text =
        std::string("Cannot write DIB output file !\n") + std::strerror(reason);
    ShowError(window, text.c_str());
  }
}
