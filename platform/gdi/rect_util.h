// Rectangle arithmetic shared by the GDI primitives. Rectangles are half-open: right and
// bottom are exclusive. Wide (64-bit) variants let logical coordinates plus an origin be
// formed without overflow before they are clipped into the framebuffer.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/types.h"

namespace w16::detail {

struct WideRect {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;
};

inline bool is_empty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

inline RECT intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (is_empty(r)) return RECT{};
  return r;
}

// Clips a wide rectangle into `clip` (which fits in int); empty result when disjoint.
inline RECT clip_wide(const WideRect& w, const RECT& clip) {
  RECT r{static_cast<int>(std::clamp<std::int64_t>(w.left, clip.left, clip.right)),
         static_cast<int>(std::clamp<std::int64_t>(w.top, clip.top, clip.bottom)),
         static_cast<int>(std::clamp<std::int64_t>(w.right, clip.left, clip.right)),
         static_cast<int>(std::clamp<std::int64_t>(w.bottom, clip.top, clip.bottom))};
  if (is_empty(r)) return RECT{};
  return r;
}

inline RECT unite(const RECT& a, const RECT& b) {
  if (is_empty(a)) return b;
  if (is_empty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

}  // namespace w16::detail
