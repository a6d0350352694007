// dialog_preview: runs one of the program's dialogs modally over a plain main window, as
// the main window's commands run them, and prints what it ended with.
//
//   dialog_preview options   "Sterex Options" with the settings file's values; prints
//                            the scene settings afterwards
//   dialog_preview select    "Generate 3D Surface"; prints the function chosen (200: none)
//   dialog_preview about     "About Sterex"
//   dialog_preview open      the file-open dialog with the layout "OpenSaveDlg" and the
//                            hook OFHOOKFN; prints the path chosen
//
// The host is the SDL2 one unless STEREX_HOST names another.
#include <cstdio>
#include <cstring>

#include "app/settings/scene_settings.h"
#include "controls/meter.h"
#include "controls/trstatic.h"
#include "dialogs/about_dialog.h"
#include "dialogs/file_dialog_hook.h"
#include "dialogs/options_dialog.h"
#include "dialogs/select_dialog.h"
#include "platform/commdlg/commdlg.h"
#include "platform/gdi/gdi.h"
#include "platform/host/host.h"
#include "platform/kernel/kernel.h"
#include "platform/user/dialogs/dialogs.h"
#include "resources/program_resources.h"

using namespace w16;

namespace {

constexpr HINSTANCE kInstance = 1;

// Runs a dialog to its end and returns the value it ended with. DialogBox does not return until
// the dialog closes, so the instance made for the procedure stays valid for each message and is
// freed only afterwards.
int RunDialog(HWND main, const char* name, DialogProc proc) {
  FARPROC instance = MakeProcInstance(reinterpret_cast<FARPROC>(proc), kInstance);
  const int result = DialogBox(kInstance, name, main, instance);
  FreeProcInstance(instance);
  return result;
}

// Returns the exit status for main: 0 when a file was chosen or the user simply cancelled, 1 when
// the common dialog reported an error.
int RunOpen(HWND main) {
  static char fileName[80] = "";
  static char fileTitle[14] = "";
  FARPROC hook = MakeProcInstance(reinterpret_cast<FARPROC>(OFHOOKFN), kInstance);
  OPENFILENAME ofn;
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = main;
  ofn.hInstance = kInstance;
  // Pairs of a description and a pattern, each ended by a NUL. The terminator the compiler adds
  // after the last one supplies the second NUL that ends the list.
  ofn.lpstrFilter = "Bitmap Files( *.BMP )\0*.bmp\0DIB Files( *.DIB )\0*.dib\0";
  ofn.lpstrFile = fileName;
  ofn.nMaxFile = sizeof fileName;
  ofn.lpstrFileTitle = fileTitle;
  ofn.nMaxFileTitle = sizeof fileTitle;
  // The template and hook flags make the dialog use lpTemplateName and lpfnHook below; without
  // them both fields are ignored.
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK |
              OFN_HIDEREADONLY;
  // Added when the user types a name without an extension, so "scene" becomes "scene.bmp".
  ofn.lpstrDefExt = "bmp";
  ofn.lpfnHook = reinterpret_cast<LPOFNHOOKPROC>(hook);
  ofn.lpTemplateName = kOpenSaveTemplateName;
  const BOOL chosen = GetOpenFileName(&ofn);
  // The dialog calls the hook while it is open, so the instance is released only once
  // GetOpenFileName has returned.
  FreeProcInstance(hook);
  if (chosen) {
    std::printf("dialog_preview: open chose \"%s\" (%s)\n", fileName, fileTitle);
    return 0;
  }
  std::printf("dialog_preview: open cancelled, error %lu\n",
              static_cast<unsigned long>(CommDlgExtendedError()));
  // A false result means either a cancel or a failure. The extended error tells them apart, being
  // zero after a plain cancel.
  return CommDlgExtendedError() == 0 ? 0 : 1;
}

void PrintSettings() {
  const SceneSettingsRecord& s = SceneSettings;
  std::printf(
      "dialog_preview: Rows %d Cols %d PixelSize %g EyeDistance %g PictureDistance %g "
      "Multiplication %g Bias %g Average %d\n",
      s.Rows, s.Cols, static_cast<double>(s.PixelSize), static_cast<double>(s.EyeDistance),
      static_cast<double>(s.PictureDistance), static_cast<double>(s.Multiplication),
      static_cast<double>(s.Bias), s.Average);
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count ends like an unknown name, with the usage text and status 2 before any
  // host is selected.
  const char* which = argc == 2 ? argv[1] : "";
  const bool known = std::strcmp(which, "options") == 0 || std::strcmp(which, "select") == 0 ||
                     std::strcmp(which, "about") == 0 || std::strcmp(which, "open") == 0;
  if (!known) {
    std::fprintf(stderr, "usage: dialog_preview options|select|about|open\n");
    return 2;
  }
  if (!host::SelectHost(nullptr)) return 1;
  // Dialog templates name their controls by window class, so these classes have to exist before a
  // dialog that uses them is created.
  if (!RegisterMeterClass(kInstance) || !RegisterTrStaticClass(kInstance)) {
    std::fprintf(stderr, "dialog_preview: cannot register the control classes\n");
    return 1;
  }
  RegisterProgramResources();
  ReadSceneSettings(kSettingsFileName);
  ReadAverageSetting(kSettingsFileName);

  WNDCLASS wc;
  // The window only serves as the dialogs' owner, so default handling is enough. There is no
  // message loop here, as a modal dialog runs its own.
  wc.lpfnWndProc = DefWindowProc;
  wc.hInstance = kInstance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = "DialogPreviewMain";
  if (!RegisterClass(&wc)) return 1;
  HWND main = CreateWindow("DialogPreviewMain", "Sterex", WS_OVERLAPPEDWINDOW, 40, 40, 640, 480, 0,
                           0, kInstance, nullptr);
  if (!main) return 1;
  ShowWindow(main, SW_SHOWNORMAL);
  UpdateWindow(main);

  // Only the open case changes this. The other dialogs' results are printed, not turned into an
  // exit status.
  int status = 0;
  if (std::strcmp(which, "options") == 0) {
    std::printf("dialog_preview: options ended with %d\n",
                RunDialog(main, kOptionsTemplateName, OPTIONS));
    // Runs after the dialog has closed, whichever way it ended, so it shows the values left in the
    // shared record.
    PrintSettings();
  } else if (std::strcmp(which, "select") == 0) {
    std::printf("dialog_preview: select ended with %d\n",
                RunDialog(main, kSelectTemplateName, SELECT));
  } else if (std::strcmp(which, "about") == 0) {
    std::printf("dialog_preview: about ended with %d\n",
                RunDialog(main, kAboutTemplateName, ABOUTPROC));
  } else {
    status = RunOpen(main);
  }
  std::fflush(stdout);
  DestroyWindow(main);
  return status;
}
