/*
 * Handles the main window's messages, from setting up the file dialog record at creation to
 * freeing the images at destruction. Menu commands pass through one dispatcher to the command
 * functions, which replace the images in AppState; painting only reads the picture from there.
 * AppState.Computing is the shared guard: while it is nonzero, commands that would touch images or
 * settings are dropped and closing is refused.
 */
#include "app/main_window.h"

#include "app/commands.h"
#include "app/state/app_state.h"
#include "dialogs/about_dialog.h"
#include "dialogs/dialog_colour.h"
#include "dialogs/file_dialog_hook.h"
#include "dialogs/options_dialog.h"
#include "image/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/help/help.h"
#include "platform/kernel/kernel.h"
#include "platform/user/menus/menu.h"
#include "platform/user/user.h"
#include "resources/command_ids.h"

using namespace w16;

namespace {

// The file dialogs' filters: pairs of description and pattern, ended by an empty string.
constexpr char kFileFilter[] =
    "Images (*.bmp;*.png;*.jpg;*.jpeg)\0*.bmp;*.png;*.jpg;*.jpeg\0"
    "Bitmap Files( *.BMP )\0*.bmp\0DIB Files( *.DIB )\0*.dib\0";

// Made at WM_CREATE and freed at WM_DESTROY; null means there is nothing to free.
FARPROC g_hookInstance = nullptr;

// The record keeps pointers to AppState's own name buffers, so a chosen path lands there and is
// proposed again next time. Flags and title set here are only starting values, since each use of
// the dialog sets its own.
void PrepareFileDialog(HWND window) {
  g_hookInstance = MakeProcInstance(reinterpret_cast<FARPROC>(OFHOOKFN), AppState.Instance);
  OPENFILENAME& ofn = AppState.FileDialog;
  ofn = OPENFILENAME{};
  ofn.lStructSize = sizeof(OPENFILENAME);
  ofn.hwndOwner = window;
  ofn.hInstance = AppState.Instance;
  ofn.lpstrFilter = kFileFilter;
  ofn.nFilterIndex = 0;
  ofn.lpstrFile = AppState.FileName;
  ofn.nMaxFile = sizeof AppState.FileName;
  ofn.lpstrFileTitle = AppState.FileTitle;
  ofn.nMaxFileTitle = sizeof AppState.FileTitle;
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK |
              OFN_HIDEREADONLY;
  ofn.lpstrDefExt = "bmp";
  ofn.lpfnHook = reinterpret_cast<LPOFNHOOKPROC>(g_hookInstance);
  ofn.lpTemplateName = kOpenSaveTemplateName;
}

// Each slot is nulled after freeing, so a later paint or release finds it empty instead of a
// dangling pointer.
void ReleaseImages() {
  for (PackedDib* slot : {&AppState.Surface, &AppState.Pattern, &AppState.Picture}) {
    if (*slot) DibFree(*slot);
    *slot = nullptr;
  }
  AppState.SurfaceLevels = {};
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (const PackedDib picture = AppState.Picture) {
    SetStretchBltMode(dc, COLORONCOLOR);
    SetDIBitsToDevice(dc, 0, 0, DibWidth(picture), DibHeight(picture), 0, 0, 0, DibHeight(picture),
                      DibBits(picture), picture, DIB_RGB_COLORS);
  }
  // Needed even without a picture: the update region stays invalid otherwise, and WM_PAINT keeps
  // coming.
  EndPaint(window, &ps);
}

// The commands that replace an image or change a setting; the menu "STOP" greys them, and
// one that still arrives during a computation is ignored, so no image changes under it.
bool ChangesImagesOrSettings(WPARAM id) {
  switch (id) {
    case IDM_OPENSURFACE:
    case IDM_LOADPATTERN:
    case IDM_GO:
    case IDM_SAVEOUTPUT:
    case IDM_SETTINGS:
    case IDM_GENERATESURFACE:
      return true;
  }
  return false;
}

LRESULT Command(HWND window, WPARAM id, LPARAM lParam) {
  // The computation polls for messages, so a command can arrive in the middle of it. A second
  // "&Go!", for example, would free the picture still being computed.
  if (AppState.Computing && ChangesImagesOrSettings(id)) return 0;
  switch (id) {
    case IDM_OPENSURFACE:
      OpenSurfaceCommand(window);
      return 0;
    case IDM_LOADPATTERN:
      LoadPatternCommand(window);
      return 0;
    case IDM_GO:
      GoCommand(window);
      return 0;
    case IDM_SAVEOUTPUT:
      SaveOutputCommand(window);
      return 0;
    case IDM_ADJUSTWINDOW:
      AdjustWindowCommand(window);
      return 0;
    case IDM_SETTINGS:
      RunModalDialog(window, kOptionsTemplateName, OPTIONS);
      return 0;
    case IDM_EXIT:
      // Going through WM_CLOSE gives this item the same refusal during a computation as the system
      // menu's Close.
      SendMessage(window, WM_CLOSE, 0, 0);
      return 0;
    case IDM_HELP:
      WinHelp(window, "STEREX.HLP", HELP_INDEX, 0);
      return 0;
    case IDM_ABOUT:
      RunModalDialog(window, kAboutTemplateName, ABOUTPROC);
      return 0;
    case IDM_GENERATESURFACE:
      GenerateSurfaceCommand(window);
      return 0;
  }
  // "&Stop!" is taken by the computation's polling; here it has no effect.
  return DefWindowProc(window, WM_COMMAND, id, lParam);
}

}  // namespace

// Must follow every change to either slot, failed ones included, as a failed generation leaves the
// surface empty.
void UpdateGoItem(HWND window) {
  const bool ready = AppState.Pattern && AppState.Surface;
  EnableMenuItem(GetMenu(window), IDM_GO, MF_BYCOMMAND | (ready ? MF_ENABLED : MF_GRAYED));
  DrawMenuBar(window);
}

LRESULT WNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      PrepareFileDialog(window);
      AppState.Computing = 0;
      return 0;
    case WM_DESTROY:
      ReleaseImages();
      if (g_hookInstance) FreeProcInstance(g_hookInstance);
      g_hookInstance = nullptr;
      PostQuitMessage(0);
      return 0;
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_CLOSE:
      if (AppState.Computing) {
        MessageBeep(0);
        return 0;
      }
      // DefWindowProc then destroys the window, which brings WM_DESTROY and the cleanup above.
      break;
    case WM_CTLCOLOR:
      return DialogCtlColorMessage(window, wParam, lParam);
    case WM_COMMAND:
      return Command(window, wParam, lParam);
  }
  return DefWindowProc(window, message, wParam, lParam);
}
