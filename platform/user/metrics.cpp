// System metrics: the screen's size as the host reports it, and the fixed sizes of the
// layer's frames, captions, scroll bars, icons and menu bar.
#include "platform/user/user.h"
#include "platform/user/user_state.h"

namespace w16 {

using namespace detail;

int GetSystemMetrics(int index) {
  int sw = 1280, sh = 1024;
  const host::Host* h = H();
  if (h && h->screen_size) {
    int w = 0, hh = 0;
    h->screen_size(&w, &hh);
    if (w > 0 && hh > 0) {
      sw = w;
      sh = hh;
    }
  }
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
      return sw;
    case SM_CYSCREEN:
      return sh;
    case SM_CYFULLSCREEN:
      return sh - 20;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
      return 17;
    case SM_CYCAPTION:
      return 20;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CYMENU:
      return 18;  // one menu-bar line of the 8-point system font
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    default:
      return 0;
  }
}

}  // namespace w16
