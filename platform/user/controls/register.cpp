// Registers the standard control classes as system classes: "button", "static", "edit",
// "listbox", "combobox" and "scrollbar".
#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls/listbox_internal.h"
#include "platform/user/controls/scroll_geometry.h"

namespace w16 {
namespace detail {

WORD RegisterClassInternal(const WNDCLASS* wc, bool system);
WindowProc ButtonWindowProc();
WindowProc StaticWindowProc();
WindowProc EditWindowProc();
LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

void RegisterOne(const char* name, WindowProc proc, UINT style, LPCSTR cursor) {
  WNDCLASS wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = kControlExtraBytes;
  wc.hCursor = LoadCursor(0, cursor);
  wc.lpszClassName = name;
  // No class brush: every control erases with the brush its parent gives in WM_CTLCOLOR.
  RegisterClassInternal(&wc, true);
}

}  // namespace
}  // namespace detail

void RegisterControlClasses() {
  using namespace detail;
  // Buttons and list boxes take double clicks: radio buttons report BN_DOUBLECLICKED,
  // list boxes LBN_DBLCLK.
  RegisterOne("button", ButtonWindowProc(), CS_DBLCLKS, IDC_ARROW);
  RegisterOne("static", StaticWindowProc(), 0, IDC_ARROW);
  RegisterOne("edit", EditWindowProc(), CS_DBLCLKS, IDC_IBEAM);
  RegisterOne("listbox", ListBoxProc, CS_DBLCLKS, IDC_ARROW);
  RegisterOne("combobox", ComboBoxProc, CS_DBLCLKS, IDC_ARROW);
  RegisterOne("scrollbar", ScrollBarProc, CS_DBLCLKS, IDC_ARROW);
}

}  // namespace w16
