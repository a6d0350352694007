// Text output and measurement: TextOut, ExtTextOut, GetTextExtent, GetTextMetrics.

#include "platform/gdi/text.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"

namespace w16 {
namespace detail {

// Measures and draws one run of text on a device context. ExtTextOut finds the DC, clip and
// selected font, measures the string with text_width, lets place_text turn the reference point
// into the cell's top left, and passes the run to draw_text_run for background, glyphs and rules.
// The extent functions use the same text_width, so measured and drawn widths agree when no dx is
// given. Positions and widths stay 64-bit until they are clipped or stored, so that large
// coordinates plus long runs do not wrap.
std::int64_t text_width(FontInstance& font, const unsigned char* text, int count, const int* dx) {
  std::int64_t width = 0;
  for (int i = 0; i < count; ++i) width += dx ? dx[i] : font.glyph(text[i]).advance;
  return width;
}

namespace {

void draw_glyph(DeviceContext& dc, const Glyph& g, std::int64_t x, std::int64_t y,
                std::uint32_t ink, const RECT& clip) {
  // Clipping comes first, so the loops below need no bounds tests. A glyph 8 wide at x = -3 with
  // the clip starting at 0 gives r.left = 0, and r.left - x = 3 skips the three hidden mask
  // columns.
  const RECT r = clip_wide(WideRect{x, y, x + g.width, y + g.rows}, clip);
  if (Empty(r)) return;
  for (int row = r.top; row < r.bottom; ++row) {
    // The mask holds one byte per pixel, row after row with no padding; any nonzero byte becomes
    // solid ink, without blending.
    const std::uint8_t* m =
        g.mask.data() + static_cast<std::size_t>(row - y) * g.width + (r.left - x);
    std::uint32_t* out = row_at(dc, r.left, row);
    for (int col = 0; col < r.right - r.left; ++col)
      if (m[col]) out[col] = ink;
  }
  mark_dirty(dc, r);
}

}  // namespace

bool draw_text_run(DeviceContext& dc, Font& font, std::int64_t left, std::int64_t top,
                   const TextRun& run, const RECT& clip) {
  FontInstance& f = font_instance(font);
  const std::int64_t width = text_width(f, run.text, run.count, run.dx);
  // The fill comes before the availability test, so an OPAQUE run erases its cell even when the
  // font cannot draw. It also covers the whole run before the first glyph, so a glyph that
  // overhangs its neighbour is not painted over.
  if (dc.bk_mode == OPAQUE)
    fill_clipped(dc, WideRect{left, top, left + width, top + f.height}, clip,
                 to_pixel(dc.bk_color));
  if (!f.available()) return false;
  const std::uint32_t ink = to_pixel(dc.text_color);
  // Glyph tops are counted upwards from the baseline: with top 10, ascent 12 and g.top 9 the mask
  // starts at row 13.
  const std::int64_t baseline = top + f.ascent;
  auto rule = [&](std::int64_t from, std::int64_t to, int row, int thickness) {
    fill_clipped(dc, WideRect{from, top + row, to, top + row + thickness}, clip, ink);
  };
  std::int64_t pen = left;
  for (int i = 0; i < run.count; ++i) {
    const Glyph& g = f.glyph(run.text[i]);
    // A dx entry replaces the glyph's own advance for the pen, but the mnemonic rule below still
    // spans the glyph's advance.
    const std::int64_t advance = run.dx ? run.dx[i] : g.advance;
    // A glyph without pixels draws nothing, yet the pen still moves past it.
    if (!g.mask.empty()) draw_glyph(dc, g, pen + g.left, baseline - g.top, ink, clip);
    if (run.mnemonic && run.mnemonic[i])
      rule(pen, pen + g.advance, f.underline_row, f.underline_thickness);
    pen += advance;
  }
  // These rules span the full measured width, so they also cover gaps made by dx.
  if (font.logfont.lfUnderline) rule(left, left + width, f.underline_row, f.underline_thickness);
  if (font.logfont.lfStrikeOut) rule(left, left + width, f.strikeout_row, f.underline_thickness);
  return true;
}

}  // namespace detail

namespace {

// Places the text cell from the reference point and the alignment; moves the current
// position past the text when the alignment says so.
void place_text(detail::DeviceContext& dc, const detail::FontInstance& f, int x, int y,
                std::int64_t width, std::int64_t* left, std::int64_t* top) {
  const UINT align = dc.text_align;
  std::int64_t rx = x, ry = y;
  // With TA_UPDATECP the caller's x and y are ignored and the DC's current position is the
  // reference point.
  if (align & TA_UPDATECP) rx = dc.position.x, ry = dc.position.y;
  // The horizontal choices share bits: TA_CENTER contains the bit of TA_RIGHT. Masking and
  // comparing the whole field keeps centred text from being taken for right-aligned; the vertical
  // switch works the same way.
  switch (align & TA_CENTER) {
    case TA_RIGHT:
      *left = rx - width;
      break;
    case TA_CENTER:
      *left = rx - width / 2;
      break;
    default:
      *left = rx;
      break;
  }
  switch (align & TA_BASELINE) {
    case TA_BOTTOM:
      *top = ry - f.height;
      break;
    case TA_BASELINE:
      *top = ry - f.ascent;
      break;
    default:
      *top = ry;
      break;
  }
  if (align & TA_UPDATECP) {
    // From x = 100 with width 40, left alignment moves the position to 140, right alignment to 60,
    // and centring leaves it at 100. The DC origin is added only to the output cell, so the stored
    // position stays free of it.
    const std::int64_t moved = (align & TA_CENTER) == TA_LEFT    ? rx + width
                               : (align & TA_CENTER) == TA_RIGHT ? rx - width
                                                                 : rx;
    dc.position.x = static_cast<int>(std::clamp<std::int64_t>(moved, INT32_MIN, INT32_MAX));
  }
  *left += dc.origin.x;
  *top += dc.origin.y;
}

}  // namespace

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int* dx) {
  detail::DeviceContext* d = detail::dc_of(dc);
  if (!d || (count > 0 && !text)) return FALSE;
  RECT clip = d->clip;
  if (rect) {
    const detail::WideRect r =
        detail::to_device(*d, rect->left, rect->top, rect->right, rect->bottom);
    // The rectangle is filled to the DC's clip whether or not there is text, so a call with count
    // 0 and ETO_OPAQUE serves as a plain rectangle fill.
    if (options & ETO_OPAQUE) detail::fill_clipped(*d, r, d->clip, detail::to_pixel(d->bk_color));
    if (options & ETO_CLIPPED) clip = detail::clip_wide(r, d->clip);
  }
  detail::Font& font = detail::selected_font(*d);
  detail::FontInstance& f = detail::font_instance(font);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  std::int64_t left = 0, top = 0;
  place_text(*d, f, x, y, detail::text_width(f, bytes, count, dx), &left, &top);
  if (count == 0) return TRUE;
  detail::TextRun run;
  run.text = bytes;
  run.count = count;
  run.dx = dx;
  return detail::draw_text_run(*d, font, left, top, run, clip) ? TRUE : FALSE;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
  // A negative count must stop here, since the cast to UINT would turn -1 into 4294967295.
  if (count < 0) return FALSE;
  return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE* size) {
  detail::DeviceContext* d = detail::dc_of(dc);
  if (!d || !size || count < 0 || (count > 0 && !text)) return FALSE;
  detail::FontInstance& f = detail::font_instance(detail::selected_font(*d));
  const std::int64_t w =
      detail::text_width(f, reinterpret_cast<const unsigned char*>(text), count, nullptr);
  // The width is capped to fit the int field. The height is the font's cell height, even for an
  // empty string.
  size->cx = static_cast<int>(std::min<std::int64_t>(w, INT32_MAX));
  size->cy = f.height;
  return TRUE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, int count) {
  SIZE size;
  if (!GetTextExtentPoint(dc, text, count, &size)) return 0;
  // The width goes in the low word and the height in the high word, each capped at 0xFFFF: 100 by
  // 16 gives 0x00100064.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(std::min(size.cx, 0xFFFF)),
                                     static_cast<WORD>(std::min(size.cy, 0xFFFF))));
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  detail::DeviceContext* d = detail::dc_of(dc);
  if (!d || !metrics) return FALSE;
  detail::Font& font = detail::selected_font(*d);
  detail::FontInstance& f = detail::font_instance(font);
  TEXTMETRIC tm;
  tm.tmHeight = f.height;
  tm.tmAscent = f.ascent;
  tm.tmDescent = f.descent;
  tm.tmInternalLeading = f.internal_leading;
  tm.tmExternalLeading = f.external_leading;
  tm.tmAveCharWidth = f.ave_char_width;
  tm.tmMaxCharWidth = f.max_char_width;
  tm.tmWeight = f.weight;
  tm.tmItalic = f.italic ? 1 : 0;
  // Underline and strikeout come from the logical font, because draw_text_run adds them as rules
  // on top of the glyphs.
  tm.tmUnderlined = font.logfont.lfUnderline ? 1 : 0;
  tm.tmStruckOut = font.logfont.lfStrikeOut ? 1 : 0;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x80;
  tm.tmBreakChar = 0x20;
  // The low bit set means a variable-pitch font, as on the original platform.
  tm.tmPitchAndFamily = f.fixed_pitch ? 0x30 : 0x21;
  tm.tmCharSet = 0;  // ANSI
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  *metrics = tm;
  // Metrics of a missing font are estimates: filled in, so layout still works, but the
  // caller is told the font is not there.
  return f.available() ? TRUE : FALSE;
}

}  // namespace w16
