// Device contexts over framebuffer pieces, and their drawing state.

#include "platform/gdi/gdi.h"
#include "platform/gdi/handle_table.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/rect_util.h"
#include "platform/gdi/surface_dc.h"

namespace w16 {
namespace {

// Null when the handle names no device context; the functions below turn that into their own
// failure value.
detail::DeviceContext* dc_of(HDC dc) {
  return detail::lookup<detail::DeviceContext>(dc);
}

// The pitch is compared directly with the width, so it counts pixels, not bytes.
bool usable(const gdi::Framebuffer& fb) {
  return fb.pixels != nullptr && fb.width > 0 && fb.height > 0 && fb.pitch >= fb.width;
}

}  // namespace

namespace gdi {

// `clip` is in framebuffer coordinates; `origin` is where the DC's own (0, 0) lies in them.
HDC CreateSurfaceDC(const Framebuffer& target, POINT origin, RECT clip) {
  detail::DeviceContext dc;
  dc.target = target;
  dc.origin = origin;
  // A framebuffer that cannot be drawn into (a window of no size) still gets a DC; it
  // just paints nothing.
  dc.clip =
      usable(target) ? detail::Intersect(clip, RECT{0, 0, target.width, target.height}) : RECT{};
  dc.pen = detail::stock_object(BLACK_PEN);
  dc.brush = detail::stock_object(WHITE_BRUSH);
  dc.font = detail::stock_object(SYSTEM_FONT);
  dc.text_color = RGB(0, 0, 0);
  dc.bk_color = RGB(255, 255, 255);
  const HDC handle = detail::allocate_handle(dc);
  // The selection counts rise only once the handle exists, so a failed allocation leaves none to
  // undo.
  if (handle) {
    detail::add_selection(dc.pen, +1);
    detail::add_selection(dc.brush, +1);
    detail::add_selection(dc.font, +1);
  }
  return handle;
}

void DestroySurfaceDC(HDC dc) {
  detail::DeviceContext* d = dc_of(dc);
  if (!d) return;
  // Lowers the counts of the objects selected now, which need not be the ones chosen at creation.
  // This comes before release_handle because `d` points into what the handle refers to.
  detail::add_selection(d->pen, -1);
  detail::add_selection(d->brush, -1);
  detail::add_selection(d->font, -1);
  detail::release_handle(dc);
}

void SetSurfaceDCClip(HDC dc, RECT clip) {
  // The clip can only shrink: columns 0 to 100 cut by 50 to 200 leave 50 to 100, and a later,
  // larger rectangle brings nothing back.
  if (detail::DeviceContext* d = dc_of(dc)) d->clip = detail::Intersect(d->clip, clip);
}

RECT SurfaceDCDirtyRect(HDC dc) {
  const detail::DeviceContext* d = dc_of(dc);
  return d ? d->dirty : RECT{};
}

}  // namespace gdi

COLORREF SetTextColor(HDC dc, COLORREF color) {
  detail::DeviceContext* d = dc_of(dc);
  if (!d) return CLR_INVALID;
  const COLORREF previous = d->text_color;
  d->text_color = color;
  return previous;
}

COLORREF GetTextColor(HDC dc) {
  const detail::DeviceContext* d = dc_of(dc);
  return d ? d->text_color : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  detail::DeviceContext* d = dc_of(dc);
  if (!d) return CLR_INVALID;
  const COLORREF previous = d->bk_color;
  d->bk_color = color;
  return previous;
}

COLORREF GetBkColor(HDC dc) {
  const detail::DeviceContext* d = dc_of(dc);
  return d ? d->bk_color : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
  detail::DeviceContext* d = dc_of(dc);
  // Both valid modes are nonzero, so 0 can only mean failure, and a refused mode leaves the old
  // one in place.
  if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int previous = d->bk_mode;
  d->bk_mode = mode;
  return previous;
}

int GetBkMode(HDC dc) {
  const detail::DeviceContext* d = dc_of(dc);
  return d ? d->bk_mode : 0;
}

UINT SetTextAlign(HDC dc, UINT align) {
  detail::DeviceContext* d = dc_of(dc);
  // 0 is also the value of left and top alignment, so a caller cannot tell this failure from that
  // setting.
  if (!d) return 0;
  const UINT previous = d->text_align;
  // TA_CENTER (6) contains the bit of TA_RIGHT (2), and TA_BASELINE (24) that of TA_BOTTOM (8), so
  // these three names keep every alignment bit and drop the rest.
  d->text_align = align & (TA_UPDATECP | TA_CENTER | TA_BASELINE);
  return previous;
}

UINT GetTextAlign(HDC dc) {
  const detail::DeviceContext* d = dc_of(dc);
  return d ? d->text_align : 0;
}

int SetStretchBltMode(HDC dc, int mode) {
  detail::DeviceContext* d = dc_of(dc);
  // The modes are consecutive numbers, so a range test is enough.
  if (!d || mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
  const int previous = d->stretch_mode;
  d->stretch_mode = mode;
  return previous;
}

DWORD MoveTo(HDC dc, int x, int y) {
  detail::DeviceContext* d = dc_of(dc);
  if (!d) return 0;
  const POINT previous = d->position;
  d->position = POINT{x, y};
  // Each coordinate is cut to 16 bits, x in the low word and y in the high one: -1 comes back as
  // 0xFFFF. MoveToEx returns the full values.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(previous.x), static_cast<WORD>(previous.y)));
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  detail::DeviceContext* d = dc_of(dc);
  if (!d) return FALSE;
  if (previous) *previous = d->position;
  d->position = POINT{x, y};
  return TRUE;
}

int GetClipBox(HDC dc, RECT* rect) {
  const detail::DeviceContext* d = dc_of(dc);
  if (!d || !rect) return ERROR;
  // The clip is kept in framebuffer coordinates, and taking off the origin gives the caller's:
  // with the origin at (10, 20), a clip of 10, 20, 110, 70 is reported as 0, 0, 100, 50.
  const RECT& c = d->clip;
  *rect = RECT{c.left - d->origin.x, c.top - d->origin.y, c.right - d->origin.x,
               c.bottom - d->origin.y};
  // An empty clip still fills `rect`; only the return value tells it apart.
  return detail::Empty(c) ? NULLREGION : SIMPLEREGION;
}

}  // namespace w16
