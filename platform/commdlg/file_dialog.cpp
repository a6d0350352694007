// GetOpenFileName, GetSaveFileName and CommDlgExtendedError: the record's checks, the
// template, the modal run, and the current directory after a choice.
#include <unistd.h>

#include <cstring>

#include "platform/commdlg/commdlg.h"
#include "platform/commdlg/file_dialog_state.h"
#include "platform/commdlg/paths.h"
#include "platform/commdlg/standard_template.h"
#include "platform/user/dialogs/dialog_internal.h"

namespace w16 {
namespace {

DWORD g_last_error = 0;

// The record's own checks, before any window is made.
DWORD CheckRecord(const OPENFILENAME* ofn) {
  if (ofn == nullptr || ofn->lStructSize != sizeof(OPENFILENAME)) return CDERR_STRUCTSIZE;
  if (ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) return CDERR_INITIALIZATION;
  if ((ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook == nullptr) return CDERR_NOHOOK;
  if ((ofn->Flags & OFN_ENABLETEMPLATE) && ofn->lpTemplateName == nullptr) return CDERR_NOTEMPLATE;
  return 0;
}

BOOL RunFileDialog(OPENFILENAME* ofn, bool save) {
  g_last_error = CheckRecord(ofn);
  if (g_last_error != 0) return FALSE;
  DialogTemplate standard;
  const DialogTemplate* tmpl = nullptr;
  if (ofn->Flags & OFN_ENABLETEMPLATE) {
    tmpl = FindDialogTemplate(ofn->lpTemplateName);
    if (!tmpl) {
      g_last_error = CDERR_FINDRESFAILURE;
      return FALSE;
    }
  } else {
    standard = commdlg::StandardTemplate(save);
    tmpl = &standard;
  }
  detail::DialogLayout layout;
  if (!detail::LayoutFromTemplate(*tmpl, ofn->hwndOwner, &layout)) {
    g_last_error = CDERR_LOADRESFAILURE;
    return FALSE;
  }
  commdlg::FileDialogState st;
  st.ofn = ofn;
  st.save = save;
  commdlg::BindNextDialog(&st);
  HWND dialog =
      detail::CreateDialogFromLayout(layout, ofn->hInstance, ofn->hwndOwner,
                                     commdlg::FileDialogProc, reinterpret_cast<LPARAM>(ofn), true);
  commdlg::BindNextDialog(nullptr);
  if (!dialog) {
    g_last_error = CDERR_DIALOGFAILURE;
    return FALSE;
  }
  detail::RunModal(dialog, ofn->hwndOwner);
  commdlg::ForgetDialog(dialog);  // the record lives on this call's stack
  g_last_error = st.error;
  if (!st.chosen) return FALSE;
  // As on the original system, the chosen file's directory becomes the current one.
  if (!(ofn->Flags & OFN_NOCHANGEDIR)) {
    std::string dir = commdlg::DirectoryOf(std::string(ofn->lpstrFile));
    if (chdir(dir.c_str()) != 0) {
      // The file was chosen all the same; the current directory stays.
    }
  }
  return TRUE;
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) {
  return RunFileDialog(ofn, false);
}
BOOL GetSaveFileName(OPENFILENAME* ofn) {
  return RunFileDialog(ofn, true);
}
DWORD CommDlgExtendedError() {
  return g_last_error;
}

}  // namespace w16
