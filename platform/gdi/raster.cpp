// Fills and pixels: FillRect, Rectangle, SetPixel, GetPixel.

#include "platform/gdi/raster.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"

namespace w16 {
namespace detail {

void fill_device_rect(DeviceContext& dc, const RECT& r, std::uint32_t pixel) {
  const int width = r.right - r.left;
  for (int y = r.top; y < r.bottom; ++y) std::fill_n(row_at(dc, r.left, y), width, pixel);
  mark_dirty(dc, r);
}

}  // namespace detail

namespace {

constexpr int kSysColorBrushLimit = COLOR_BTNHIGHLIGHT + 1;

// A brush handle, or a system colour index plus one; false when nothing is to be painted.
bool brush_pixel(HBRUSH brush, std::uint32_t* pixel, bool* valid) {
  *valid = true;
  if (brush >= 1 && brush <= kSysColorBrushLimit) {
    *pixel = detail::to_pixel(GetSysColor(brush - 1));
    return true;
  }
  const detail::Brush* b = detail::lookup<detail::Brush>(brush);
  if (!b) {
    *valid = false;
    return false;
  }
  if (b->hollow) return false;
  *pixel = detail::to_pixel(b->color);
  return true;
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  detail::DeviceContext* d = detail::dc_of(dc);
  if (!d || !rect) return 0;
  std::uint32_t pixel = 0;
  bool valid = false;
  if (!brush_pixel(brush, &pixel, &valid)) return valid ? 1 : 0;
  detail::fill_clipped(*d, detail::to_device(*d, rect->left, rect->top, rect->right, rect->bottom),
                       d->clip, pixel);
  return 1;
}

// The figure covers [left, right) x [top, bottom): the pen's outline is the outermost
// band of that area (as wide as the pen), the brush fills the rest. Without a pen the
// figure is one pixel smaller in each direction and all brush, as documented.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  detail::DeviceContext* d = detail::dc_of(dc);
  if (!d) return FALSE;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const detail::Pen& pen = detail::selected_pen(*d);
  const detail::Brush& brush = detail::selected_brush(*d);
  const std::int64_t l = left, t = top, r = right, b = bottom;

  if (pen.style == PS_NULL) {
    if (!brush.hollow)
      detail::fill_clipped(*d, detail::to_device(*d, l, t, r - 1, b - 1), d->clip,
                           detail::to_pixel(brush.color));
    return TRUE;
  }
  if (r - l < 1 || b - t < 1) return TRUE;

  const std::int64_t w = std::min<std::int64_t>({pen.width, (r - l + 1) / 2, (b - t + 1) / 2});
  if (!brush.hollow)
    detail::fill_clipped(*d, detail::to_device(*d, l + w, t + w, r - w, b - w), d->clip,
                         detail::to_pixel(brush.color));
  if (pen.width == 1) {
    // One-pixel outlines go through the line code, so styled pens keep their pattern.
    const POINT corners[] = {
        {left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    if (r - l == 1 || b - t == 1) {
      // A one-pixel-thin figure: a single line covering it, end point included.
      detail::fill_clipped(*d, detail::to_device(*d, l, t, r, b), d->clip,
                           detail::to_pixel(pen.color));
      return TRUE;
    }
    for (int i = 0; i < 4; ++i) detail::draw_line(*d, pen, corners[i], corners[(i + 1) % 4]);
    return TRUE;
  }
  const std::uint32_t px = detail::to_pixel(pen.color);
  detail::fill_clipped(*d, detail::to_device(*d, l, t, r, t + w), d->clip, px);
  detail::fill_clipped(*d, detail::to_device(*d, l, b - w, r, b), d->clip, px);
  detail::fill_clipped(*d, detail::to_device(*d, l, t + w, l + w, b - w), d->clip, px);
  detail::fill_clipped(*d, detail::to_device(*d, r - w, t + w, r, b - w), d->clip, px);
  return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  detail::DeviceContext* d = detail::dc_of(dc);
  if (!d) return CLR_INVALID;
  const RECT r = detail::clip_wide(
      detail::to_device(*d, x, y, std::int64_t{x} + 1, std::int64_t{y} + 1), d->clip);
  if (detail::Empty(r)) return CLR_INVALID;
  *detail::row_at(*d, r.left, r.top) = detail::to_pixel(color);
  detail::mark_dirty(*d, r);
  return color & 0x00FFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  const detail::DeviceContext* d = detail::dc_of(dc);
  if (!d) return CLR_INVALID;
  const RECT r = detail::clip_wide(
      detail::to_device(*d, x, y, std::int64_t{x} + 1, std::int64_t{y} + 1), d->clip);
  if (detail::Empty(r)) return CLR_INVALID;
  return detail::from_pixel(*detail::row_at(*d, r.left, r.top));
}

}  // namespace w16
