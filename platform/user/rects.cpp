// The rectangle calls of USER.
#include "platform/rect_ops.h"
#include "platform/user/user.h"

namespace w16 {

// Fills, tests and combines rectangles for callers that may pass null: setters then do nothing,
// and tests and combinations give FALSE, except that a null rectangle counts as empty.
void SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (rect) *rect = RECT{left, top, right, bottom};
}

void SetRectEmpty(RECT* rect) {
  if (rect) *rect = RECT{};
}

BOOL IsRectEmpty(const RECT* rect) {
  return !rect || detail::Empty(*rect);
}

BOOL PtInRect(const RECT* rect, POINT point) {
  return rect && detail::Contains(*rect, point);
}

// The result tells whether the overlap has any area; dest is written even when it has none.
BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  *dest = detail::Intersect(*a, *b);
  return !detail::Empty(*dest);
}

BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  *dest = detail::Bound(*a, *b);
  return !detail::Empty(*dest);
}

void OffsetRect(RECT* rect, int dx, int dy) {
  if (rect) detail::Offset(*rect, dx, dy);
}

// Each side moves by the amount, so a width of 10 with dx 3 becomes 16. A negative amount shrinks
// and can turn the rectangle inside out: width 4 with dx -3 gives -2.
void InflateRect(RECT* rect, int dx, int dy) {
  if (!rect) return;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
         a->bottom == b->bottom;
}

BOOL CopyRect(RECT* dest, const RECT* src) {
  if (!dest || !src) return FALSE;
  *dest = *src;
  return TRUE;
}

}  // namespace w16
