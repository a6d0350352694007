// Internals of the dialog manager shared by its source files and the message box: the
// per-dialog record, dialogs built from a layout in pixels, and the keyboard helpers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialogs.h"

namespace w16::detail {

// What the dialog manager keeps for each dialog window, from its creation until
// WM_NCDESTROY. A modal loop holds a second reference, so the result survives a dialog
// destroyed under it.
struct DialogState {
  HWND hwnd = 0;
  DialogProc proc = nullptr;
  HFONT font = 0;
  bool ownsFont = false;
  int baseX = 0;  // pixels per 4 horizontal dialog units
  int baseY = 0;  // pixels per 8 vertical dialog units
  bool modal = false;
  bool ended = false;      // the loop is to stop: EndDialog, or the window is gone
  bool endCalled = false;  // EndDialog gave `result`
  int result = 0;
  HWND focusSave = 0;        // the control that had the focus when the dialog last lost it
  WORD defId = 0;            // the default push button, 0 for none
  void* internal = nullptr;  // the layer's own dialogs (message boxes) keep their data here
};

// The record of a dialog window; null for any other window.
std::shared_ptr<DialogState> DialogOf(HWND hwnd);

// A dialog ready to be made: sizes in pixels, the client area at a screen position.
struct DialogLayout {
  struct Item {
    std::string className;
    WORD id = 0;
    DWORD style = 0;
    RECT rect;  // in the dialog's client coordinates
    std::string text;
  };
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string caption;
  RECT client;  // screen coordinates
  HFONT font = 0;
  bool ownsFont = false;  // the dialog deletes the font when it goes
  int baseX = 0, baseY = 0;
  std::vector<Item> items;
};

// Creates the font a template names (points at 96 dots per inch), or gives the system
// font when `face` is empty, with its dialog base units. *owned says whether the caller
// must delete it.
HFONT CreateDialogFont(const std::string& face, int points, int* baseX, int* baseY, bool* owned);

// Turns a template into a layout for the owner: the template's font, dialog units to
// pixels, the position relative to the owner's client area (kept on the screen).
// False when the template cannot be laid out; the layout then owns nothing.
bool LayoutFromTemplate(const DialogTemplate& tmpl, HWND owner, DialogLayout* out);

// Creates the dialog window and its controls, sends WM_INITDIALOG and sets the focus as
// its answer says. Shows the dialog when its style has WS_VISIBLE. Returns 0 (and
// deletes an owned font) when the window or any control cannot be made.
HWND CreateDialogFromLayout(DialogLayout& layout, HINSTANCE instance, HWND owner, DialogProc proc,
                            LPARAM param, bool modal);

// Runs a dialog made hidden by CreateDialogFromLayout as a modal one: disables the owner,
// shows the dialog, runs the loop until EndDialog, re-enables and destroys.
int RunModal(HWND dialog, HWND owner);

// Gives a control of the dialog the focus as the keyboard does: an edit control has its
// whole text selected, and the default push button follows the focus.
void DlgSetFocus(HWND dialog, HWND control);
// Gives the default push button look to the focused push button, or back to the
// dialog's default button, after the focus moved some other way (a click).
void FollowFocus(HWND dialog);
// The control's answer to WM_GETDLGCODE (0 for no window).
LRESULT DlgCode(HWND control, const MSG* msg = nullptr);
// The dialog's child that is or contains `hwnd`; 0 when it is not inside the dialog.
HWND DirectChild(HWND dialog, HWND hwnd);

// Registers the dialog class when it is not known (again, after the layer was reset).
void EnsureDialogClass();

// What a message box that is up shows, for tests that answer it: its owner (the top-level
// window it belongs to, or 0), text, caption and type flags. False for any other window.
struct MessageBoxFacts {
  HWND owner = 0;
  std::string text;
  std::string caption;
  UINT type = 0;
};
bool message_box_facts(HWND dialog, MessageBoxFacts* facts);

}  // namespace w16::detail
