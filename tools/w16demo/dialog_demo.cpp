// The dialog demo: a main window with a menu whose commands open a dialog with every
// standard control and the message boxes. The dialog opens at start; closing it leaves the
// main window, whose menu opens it again.
#include "demo_window.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/menus/menu.h"
#include "platform/user/user.h"

using namespace w16;

namespace {

// The kCmd values are menu commands and the rest are control ids in the dialog. The radio button
// ids must stay consecutive, since CheckRadioButton is given them as a range.
enum : int {
  kCmdDialog = 10,
  kCmdQuestion = 11,
  kCmdError = 12,
  kCmdExit = 17,
  kName = 101,
  kList = 102,
  kCombo = 103,
  kCheck = 104,
  kRadio1 = 201,
  kRadio2 = 202,
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr HINSTANCE kInstance = 1;  // the program's own resources (the icon) belong to it

// Registers the menu, the dialog and the icon that are later asked for by name, so it must run
// before the window is created. The menu and the dialog are registered in capitals but requested
// as "demo" and "Everything", which relies on a look-up that ignores case.
void RegisterResources() {
  RegisterMenuTemplate(MenuTemplate{
      "DEMO",
      {{"&File",
        0,
        MF_POPUP,
        {{"&Dialog...", kCmdDialog, MF_STRING, {}},
         {"&Question...", kCmdQuestion, MF_STRING, {}},
         {"", 0, MF_SEPARATOR, {}},
         {"E&xit", kCmdExit, MF_STRING, {}}}},
       {"&Error!", kCmdError, MF_STRING, {}},
       {"&Help", 0, MF_POPUP | MF_HELP, {{"&About...", kCmdQuestion, MF_GRAYED, {}}}}}});

  DialogTemplate t;
  t.name = "EVERYTHING";
  t.caption = "Every control";
  // Positions and sizes here and in the controls are dialog units, which scale with the dialog's
  // font, not pixels.
  t.x = 20;
  t.y = 20;
  t.cx = 200;
  t.cy = 130;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.fontName = "MS Sans Serif";
  t.pointSize = 8;
  // The order matters: Tab follows it, and a label's underlined letter moves the focus to the
  // control after it, so each label stands just before its field. WS_GROUP on the first radio
  // button starts their group and on the check box ends it; without the second, the group would
  // run on past the radio buttons.
  t.controls = {
      {"static", -1, kChild | SS_LEFT, 6, 8, 30, 8, "&Name:"},
      {"edit", kName, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 6, 70, 12, "Sterex"},
      {"static", -1, kChild | SS_LEFT, 6, 24, 30, 8, "&Files:"},
      {"listbox", kList, kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT, 40,
       22, 70, 40, ""},
      {"static", -1, kChild | SS_LEFT, 6, 68, 30, 8, "&Type:"},
      {"combobox", kCombo, kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 40, 66, 70, 50, ""},
      {"button", -1, kChild | BS_GROUPBOX, 118, 4, 76, 46, "Function"},
      {"button", kRadio1, kChild | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 124, 16, 64, 10,
       "z = sin( x + y )"},
      {"button", kRadio2, kChild | BS_AUTORADIOBUTTON, 124, 30, 64, 10, "z = sin( x ) * sin( y )"},
      {"button", kCheck, kChild | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, 124, 56, 66, 10,
       "&Use average"},
      {"static", -1, kChild | SS_ICON, 124, 72, 16, 16, "DemoIcon"},
      {"button", IDOK, kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 90, 110, 45, 14, "&OK"},
      {"button", IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, 145, 110, 45, 14, "&Cancel"},
  };
  RegisterDialogTemplate(t);
  // The name must match the text of the SS_ICON control above.
  RegisterIconResource("DemoIcon", *StandardIconImage(32515));  // IDI_EXCLAMATION's picture
}

// TRUE tells the dialog manager that the message was handled, FALSE leaves it to the default
// handling.
BOOL EverythingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      const char* files[] = {"pattern.bmp", "surface.bmp", "[..]",      "[images]",
                             "output.bmp",  "stones.bmp",  "waves.bmp", "sky.bmp"};
      for (const char* f : files)
        SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f));
      // The list box sorts its entries, so index 1 is the second in sorted order, not the second
      // in the array.
      SendDlgItemMessage(dialog, kList, LB_SETCURSEL, 1, 0);
      for (const char* f : {"Bitmap Files( *.BMP )", "DIB Files( *.DIB )"})
        SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f));
      // The combo box has no sort style, so index 0 is the first string added.
      SendDlgItemMessage(dialog, kCombo, CB_SETCURSEL, 0, 0);
      CheckDlgButton(dialog, kCheck, 1);
      CheckRadioButton(dialog, kRadio1, kRadio2, kRadio1);
      // Lets the dialog manager give the focus to the first control that takes it.
      return TRUE;
    }
    case WM_COMMAND:
      // IDCANCEL also comes from Escape and from Close in the system menu, so these end the dialog
      // too.
      if (wParam == IDOK || wParam == IDCANCEL) {
        EndDialog(dialog, wParam);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

LRESULT MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      switch (wParam) {
        case kCmdDialog:
          // Modal: this returns only after EverythingProc has called EndDialog, and the result is
          // not used.
          DialogBox(kInstance, "Everything", hwnd, EverythingProc);
          return 0;
        case kCmdQuestion:
          MessageBox(hwnd, "Abort picture computing?", "Sterex", MB_YESNO | MB_ICONQUESTION);
          return 0;
        case kCmdError:
          MessageBox(hwnd, "Opened DIB pattern file has not 256 colors format !", "Error",
                     MB_ICONEXCLAMATION);
          return 0;
        case kCmdExit:
          // Leads to WM_DESTROY, which falls through to DemoDefaultProc and ends the loop.
          DestroyWindow(hwnd);
          return 0;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return DemoDefaultProc(hwnd, message, wParam, lParam);
}

// Posts the menu's own command instead of opening the dialog directly: a modal dialog opened here
// would keep RunDemoWindow from reaching its loop until it was closed.
void OpenDialogAtStart(HWND main) {
  PostMessage(main, WM_COMMAND, kCmdDialog, 0);
}

}  // namespace

int RunDialogDemo() {
  RegisterResources();
  return RunDemoWindow({.className = "DialogDemo",
                        .title = "w16demo dialogs",
                        .proc = MainProc,
                        .menuName = "demo",
                        .x = 40,
                        .y = 40,
                        .cx = 480,
                        .cy = 360},
                       OpenDialogAtStart);
}
