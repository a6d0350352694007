// The keyboard interface of dialogs: Tab and the arrows between controls, Enter and
// Escape, and mnemonics. Each control says with WM_GETDLGCODE which keys it keeps.
#include <cctype>
#include <string>
#include <vector>

#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/input.h"
#include "platform/user/user.h"

namespace w16 {
namespace detail {
namespace {

std::vector<HWND> Controls(HWND dialog) {
  std::vector<HWND> v;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) v.push_back(c);
  return v;
}

DWORD StyleOf(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

// Visible and enabled by its own style: the dialog itself may still be hidden (as it is
// while WM_INITDIALOG chooses the first control).
bool Usable(HWND c) {
  return (StyleOf(c) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

int IndexOf(const std::vector<HWND>& v, HWND c) {
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] == c) return static_cast<int>(i);
  return -1;
}

// The control's mnemonic: the letter after a single "&" ("&&" is a plain ampersand).
int MnemonicOf(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return std::tolower(static_cast<unsigned char>(text[i + 1]));
  }
  return -1;
}

std::string TextOf(HWND c) {
  char buffer[256];
  int n = GetWindowText(c, buffer, sizeof buffer);
  return std::string(buffer, static_cast<std::size_t>(n > 0 ? n : 0));
}

// Presses a control as a click of the mouse at its centre does, so the control acts as it
// would for the user (a check box toggles, a radio button checks itself).
void ClickLikeMouse(HWND c) {
  RECT r;
  GetClientRect(c, &r);
  LPARAM at = MAKELPARAM_POINT((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessage(c, WM_LBUTTONDOWN, MK_LBUTTON, at);
  if (IsWindow(c)) SendMessage(c, WM_LBUTTONUP, 0, at);
  if (GetCapture() == c) ReleaseCapture();
}

void SendCommand(HWND dialog, int id, HWND control) {
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(control, BN_CLICKED));
}

// Enter: the focused push button, else the default one; a disabled one does nothing.
void PressDefault(HWND dialog) {
  HWND focus = DirectChild(dialog, GetFocus());
  if (focus && (DlgCode(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    if (Usable(focus)) SendCommand(dialog, GetDlgCtrlID(focus), focus);
    return;
  }
  LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
  int id = HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID
               ? LOWORD(static_cast<std::uintptr_t>(def))
               : IDOK;
  HWND button = GetDlgItem(dialog, id);
  if (button && !Usable(button)) {
    MessageBeep(0);
    return;
  }
  SendCommand(dialog, id, button);
}

void PressCancel(HWND dialog) {
  HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel && !IsWindowEnabled(cancel)) {
    MessageBeep(0);
    return;
  }
  SendCommand(dialog, IDCANCEL, cancel);
}

// The control a mnemonic reaches: a static label passes it to the next control after it
// that can take the focus.
HWND MnemonicTarget(const std::vector<HWND>& controls, int index) {
  HWND c = controls[static_cast<std::size_t>(index)];
  if (!(DlgCode(c) & DLGC_STATIC)) return Usable(c) ? c : 0;
  for (std::size_t i = static_cast<std::size_t>(index) + 1; i < controls.size(); ++i) {
    HWND n = controls[i];
    if (Usable(n) && !(DlgCode(n) & DLGC_STATIC)) return n;
  }
  return 0;
}

// Looks for the mnemonic from the control after the focus on, round to it, so pressing
// the letter again goes on to the next control that has it.
bool ActivateMnemonic(HWND dialog, int ch) {
  ch = std::tolower(ch);
  std::vector<HWND> controls = Controls(dialog);
  if (controls.empty()) return false;
  int start = IndexOf(controls, DirectChild(dialog, GetFocus()));
  int n = static_cast<int>(controls.size());
  for (int step = 1; step <= n; ++step) {
    int i = ((start < 0 ? -1 : start) + step) % n;
    HWND c = controls[static_cast<std::size_t>(i)];
    if (!(StyleOf(c) & WS_VISIBLE)) continue;
    // Text that the user types (edit fields) has no mnemonics.
    if (DlgCode(c) & (DLGC_WANTCHARS | DLGC_HASSETSEL)) continue;
    if (MnemonicOf(TextOf(c)) != ch) continue;
    HWND target = MnemonicTarget(controls, i);
    if (!target) continue;
    DlgSetFocus(dialog, target);
    // A button's own mnemonic presses it; a label's only brings the focus.
    if (target == c && (DlgCode(target) & DLGC_BUTTON) && IsWindow(target)) ClickLikeMouse(target);
    return true;
  }
  return false;
}

// The arrows: the next control of the group that takes the focus; an automatic radio
// button reached this way is checked, as a click would check it.
void MoveInGroup(HWND dialog, HWND from, bool previous) {
  HWND start = from ? from : GetNextDlgTabItem(dialog, 0, FALSE);
  if (!start) return;
  HWND next = start;
  for (int guard = 0; guard < 256; ++guard) {
    next = GetNextDlgGroupItem(dialog, next, previous ? TRUE : FALSE);
    if (!next || next == start || !(DlgCode(next) & DLGC_STATIC)) break;
  }
  if (!next || next == from) return;
  DlgSetFocus(dialog, next);
  LRESULT code = DlgCode(next);
  if ((code & DLGC_RADIOBUTTON) && (StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
      SendMessage(next, BM_GETCHECK, 0, 0) == 0)
    ClickLikeMouse(next);
}

bool IsArrow(WPARAM vk) {
  return vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN;
}

bool ShiftDown() {
  return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

}  // namespace
}  // namespace detail

using namespace detail;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> v = Controls(dialog);
  if (v.empty()) return 0;
  int n = static_cast<int>(v.size());
  int at = IndexOf(v, DirectChild(dialog, control));
  for (int step = 1; step <= n; ++step) {
    int i = at < 0 ? (previous ? n - step : step - 1)
                   : ((previous ? at - step : at + step) % n + n) % n;
    HWND c = v[static_cast<std::size_t>(i)];
    if (at >= 0 && i == at) break;
    if ((StyleOf(c) & WS_TABSTOP) && Usable(c)) return c;
  }
  return at >= 0 ? v[static_cast<std::size_t>(at)] : 0;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> v = Controls(dialog);
  if (v.empty()) return 0;
  int at = IndexOf(v, DirectChild(dialog, control));
  if (at < 0) at = 0;
  // The group runs from a control with WS_GROUP to the one before the next such control.
  int first = at;
  while (first > 0 && !(StyleOf(v[static_cast<std::size_t>(first)]) & WS_GROUP)) --first;
  int last = at + 1;
  int n = static_cast<int>(v.size());
  while (last < n && !(StyleOf(v[static_cast<std::size_t>(last)]) & WS_GROUP)) ++last;
  int size = last - first;
  for (int step = 1; step < size; ++step) {
    int off = ((at - first) + (previous ? -step : step)) % size;
    if (off < 0) off += size;
    HWND c = v[static_cast<std::size_t>(first + off)];
    if (Usable(c)) return c;
  }
  return v[static_cast<std::size_t>(at)];
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (!msg || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  UINT m = msg->message;
  bool key = m == WM_KEYDOWN || m == WM_CHAR || m == WM_SYSCHAR;
  if (key) {
    LRESULT code = DlgCode(msg->hwnd, msg);
    if (!(code & DLGC_WANTMESSAGE)) {
      if (m == WM_KEYDOWN) {
        WPARAM vk = msg->wParam;
        if (vk == VK_TAB && !(code & DLGC_WANTTAB)) {
          HWND from = DirectChild(dialog, GetFocus());
          HWND next = GetNextDlgTabItem(dialog, from, ShiftDown() ? TRUE : FALSE);
          if (next) DlgSetFocus(dialog, next);
          return TRUE;
        }
        if (IsArrow(vk) && !(code & DLGC_WANTARROWS)) {
          MoveInGroup(dialog, DirectChild(dialog, GetFocus()), vk == VK_LEFT || vk == VK_UP);
          return TRUE;
        }
        if (vk == VK_RETURN) {
          PressDefault(dialog);
          return TRUE;
        }
        if (vk == VK_ESCAPE) {
          PressCancel(dialog);
          return TRUE;
        }
      } else if (m == WM_SYSCHAR) {
        if (ActivateMnemonic(dialog, static_cast<int>(msg->wParam))) return TRUE;
      } else if (!(code & DLGC_WANTCHARS)) {
        // A letter alone, where the focused control does not take characters.
        WPARAM ch = msg->wParam;
        if (ch > ' ' && ActivateMnemonic(dialog, static_cast<int>(ch))) return TRUE;
      }
    }
  }
  HWND before = GetFocus();
  TranslateMessage(msg);
  DispatchMessage(msg);
  if (IsWindow(dialog) && GetFocus() != before) FollowFocus(dialog);
  return TRUE;
}

}  // namespace w16
