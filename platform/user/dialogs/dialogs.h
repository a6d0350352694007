// The dialog manager and message boxes: dialogs made from registered templates
// (platform/user/resources.h), modal and modeless, their keyboard interface, the
// item helpers, and MessageBox.
#pragma once

#include "platform/types.h"
#include "platform/user/resources.h"
#include "platform/user/user.h"

namespace w16 {

// ---- Command ids of the standard buttons -----------------------------------------------
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// ---- Dialog messages and window longs --------------------------------------------------
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;  // high word of DM_GETDEFID's answer

// A dialog window's extra bytes: the result a dialog procedure gives for a message it
// handled, and a long for the procedure's own use.
constexpr int DWL_MSGRESULT = 0;
constexpr int DWL_USER = 8;
constexpr int DLGWINDOWEXTRA = 30;

// The dialog manager's own window class, for every dialog and message box.
inline constexpr const char* kDialogClassName = "#32770";

// ---- Dialogs ---------------------------------------------------------------------------
// Runs a modal dialog from the template `name`: the owner (the top-level window of
// `owner`) is disabled until EndDialog, and the nested loop gives every message to
// IsDialogMessage first. Returns EndDialog's result, or -1 when the template is unknown
// or the dialog cannot be made.
int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DialogProc proc);
// The same, with `param` as WM_INITDIALOG's 32-bit parameter.
int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DialogProc proc, LPARAM param);
// Creates a modeless dialog, shown at once when the template says WS_VISIBLE; 0 on
// failure. The caller destroys it with DestroyWindow.
HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DialogProc proc);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DialogProc proc, LPARAM param);
// The same calls with a procedure instance from MakeProcInstance, as the program passes
// them; the instance is the dialog procedure it was made from.
inline int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, FARPROC proc) {
  return DialogBox(instance, name, owner, reinterpret_cast<DialogProc>(proc));
}
inline int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, FARPROC proc, LPARAM param) {
  return DialogBoxParam(instance, name, owner, reinterpret_cast<DialogProc>(proc), param);
}
inline HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, FARPROC proc) {
  return CreateDialog(instance, name, owner, reinterpret_cast<DialogProc>(proc));
}
inline HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, FARPROC proc,
                              LPARAM param) {
  return CreateDialogParam(instance, name, owner, reinterpret_cast<DialogProc>(proc), param);
}
// Ends a modal dialog with `result` once its procedure returns; hides a modeless one.
BOOL EndDialog(HWND dialog, int result);
// The keyboard interface of a dialog: handles the message when it belongs to the dialog
// (translating and dispatching it as needed) and returns TRUE; FALSE for other messages.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
// The dialog class's window procedure: asks the dialog procedure first, then gives the
// dialog manager's default answer.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Items -----------------------------------------------------------------------------
// (GetDlgItem is declared in user.h.)
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// Reads a decimal number: leading blanks, an optional "-" when signed, then digits up to
// the first other character. Without digits, or for a value outside the 16-bit range,
// returns 0 and *translated FALSE.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks `check` and clears every other button from `first` to `last`.
void CheckRadioButton(HWND dialog, int first, int last, int check);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// The next (or previous) control with WS_TABSTOP that is visible and enabled, in
// template order and wrapping round; `control` itself when there is no other one.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) visible and enabled control of the WS_GROUP group that
// `control` belongs to, wrapping round inside the group.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Average character width (low word) and height (high word) of the system font.
LONG GetDialogBaseUnits();
// Dialog units of the dialog's font to pixels.
void MapDialogRect(HWND dialog, RECT* rect);

// ---- Message boxes ---------------------------------------------------------------------
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
// (MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONASTERISK are in user.h.)
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_MODEMASK = 0x3000;
constexpr UINT MB_NOFOCUS = 0x8000;

// Shows a modal message box and returns the button chosen (IDOK, IDCANCEL, IDYES, IDNO,
// IDABORT, IDRETRY, IDIGNORE), or 0 when the box cannot be made. The owner's top-level
// window is disabled while it runs; with MB_TASKMODAL or MB_SYSTEMMODAL and no owner,
// every top-level window is. It needs no other window, so it works before any exists.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// ---- Icons -----------------------------------------------------------------------------
// Draws a registered or standard icon with its top left at (x, y); FALSE for a bad icon.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// The layer's 32 by 32 picture of a standard icon (IDI_HAND, IDI_QUESTION, ...), or null.
const IconImage* StandardIconImage(WORD idi);

}  // namespace w16
