// Stock objects, pens, brushes and fonts, and how they are selected and deleted.
//
// DeleteObject refuses (returns FALSE) while the object is selected into any DC, as the
// Win32 documentation states; the DC would otherwise draw with a dead handle. Select the
// previous object back first, as well-behaved programs do.

#include "platform/gdi/objects.h"

#include <array>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/handle_table.h"

namespace w16 {
namespace {

constexpr int kStockCount = SYSTEM_FIXED_FONT + 1;

LOGFONT stock_font(int height, int weight, const char* face) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// The stock fonts map to the Liberation faces: the system font is the bold sans with a
// 12-pixel em (cell 14, like the classic bold system font) drawn heavy, with vertical
// strokes two pixels wide (average width 8), the
// variable font is the 8-point dialog font (6 by 13), and the fixed fonts are the
// monospaced face (8 wide).
std::array<HGDIOBJ, kStockCount> make_stock_objects() {
  std::array<HGDIOBJ, kStockCount> h{};
  auto brush = [](bool hollow, COLORREF c) {
    return detail::allocate_handle(detail::Brush{hollow, c});
  };
  auto pen = [](int style, COLORREF c) {
    return detail::allocate_handle(detail::Pen{style, 1, c});
  };
  auto font = [](const LOGFONT& lf) {
    detail::Font f;
    f.logfont = lf;
    return detail::allocate_handle(f);
  };
  h[WHITE_BRUSH] = brush(false, RGB(255, 255, 255));
  h[LTGRAY_BRUSH] = brush(false, RGB(192, 192, 192));
  h[GRAY_BRUSH] = brush(false, RGB(128, 128, 128));
  h[DKGRAY_BRUSH] = brush(false, RGB(64, 64, 64));
  h[BLACK_BRUSH] = brush(false, RGB(0, 0, 0));
  h[NULL_BRUSH] = brush(true, 0);
  h[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
  h[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
  h[NULL_PEN] = pen(PS_NULL, 0);
  const HGDIOBJ fixed = font(stock_font(-13, FW_NORMAL, "Courier"));
  h[OEM_FIXED_FONT] = fixed;
  h[ANSI_FIXED_FONT] = fixed;
  h[SYSTEM_FIXED_FONT] = fixed;
  h[ANSI_VAR_FONT] = font(stock_font(-11, FW_NORMAL, "MS Sans Serif"));
  const HGDIOBJ system = font(stock_font(-12, FW_BOLD, "System"));
  h[SYSTEM_FONT] = system;
  h[DEVICE_DEFAULT_FONT] = system;
  for (HGDIOBJ obj : h) detail::mark_stock(obj);
  return h;
}

const std::array<HGDIOBJ, kStockCount>& stock_objects() {
  static const std::array<HGDIOBJ, kStockCount> objects = make_stock_objects();
  return objects;
}

// Moves a DC's selection of one kind from `*slot` to `object`; returns the old one.
HGDIOBJ swap_selection(HGDIOBJ* slot, HGDIOBJ object) {
  const HGDIOBJ previous = *slot;
  detail::add_selection(object, +1);
  detail::add_selection(previous, -1);
  *slot = object;
  return previous;
}

}  // namespace

namespace detail {

HGDIOBJ stock_object(int index) {
  if (index < 0 || index >= kStockCount) return 0;
  return stock_objects()[static_cast<std::size_t>(index)];
}

const Pen& selected_pen(const DeviceContext& dc) {
  if (const Pen* p = lookup<Pen>(dc.pen)) return *p;
  return *lookup<Pen>(stock_object(BLACK_PEN));
}

const Brush& selected_brush(const DeviceContext& dc) {
  if (const Brush* b = lookup<Brush>(dc.brush)) return *b;
  return *lookup<Brush>(stock_object(WHITE_BRUSH));
}

Font& selected_font(const DeviceContext& dc) {
  if (Font* f = lookup<Font>(dc.font)) return *f;
  return *lookup<Font>(stock_object(SYSTEM_FONT));
}

}  // namespace detail

HGDIOBJ GetStockObject(int object) {
  return detail::stock_object(object);
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return 0;
  stock_objects();  // stock objects take the first slots
  return detail::allocate_handle(detail::Pen{style, width < 1 ? 1 : width, color});
}

HBRUSH CreateSolidBrush(COLORREF color) {
  stock_objects();
  return detail::allocate_handle(detail::Brush{false, color});
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) return 0;
  stock_objects();
  detail::Font f;
  f.logfont = *font;
  f.logfont.lfFaceName[LF_FACESIZE - 1] = '\0';
  return detail::allocate_handle(f);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  detail::DeviceContext* d = detail::lookup<detail::DeviceContext>(dc);
  if (!d) return 0;
  if (detail::lookup<detail::Pen>(object)) return swap_selection(&d->pen, object);
  if (detail::lookup<detail::Brush>(object)) return swap_selection(&d->brush, object);
  if (detail::lookup<detail::Font>(object)) return swap_selection(&d->font, object);
  return 0;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (detail::is_stock(object)) return TRUE;
  if (!detail::lookup<detail::Pen>(object) && !detail::lookup<detail::Brush>(object) &&
      !detail::lookup<detail::Font>(object))
    return FALSE;
  if (detail::selection_count(object) > 0) return FALSE;
  detail::release_handle(object);
  return TRUE;
}

}  // namespace w16
