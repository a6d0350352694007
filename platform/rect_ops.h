// Small rectangle helpers for the layer's own code (the program uses the RECT calls).
// Rectangles are half-open: right and bottom are exclusive.
#pragma once

#include <algorithm>

#include "platform/types.h"

namespace w16::detail {

inline bool Empty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

inline RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  return Empty(r) ? RECT{} : r;
}

// The bounding rectangle of both; an empty rectangle adds nothing.
inline RECT Bound(const RECT& a, const RECT& b) {
  if (Empty(a)) return Empty(b) ? RECT{} : b;
  if (Empty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

inline void Offset(RECT& r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
}

inline bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

inline bool Covers(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

}  // namespace w16::detail
