// Internal painting helpers: every primitive turns its logical coordinates into
// framebuffer pixels, clips once, and then fills rows by pitch.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/handle_table.h"
#include "platform/gdi/rect_util.h"

namespace w16::detail {

inline DeviceContext* dc_of(HDC dc) {
  return lookup<DeviceContext>(dc);
}

// Logical coordinates to framebuffer pixels, in 64 bits so no sum can overflow.
inline WideRect to_device(const DeviceContext& dc, std::int64_t left, std::int64_t top,
                          std::int64_t right, std::int64_t bottom) {
  return WideRect{left + dc.origin.x, top + dc.origin.y, right + dc.origin.x, bottom + dc.origin.y};
}

// Counts every paint into any framebuffer, so a drawing can tell that nothing else has
// painted since it last drew (the DIB display's repeat check).
inline std::uint64_t& framebuffer_writes() {
  static std::uint64_t writes = 0;
  return writes;
}

inline void mark_dirty(DeviceContext& dc, const RECT& painted) {
  dc.dirty = Bound(dc.dirty, painted);
  ++framebuffer_writes();
}

inline std::uint32_t* row_at(const DeviceContext& dc, int x, int y) {
  return dc.target.pixels + static_cast<std::ptrdiff_t>(y) * dc.target.pitch + x;
}

// Fills `r`, framebuffer pixels already clipped to the DC.
void fill_device_rect(DeviceContext& dc, const RECT& r, std::uint32_t pixel);

// Fills a rectangle given in framebuffer pixels (any range) after clipping it to `clip`.
inline void fill_clipped(DeviceContext& dc, const WideRect& device, const RECT& clip,
                         std::uint32_t pixel) {
  const RECT r = clip_wide(device, clip);
  if (!Empty(r)) fill_device_rect(dc, r, pixel);
}

// Paints the line from `from` to `to` (logical), leaving `to` itself unpainted.
void draw_line(DeviceContext& dc, const Pen& pen, POINT from, POINT to);

}  // namespace w16::detail
