// OPTIONS: the settings dialog. Three sunken groups ("Scene", "Input Surface", "Output
// Picture") with the edit fields, their labels and units, and OK and Cancel below. The
// template order is the tab order: OK (disabled at first), 104, 105, 106, 107, 109, 111,
// 110, Cancel; the check box 112 has no tab stop.
#include "resources/program_dialog.h"
#include "resources/program_resources.h"

using namespace w16;

const DialogTemplate& OptionsTemplate() {
  // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT
  static const DialogTemplate dialog = ProgramDialog(
      "OPTIONS", "Sterex Options", 58, 35, 172, 156, 0x80C800C0,
      {
          {"TrStatic", -1, 0x50820000, 3, 95, 166, 44, ""},  // frame of "Output Picture"
          {"TrStatic", -1, 0x50820000, 3, 3, 166, 44, ""},   // frame of "Scene"
          {"TrStatic", -1, 0x50820000, 3, 49, 166, 44, ""},  // frame of "Input Surface"
          {"TrStatic", -1, 0x50820101, 3, 95, 166, 10, "Output Picture"},
          {"TrStatic", -1, 0x50820101, 3, 3, 166, 10, "Scene"},
          {"TrStatic", -1, 0x50820101, 3, 49, 166, 10, "Input Surface"},
          {"button", 1, 0x58010001, 68, 142, 45, 11, "&OK"},
          {"edit", 104, 0x508100C0, 105, 16, 42, 12, ""},
          {"edit", 105, 0x508100C0, 105, 31, 42, 12, ""},
          {"edit", 106, 0x508100C0, 32, 77, 42, 12, ""},
          {"edit", 107, 0x508100C0, 105, 77, 42, 12, ""},
          {"edit", 109, 0x508100C0, 32, 108, 27, 12, ""},
          {"edit", 111, 0x508100C0, 32, 123, 27, 12, ""},
          {"edit", 110, 0x508100C0, 105, 123, 42, 12, ""},
          {"button", 2, 0x50010000, 120, 142, 45, 11, "&Cancel"},
          {"button", 112, 0x50000003, 141, 63, 8, 8, ""},
          {"TrStatic", -1, 0x50020002, 47, 63, 91, 10, "Use avg. value as a bias:"},
          {"TrStatic", -1, 0x50020000, 10, 18, 79, 8, "Left-Right Eye Distance:"},
          {"TrStatic", -1, 0x50020000, 10, 33, 80, 8, "Picture-Eye Distance:"},
          {"TrStatic", -1, 0x50020000, 10, 125, 21, 8, "Rows:"},
          {"TrStatic", -1, 0x50020002, 89, 110, 58, 8, "Pixel Granularity:"},
          {"TrStatic", -1, 0x50020000, 10, 110, 21, 8, "Cols:"},
          {"TrStatic", -1, 0x50020000, 10, 79, 21, 8, "Mult.:"},
          {"TrStatic", -1, 0x50020000, 83, 79, 21, 8, "Bias:"},
          {"TrStatic", -1, 0x50020000, 151, 125, 12, 8, "mm"},
          {"TrStatic", -1, 0x50020000, 151, 18, 12, 8, "mm"},
          {"TrStatic", -1, 0x50020000, 151, 33, 12, 8, "mm"},
          {"TrStatic", -1, 0x50020000, 63, 110, 20, 8, "pixels"},
          {"TrStatic", -1, 0x50020000, 63, 125, 20, 8, "pixels"},
          {"TrStatic", -1, 0x50020000, 151, 79, 12, 8, "mm"},
      });
  return dialog;
}
