// GetOpenFileName, GetSaveFileName and CommDlgExtendedError: checks of the record and the
// error of the last call.
#include "platform/commdlg/commdlg.h"

namespace w16 {
namespace {

DWORD g_last_error = 0;

// The record's own checks, before any window is made.
DWORD check_record(const OPENFILENAME* ofn) {
  if (ofn == nullptr || ofn->lStructSize != sizeof(OPENFILENAME)) return CDERR_STRUCTSIZE;
  if (ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) return CDERR_INITIALIZATION;
  if ((ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook == nullptr) return CDERR_NOHOOK;
  if ((ofn->Flags & OFN_ENABLETEMPLATE) && ofn->lpTemplateName == nullptr) return CDERR_NOTEMPLATE;
  return 0;
}

BOOL run_file_dialog(OPENFILENAME* ofn) {
  g_last_error = check_record(ofn);
  if (g_last_error != 0) return FALSE;
  // The dialog itself is not built yet.
  g_last_error = CDERR_DIALOGFAILURE;
  return FALSE;
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) {
  return run_file_dialog(ofn);
}
BOOL GetSaveFileName(OPENFILENAME* ofn) {
  return run_file_dialog(ofn);
}
DWORD CommDlgExtendedError() {
  return g_last_error;
}

}  // namespace w16
