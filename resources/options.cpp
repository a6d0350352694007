// OPTIONS: the settings dialog. Three sunken groups ("Scene", "Input Surface", "Output
// Picture") with the edit fields, their labels and units, and OK and Cancel below. The
// template order is the tab order: OK (disabled at first), eye distance, picture distance,
// multiplication, bias, cols, rows, pixel size, Cancel; the check box has no tab stop.
#include "dialogs/options_dialog.h"
#include "resources/program_dialog.h"
#include "resources/program_resources.h"

using namespace w16;

const DialogTemplate& OptionsTemplate() {
  constexpr DWORD kHeading = kSunkenFrame | TRS_RAISED | SS_CENTER;
  constexpr DWORD kField = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_AUTOVSCROLL;
  constexpr DWORD kLabel = kChild | WS_GROUP | SS_LEFT;
  constexpr DWORD kRightLabel = kChild | WS_GROUP | SS_RIGHT;
  static const DialogTemplate dialog = ProgramDialog(
      "OPTIONS", "Sterex Options", 58, 35, 172, 156, kModalDialog | WS_SYSMENU,
      {
          {"TrStatic", -1, kSunkenFrame, 3, 95, 166, 44, ""},  // frame of "Output Picture"
          {"TrStatic", -1, kSunkenFrame, 3, 3, 166, 44, ""},   // frame of "Scene"
          {"TrStatic", -1, kSunkenFrame, 3, 49, 166, 44, ""},  // frame of "Input Surface"
          {"TrStatic", -1, kHeading, 3, 95, 166, 10, "Output Picture"},
          {"TrStatic", -1, kHeading, 3, 3, 166, 10, "Scene"},
          {"TrStatic", -1, kHeading, 3, 49, 166, 10, "Input Surface"},
          {"button", IDOK, kChild | WS_DISABLED | WS_TABSTOP | BS_DEFPUSHBUTTON, 68, 142, 45, 11,
           "&OK"},
          {"edit", kEyeDistanceField, kField, 105, 16, 42, 12, ""},
          {"edit", kPictureDistanceField, kField, 105, 31, 42, 12, ""},
          {"edit", kMultiplicationField, kField, 32, 77, 42, 12, ""},
          {"edit", kBiasField, kField, 105, 77, 42, 12, ""},
          {"edit", kColsField, kField, 32, 108, 27, 12, ""},
          {"edit", kRowsField, kField, 32, 123, 27, 12, ""},
          {"edit", kPixelSizeField, kField, 105, 123, 42, 12, ""},
          {"button", IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, 120, 142, 45, 11, "&Cancel"},
          {"button", kAverageCheckBox, kChild | BS_AUTOCHECKBOX, 141, 63, 8, 8, ""},
          {"TrStatic", -1, kRightLabel, 47, 63, 91, 10, "Use avg. value as a bias:"},
          {"TrStatic", -1, kLabel, 10, 18, 79, 8, "Left-Right Eye Distance:"},
          {"TrStatic", -1, kLabel, 10, 33, 80, 8, "Picture-Eye Distance:"},
          {"TrStatic", -1, kLabel, 10, 125, 21, 8, "Rows:"},
          {"TrStatic", -1, kRightLabel, 89, 110, 58, 8, "Pixel Granularity:"},
          {"TrStatic", -1, kLabel, 10, 110, 21, 8, "Cols:"},
          {"TrStatic", -1, kLabel, 10, 79, 21, 8, "Mult.:"},
          {"TrStatic", -1, kLabel, 83, 79, 21, 8, "Bias:"},
          {"TrStatic", -1, kLabel, 151, 125, 12, 8, "mm"},
          {"TrStatic", -1, kLabel, 151, 18, 12, 8, "mm"},
          {"TrStatic", -1, kLabel, 151, 33, 12, 8, "mm"},
          {"TrStatic", -1, kLabel, 63, 110, 20, 8, "pixels"},
          {"TrStatic", -1, kLabel, 63, 125, 20, 8, "pixels"},
          {"TrStatic", -1, kLabel, 151, 79, 12, 8, "mm"},
      });
  return dialog;
}
