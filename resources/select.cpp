// SELECT: the Generate dialog. A sunken frame headed "Function z = f( x, y )" holds the
// five functions as automatic radio buttons, 201 at the top and 205 at the bottom, listed
// here in the order 201, 205, 204, 203, 202, which is the order the arrow keys take;
// OK (disabled at first) and Cancel lie below the hint line. A function's button id is
// its number.
#include "dialogs/select_dialog.h"
#include "resources/program_dialog.h"
#include "resources/program_resources.h"

using namespace w16;

const DialogTemplate& SelectTemplate() {
  constexpr DWORD kButton = kChild | WS_GROUP | WS_TABSTOP;
  constexpr DWORD kFunction = kChild | BS_AUTORADIOBUTTON;  // after the first of the group
  static const DialogTemplate dialog = ProgramDialog(
      "SELECT", "Generate 3D Surface", 108, 49, 196, 138, kModalDialog | WS_SYSMENU,
      {
          {"TrStatic", -1, kSunkenFrame, 7, 5, 182, 97, ""},  // the frame around the functions
          {"button", IDOK, kButton | WS_DISABLED | BS_DEFPUSHBUTTON, 86, 122, 45, 11, "&OK"},
          {"button", IDCANCEL, kButton | BS_PUSHBUTTON, 144, 122, 45, 11, "&Cancel"},
          {"button", kFirstFunction, kButton | BS_AUTORADIOBUTTON, 12, 23, 171, 12,
           "z = sin( x * x + y * y ) / ( x * x + y * y )"},
          {"button", kLastFunction, kFunction, 12, 84, 171, 12,
           "z = ( x % c ) * ( y % c ) * ( ( d - x ) % c ) * ( ( d - y ) % c )"},
          {"button", kFirstFunction + 3, kFunction, 12, 68, 171, 12,
           "z = sin( c * atan( y / x ) ) * sqrt( x * x + y * y )"},
          {"button", kFirstFunction + 2, kFunction, 12, 53, 171, 12, "z = sin( x + y )"},
          {"button", kFirstFunction + 1, kFunction, 12, 38, 171, 12, "z = sin( x ) * sin( y )"},
          {"TrStatic", -1, kSunkenFrame | TRS_RAISED | SS_CENTER, 12, 10, 171, 10,
           "Function z = f( x, y )"},
          {"TrStatic", -1, kSunkenFrame | SS_CENTER, 7, 106, 182, 10,
           "After choosing OK button, wait for a moment. "},
      });
  return dialog;
}
