// Wide (64-bit) rectangles for the GDI primitives, beside platform/rect_ops.h: logical
// coordinates plus an origin are formed without overflow before they are clipped into the
// framebuffer.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/rect_ops.h"
#include "platform/types.h"

namespace w16::detail {

struct WideRect {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;
};

// Clips a wide rectangle into `clip` (which fits in int); empty result when disjoint.
inline RECT clip_wide(const WideRect& w, const RECT& clip) {
  RECT r{static_cast<int>(std::clamp<std::int64_t>(w.left, clip.left, clip.right)),
         static_cast<int>(std::clamp<std::int64_t>(w.top, clip.top, clip.bottom)),
         static_cast<int>(std::clamp<std::int64_t>(w.right, clip.left, clip.right)),
         static_cast<int>(std::clamp<std::int64_t>(w.bottom, clip.top, clip.bottom))};
  if (Empty(r)) return RECT{};
  return r;
}

}  // namespace w16::detail
