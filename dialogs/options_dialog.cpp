/*
 * Runs the settings dialog from its messages: opening fills the fields, and later WM_COMMAND
 * notifications decide whether OK can be pressed. Field edits stay in the controls until OK saves
 * them, while the check box writes straight to the shared SceneSettings. OK and Cancel both end
 * with 0, so the result does not tell them apart.
 */
#include "dialogs/options_dialog.h"

#include "app/settings/scene_settings.h"
#include "app/settings/settings_dialog.h"
#include "dialogs/dialog_colour.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialogs.h"

using namespace w16;

namespace {

void EnableOk(HWND dialog, BOOL enable) {
  EnableWindow(GetDlgItem(dialog, IDOK), enable);
}

// Listed singly because the ids have a gap: 104 to 107 and 109 to 111 match, 108 does not.
bool IsSettingsField(WPARAM id) {
  switch (id) {
    case kEyeDistanceField:
    case kPictureDistanceField:
    case kMultiplicationField:
    case kBiasField:
    case kColsField:
    case kPixelSizeField:
    case kRowsField:
      return true;
  }
  return false;
}

}  // namespace

BOOL OPTIONS(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const WORD code = HIWORD(static_cast<std::uintptr_t>(lParam));
  switch (message) {
    case WM_CTLCOLOR:
      return static_cast<BOOL>(DialogCtlColorMessage(dialog, wParam, lParam));
    case WM_INITDIALOG:
      ShowSettingsInDialog(dialog);
      // Filling the fields reported EN_CHANGE and so enabled OK: it is disabled only now.
      EnableOk(dialog, FALSE);
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        SaveSettingsFromDialog(dialog);
        EndDialog(dialog, 0);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      if (IsSettingsField(wParam)) {
        // Other notifications from a field, such as a focus change, leave OK as it was.
        if (code == EN_CHANGE) EnableOk(dialog, TRUE);
        return FALSE;
      }
      if (wParam == kAverageCheckBox) {
        if (code == BN_CLICKED) EnableOk(dialog, TRUE);
        // The box takes effect at once, before and regardless of OK.
        SceneSettings.Average =
            static_cast<std::int16_t>(IsDlgButtonChecked(dialog, kAverageCheckBox));
        // Checked gives Average 1, so the comparison is false and Bias is greyed.
        EnableWindow(GetDlgItem(dialog, kBiasField), SceneSettings.Average == 0);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}
