// SELECT: the Generate dialog. A sunken frame headed "Function z = f( x, y )" holds the
// five functions as automatic radio buttons, 201 at the top and 205 at the bottom, listed
// here in the order 201, 205, 204, 203, 202, which is the order the arrow keys take;
// OK (disabled at first) and Cancel lie below the hint line.
#include "resources/program_dialog.h"
#include "resources/program_resources.h"

using namespace w16;

const DialogTemplate& SelectTemplate() {
  // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT
  static const DialogTemplate dialog = ProgramDialog(
      "SELECT", "Generate 3D Surface", 108, 49, 196, 138, 0x80C800C0,
      {
          {"TrStatic", -1, 0x50820000, 7, 5, 182, 97, ""},  // the frame around the functions
          {"button", 1, 0x58030001, 86, 122, 45, 11, "&OK"},
          {"button", 2, 0x50030000, 144, 122, 45, 11, "&Cancel"},
          {"button", 201, 0x50030009, 12, 23, 171, 12,
           "z = sin( x * x + y * y ) / ( x * x + y * y )"},
          {"button", 205, 0x50000009, 12, 84, 171, 12,
           "z = ( x % c ) * ( y % c ) * ( ( d - x ) % c ) * ( ( d - y ) % c )"},
          {"button", 204, 0x50000009, 12, 68, 171, 12,
           "z = sin( c * atan( y / x ) ) * sqrt( x * x + y * y )"},
          {"button", 203, 0x50000009, 12, 53, 171, 12, "z = sin( x + y )"},
          {"button", 202, 0x50000009, 12, 38, 171, 12, "z = sin( x ) * sin( y )"},
          {"TrStatic", -1, 0x50820101, 12, 10, 171, 10, "Function z = f( x, y )"},
          {"TrStatic", -1, 0x50820001, 7, 106, 182, 10,
           "After choosing OK button, wait for a moment. "},
      });
  return dialog;
}
