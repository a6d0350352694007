// The file dialogs' procedure: the hook has the first say from WM_INITDIALOG on, then
// the dialog answers its commands, measures and draws its lists.
#include <map>

#include "platform/commdlg/file_dialog_state.h"
#include "platform/user/dialogs/dialogs.h"

namespace w16::commdlg {
namespace {

FileDialogState* g_next = nullptr;  // for the dialog being made

std::map<HWND, FileDialogState*>& Live() {
  static std::map<HWND, FileDialogState*> live;
  return live;
}

// The dialog's record; a new dialog takes the one waiting for it with its first message
// (WM_SETFONT or a list's WM_MEASUREITEM, before WM_INITDIALOG).
FileDialogState* StateOf(HWND dialog) {
  auto& live = Live();
  auto it = live.find(dialog);
  if (it != live.end()) return it->second;
  if (!g_next) return nullptr;
  FileDialogState* st = g_next;
  g_next = nullptr;
  live[dialog] = st;
  return st;
}

std::string ItemText(HWND list, int i) {
  auto len = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
  if (len < 0) return {};
  std::string text(static_cast<std::size_t>(len) + 1, '\0');
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(len));
  return text;
}

void OnFileList(HWND dialog, FileDialogState& st, WORD code) {
  HWND list = GetDlgItem(dialog, lst1);
  int sel = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  if (sel < 0) return;
  if (code != LBN_SELCHANGE && code != LBN_DBLCLK) return;
  // A click names the file in the name field; a double click opens it.
  SetDlgItemText(dialog, edt1, ItemText(list, sel).c_str());
  if (code == LBN_DBLCLK) OnOk(dialog, st);
}

void OnFolderList(HWND dialog, FileDialogState& st, WORD code) {
  if (code != LBN_DBLCLK) return;
  auto row = SendDlgItemMessage(
      dialog, lst2, LB_GETITEMDATA,
      static_cast<WPARAM>(SendDlgItemMessage(dialog, lst2, LB_GETCURSEL, 0, 0)), 0);
  if (row < 0 || static_cast<std::size_t>(row) >= st.rows.size()) return;
  std::string path = st.rows[static_cast<std::size_t>(row)].path;
  EnterDirectory(dialog, st, path, true);
}

void OnTypeBox(HWND dialog, FileDialogState& st, WORD code) {
  if (code != CBN_SELCHANGE) return;
  int sel = static_cast<int>(SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0));
  if (sel < 0 || static_cast<std::size_t>(sel) >= st.filters.size()) return;
  st.filter = sel;
  const std::string& pattern = st.filters[static_cast<std::size_t>(sel)].pattern;
  // The name field follows the type unless it holds a name the user typed.
  char typed[512] = "";
  GetDlgItemText(dialog, edt1, typed, sizeof typed);
  if (!typed[0] || HasWildcard(typed)) SetNameField(dialog, pattern);
  ApplyPattern(dialog, st, pattern);
}

void OnDriveBox(HWND dialog, FileDialogState& st, WORD code) {
  if (code != CBN_SELCHANGE) return;
  HWND box = GetDlgItem(dialog, cmb2);
  auto sel = SendMessage(box, CB_GETCURSEL, 0, 0);
  auto place = SendMessage(box, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0);
  if (sel < 0 || place < 0 || static_cast<std::size_t>(place) >= st.places.size()) return;
  // A place that cannot be read leaves the box showing where the dialog still is.
  if (!EnterDirectory(dialog, st, st.places[static_cast<std::size_t>(place)].path, true))
    EnterDirectory(dialog, st, st.dir, false);
}

BOOL OnCommand(HWND dialog, FileDialogState& st, WPARAM id, LPARAM lParam) {
  WORD code = HIWORD(static_cast<std::uintptr_t>(lParam));
  switch (id) {
    case IDOK:
      OnOk(dialog, st);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    case lst1:
      OnFileList(dialog, st, code);
      return TRUE;
    case lst2:
      OnFolderList(dialog, st, code);
      return TRUE;
    case cmb1:
      OnTypeBox(dialog, st, code);
      return TRUE;
    case cmb2:
      OnDriveBox(dialog, st, code);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void BindNextDialog(FileDialogState* state) {
  g_next = state;
}

void ForgetDialog(HWND dialog) {
  Live().erase(dialog);
}

void SetNameField(HWND dialog, const std::string& text) {
  SetDlgItemText(dialog, edt1, text.c_str());
  SendDlgItemMessage(dialog, edt1, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

BOOL FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  FileDialogState* st = StateOf(dialog);
  if (!st) return FALSE;
  if (message == WM_NCDESTROY) {
    Live().erase(dialog);
    return FALSE;
  }
  OPENFILENAME* ofn = st->ofn;
  LPOFNHOOKPROC hook = (ofn->Flags & OFN_ENABLEHOOK) ? ofn->lpfnHook : nullptr;
  if (message == WM_INITDIALOG) {
    InitialiseDialog(dialog, *st);
    st->hookReady = true;
    // The hook sees the record itself; its answer says whether the focus is to be set.
    if (hook)
      return static_cast<BOOL>(hook(dialog, message, wParam, reinterpret_cast<LPARAM>(ofn)));
    return TRUE;
  }
  if (hook && st->hookReady) {
    if (UINT answer = hook(dialog, message, wParam, lParam)) return static_cast<BOOL>(answer);
    if (!IsWindow(dialog)) return TRUE;
  }
  switch (message) {
    case WM_COMMAND:
      return OnCommand(dialog, *st, wParam, lParam);
    case WM_MEASUREITEM:
      MeasureItem(dialog, *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_DRAWITEM:
      DrawItem(dialog, *st, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    default:
      return FALSE;
  }
}

int Ask(HWND dialog, const std::string& text, UINT type) {
  char caption[128] = "";
  GetWindowText(dialog, caption, sizeof caption);
  return MessageBox(dialog, text.c_str(), caption, type);
}

}  // namespace w16::commdlg
