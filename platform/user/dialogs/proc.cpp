// The dialog class and DefDlgProc: the dialog procedure has the first say, the dialog
// manager answers the rest (colours, closing, focus, the default push button).
#include <unordered_map>

#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/user.h"

namespace w16 {
namespace detail {

namespace {

// Live dialogs by handle; an entry goes at WM_NCDESTROY, before the handle can be reused.
std::unordered_map<HWND, std::shared_ptr<DialogState>>& Dialogs() {
  static std::unordered_map<HWND, std::shared_ptr<DialogState>> live;
  return live;
}

// Nothing is answered here: DefDlgProc finds the state for the handle and runs the dialog
// procedure first.
LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProc(hwnd, message, wParam, lParam);
}

// Messages whose answer is the dialog procedure's return value itself rather than
// DWL_MSGRESULT.
bool ReturnsDirectly(UINT message) {
  switch (message) {
    case WM_CTLCOLOR:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    // WM_INITDIALOG is listed so that DefDlgProc hands back its result even when it is FALSE.
    case WM_INITDIALOG:
      return true;
    default:
      return false;
  }
}

void SetButtonStyle(HWND button, DWORD type) {
  if (!button) return;
  DWORD style = static_cast<DWORD>(GetWindowLong(button, GWL_STYLE));
  if ((style & BS_TYPEMASK) == type) return;
  // BM_SETSTYLE takes the whole low byte of the style, of which the type is a part.
  auto low = static_cast<WPARAM>(((style & 0xFF) & ~BS_TYPEMASK) | type);
  SendMessage(button, BM_SETSTYLE, low, TRUE);
}

// The control's own WM_GETDLGCODE answer decides, not its class name. A handle that is 0 or gone
// yields code 0 and so counts as no push button.
bool IsPushButton(HWND control) {
  return (DlgCode(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The default push button look goes to the focused push button while it has the focus,
// else back to the dialog's default button.
void MoveDefaultLook(HWND dialog, DialogState& st, HWND focus) {
  HWND def = st.defId ? GetDlgItem(dialog, st.defId) : 0;
  HWND target = (focus && IsPushButton(focus)) ? focus : def;
  // The look is taken from the other children before the target gets it, so two buttons don't show
  // it side by side. With OK as default and the focus moving to Cancel, OK reports
  // DLGC_DEFPUSHBUTTON and turns plain, then Cancel gets the look. If the focus then moves to an
  // edit field, the target is OK again.
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    LRESULT code = DlgCode(c);
    if ((code & DLGC_DEFPUSHBUTTON) && c != target) SetButtonStyle(c, BS_PUSHBUTTON);
  }
  // A target that already has the look, or a default id that names something other than a push
  // button, is left alone.
  if (target && (DlgCode(target) & DLGC_UNDEFPUSHBUTTON)) SetButtonStyle(target, BS_DEFPUSHBUTTON);
}

HWND FirstFocusable(HWND dialog) {
  return GetNextDlgTabItem(dialog, 0, FALSE);
}

void RestoreFocus(HWND dialog, DialogState& st) {
  HWND target = st.focusSave;
  // The saved window may have been destroyed, moved out, disabled or hidden since it was stored,
  // so it is checked again before use. If no tab stop can stand in for it, the focus stays where
  // it is.
  if (!target || !IsWindow(target) || !IsChild(dialog, target) || !IsWindowEnabled(target) ||
      !(GetWindowLong(target, GWL_STYLE) & WS_VISIBLE))
    target = FirstFocusable(dialog);
  if (target) DlgSetFocus(dialog, target);
}

LRESULT OnEraseBackground(HWND dialog, HDC dc) {
  // The dialog asks its own procedure for the brush of its surface.
  auto brush =
      static_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLOR, dc, MAKELPARAM(dialog, CTLCOLOR_DLG)));
  if (!brush) return DefWindowProc(dialog, WM_ERASEBKGND, dc, 0);
  RECT r;
  GetClientRect(dialog, &r);
  FillRect(dc, &r, brush);
  // Nonzero tells the sender of WM_ERASEBKGND that the background is done.
  return 1;
}

LRESULT OnClose(HWND dialog) {
  HWND cancel = GetDlgItem(dialog, IDCANCEL);
  // A disabled Cancel button means the dialog can't be cancelled now, so the close is refused with
  // a beep. A dialog with no IDCANCEL control still gets the command, with 0 as the control
  // handle.
  if (cancel && !IsWindowEnabled(cancel)) {
    MessageBeep(0);
    return 0;
  }
  // The window is not destroyed here; closing becomes a Cancel command, and the dialog procedure
  // decides what follows.
  SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
  return 0;
}

LRESULT OnActivate(HWND dialog, DialogState& st, WPARAM how) {
  if (how == WA_INACTIVE) {
    HWND focus = GetFocus();
    // Activate and Deactivate send WA_INACTIVE before they drop the focus, so GetFocus still names
    // the control to return to.
    if (focus && IsChild(dialog, focus)) st.focusSave = focus;
    return 0;
  }
  if (!IsIconic(dialog)) RestoreFocus(dialog, st);
  return 0;
}

LRESULT OnSetDefId(HWND dialog, DialogState& st, WPARAM id) {
  HWND old = st.defId ? GetDlgItem(dialog, st.defId) : 0;
  // The new id is stored even if the look doesn't move now, so the next MoveDefaultLook falls back
  // to it.
  st.defId = static_cast<WORD>(id);
  HWND focus = GetFocus();
  // While another push button has the focus it keeps the default look.
  if (focus && IsChild(dialog, focus) && IsPushButton(focus) && focus != GetDlgItem(dialog, id))
    return TRUE;
  if (old) SetButtonStyle(old, BS_PUSHBUTTON);
  HWND now = GetDlgItem(dialog, id);
  if (now && IsPushButton(now)) SetButtonStyle(now, BS_DEFPUSHBUTTON);
  return TRUE;
}

LRESULT OnNextDlgCtl(HWND dialog, WPARAM wParam, LPARAM lParam) {
  HWND target;
  // A nonzero low word of lParam means wParam is the control itself. Otherwise wParam is a
  // direction, 0 for the next tab stop and nonzero for the previous one, counted from the direct
  // child that holds the focus.
  if (LOWORD(static_cast<std::uintptr_t>(lParam)))
    target = static_cast<HWND>(wParam);
  else
    target = GetNextDlgTabItem(dialog, DirectChild(dialog, GetFocus()), wParam ? TRUE : FALSE);
  if (target && IsChild(dialog, target)) DlgSetFocus(dialog, target);
  return 0;
}

LRESULT OnNcDestroy(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& live = Dialogs();
  auto it = live.find(dialog);
  if (it != live.end()) {
    // This copy keeps the state alive once the map entry is erased. Other holders of the pointer
    // can then see from ended and the zero hwnd that the window is gone.
    std::shared_ptr<DialogState> st = it->second;
    live.erase(it);
    if (st->ownsFont && st->font) DeleteObject(st->font);
    st->font = 0;
    st->ownsFont = false;
    st->ended = true;
    st->hwnd = 0;
  }
  return DefWindowProc(dialog, message, wParam, lParam);
}

// The dialog manager's own answers, for what the dialog procedure left.
LRESULT DefaultAnswer(HWND dialog, DialogState* st, UINT message, WPARAM wParam, LPARAM lParam) {
  // These three come before the null check because they work without a state, as for a window that
  // has none attached.
  switch (message) {
    case WM_ERASEBKGND:
      return OnEraseBackground(dialog, wParam);
    case WM_CLOSE:
      return OnClose(dialog);
    case WM_NCDESTROY:
      return OnNcDestroy(dialog, message, wParam, lParam);
    default:
      break;
  }
  if (!st) return DefWindowProc(dialog, message, wParam, lParam);
  switch (message) {
    case WM_ACTIVATE:
      return OnActivate(dialog, *st, wParam);
    case WM_SETFOCUS:
      RestoreFocus(dialog, *st);
      return 0;
    case WM_SHOWWINDOW:
      if (!wParam) {
        HWND focus = GetFocus();
        if (focus && IsChild(dialog, focus)) st->focusSave = focus;
      }
      return DefWindowProc(dialog, message, wParam, lParam);
    case WM_GETFONT:
      return st->font;
    case DM_GETDEFID:
      // The id goes in the low word and DC_HASDEFID in the high word; 0 means there is no default
      // button.
      return st->defId ? MAKELRESULT(st->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      return OnSetDefId(dialog, *st, wParam);
    case WM_NEXTDLGCTL:
      return OnNextDlgCtl(dialog, wParam, lParam);
    default:
      return DefWindowProc(dialog, message, wParam, lParam);
  }
}

}  // namespace

// Returning a shared pointer lets callers send messages that may destroy the dialog and still use
// the state afterwards.
std::shared_ptr<DialogState> DialogOf(HWND hwnd) {
  auto& live = Dialogs();
  auto it = live.find(hwnd);
  if (it == live.end() || !IsWindow(hwnd)) return nullptr;
  return it->second;
}

// The state must not be null, and an earlier entry for the same handle is replaced. Until this
// call, DefDlgProc finds no state and gives only the default answers.
void AttachDialogState(HWND hwnd, std::shared_ptr<DialogState> st) {
  st->hwnd = hwnd;
  Dialogs()[hwnd] = std::move(st);
}

void EnsureDialogClass() {
  WNDCLASS wc;
  // An existing class ends the call, so it can be repeated before each use.
  if (GetClassInfo(0, kDialogClassName, &wc)) return;
  wc = WNDCLASS{};
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = DialogWindowProc;
  // The extra window bytes hold DWL_MSGRESULT, which DefDlgProc reads and writes.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kDialogClassName;
  RegisterClass(&wc);
}

void DlgSetFocus(HWND dialog, HWND control) {
  if (!control) return;
  if (DlgCode(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  SetFocus(control);
  // SetFocus sends messages whose handlers can destroy the dialog or move the focus on. The state
  // is therefore looked up only now, and the control is saved only if it really has the focus.
  if (auto st = DialogOf(dialog)) {
    HWND focus = GetFocus();
    if (focus == control) st->focusSave = control;
    MoveDefaultLook(dialog, *st, focus == control ? control : 0);
  }
}

void FollowFocus(HWND dialog) {
  auto st = DialogOf(dialog);
  HWND focus = GetFocus();
  if (!st || !focus || !IsChild(dialog, focus)) return;
  st->focusSave = focus;
  // The saved focus is the exact window, but the look depends on the dialog's direct child that
  // contains it.
  MoveDefaultLook(dialog, *st, DirectChild(dialog, focus));
}

LRESULT DlgCode(HWND control, const MSG* msg) {
  if (!control || !IsWindow(control)) return 0;
  return SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

// Climbs from a nested window to the child the dialog knows: for an edit field inside a combo box
// it returns the combo box. The dialog itself, or a window outside it, gives 0.
HWND DirectChild(HWND dialog, HWND hwnd) {
  for (HWND h = hwnd; h && h != dialog; h = GetParent(h)) {
    // A window without WS_CHILD ends the climb, since GetParent would lead to its owner rather
    // than a container.
    if (!(GetWindowLong(h, GWL_STYLE) & WS_CHILD)) return 0;
    if (GetParent(h) == dialog) return h;
  }
  return 0;
}

}  // namespace detail

using namespace detail;

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<DialogState> st = DialogOf(dialog);
  if (st && st->proc) {
    // SetWindowLong(DWL_MSGRESULT) is how a dialog procedure answers other messages.
    SetWindowLong(dialog, DWL_MSGRESULT, 0);
    BOOL handled = st->proc(dialog, message, wParam, lParam);
    // The dialog procedure may have destroyed the window, and its handle must not reach the
    // default answers.
    if (!IsWindow(dialog)) return 0;
    if (ReturnsDirectly(message)) {
      // For the other direct messages a zero result means unanswered: a WM_CTLCOLOR that returns 0
      // goes on to DefaultAnswer for the standard brush.
      if (handled || message == WM_INITDIALOG) return handled;
    } else if (handled) {
      return GetWindowLong(dialog, DWL_MSGRESULT);
    }
  }
  return DefaultAnswer(dialog, st.get(), message, wParam, lParam);
}

}  // namespace w16
