// What the GDI handle table holds: pens, brushes, fonts and device contexts.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/types.h"

namespace w16::detail {

struct FontInstance;  // fonts.h: a face at one pixel size with its glyph cache

struct Pen {
  int style = PS_SOLID;
  int width = 1;  // 0 is drawn as 1
  COLORREF color = 0;
};

struct Brush {
  bool hollow = false;  // NULL_BRUSH: paints nothing
  COLORREF color = 0;
};

struct Font {
  LOGFONT logfont;
  FontInstance* instance = nullptr;  // resolved on first use, shared by equal fonts
  int epoch = -1;                    // the font cache generation `instance` belongs to
};

struct DeviceContext {
  gdi::Framebuffer target;
  POINT origin;  // framebuffer position of logical (0, 0)
  RECT clip;     // framebuffer pixels, always inside the framebuffer
  RECT dirty;    // framebuffer pixels painted so far
  HPEN pen = 0;
  HBRUSH brush = 0;
  HFONT font = 0;
  COLORREF text_color = 0;
  COLORREF bk_color = 0;
  int bk_mode = OPAQUE;
  UINT text_align = TA_LEFT | TA_TOP;
  POINT position;
  int stretch_mode = BLACKONWHITE;
};

// COLORREF is 0x00BBGGRR; framebuffer pixels are 0x00RRGGBB. The high byte of a COLORREF
// (palette-relative forms) is ignored.
inline std::uint32_t to_pixel(COLORREF c) {
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
inline COLORREF from_pixel(std::uint32_t p) {
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

}  // namespace w16::detail
