// The system colours, starting from the classic Windows 3.1 default scheme as a 16-colour
// VGA display showed it (navy captions and selection, grey buttons); the application
// workspace takes the published "Windows Default" value.

#include <array>

#include "platform/gdi/gdi.h"

namespace w16 {
namespace {

constexpr int kColorCount = COLOR_BTNHIGHLIGHT + 1;

std::array<COLORREF, kColorCount> default_colors() {
  std::array<COLORREF, kColorCount> c{};
  const COLORREF white = RGB(255, 255, 255);
  const COLORREF black = RGB(0, 0, 0);
  const COLORREF light_grey = RGB(192, 192, 192);
  const COLORREF grey = RGB(128, 128, 128);
  const COLORREF navy = RGB(0, 0, 128);
  c[COLOR_SCROLLBAR] = light_grey;
  c[COLOR_BACKGROUND] = light_grey;
  c[COLOR_ACTIVECAPTION] = navy;
  c[COLOR_INACTIVECAPTION] = white;
  c[COLOR_MENU] = white;
  c[COLOR_WINDOW] = white;
  c[COLOR_WINDOWFRAME] = black;
  c[COLOR_MENUTEXT] = black;
  c[COLOR_WINDOWTEXT] = black;
  c[COLOR_CAPTIONTEXT] = white;
  c[COLOR_ACTIVEBORDER] = light_grey;
  c[COLOR_INACTIVEBORDER] = light_grey;
  c[COLOR_APPWORKSPACE] = RGB(255, 251, 240);
  c[COLOR_HIGHLIGHT] = navy;
  c[COLOR_HIGHLIGHTTEXT] = white;
  c[COLOR_BTNFACE] = light_grey;
  c[COLOR_BTNSHADOW] = grey;
  c[COLOR_GRAYTEXT] = grey;
  c[COLOR_BTNTEXT] = black;
  c[COLOR_INACTIVECAPTIONTEXT] = black;
  c[COLOR_BTNHIGHLIGHT] = white;
  return c;
}

std::array<COLORREF, kColorCount>& colors() {
  static std::array<COLORREF, kColorCount> c = default_colors();
  return c;
}

}  // namespace

COLORREF GetSysColor(int index) {
  if (index < 0 || index >= kColorCount) return 0;
  return colors()[static_cast<std::size_t>(index)];
}

void SetSysColor(int index, COLORREF color) {
  if (index < 0 || index >= kColorCount) return;
  colors()[static_cast<std::size_t>(index)] = color & 0x00FFFFFF;
}

}  // namespace w16
