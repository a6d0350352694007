// Scroll bar geometry, hit testing and painting, shared by the "scrollbar" class and the
// scroll bar that a list box draws inside its client area. Internal to the layer.
#pragma once

#include "platform/types.h"

namespace w16::detail {

enum class ScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };

struct ScrollGeometry {
  bool vertical = true;
  bool enabled = true;  // false: the range is empty, arrows grey and no thumb
  RECT bar, up, down, track, thumb;
};

// `bar` is the whole scroll bar; the thumb is square, as in the period look.
ScrollGeometry MakeScrollGeometry(const RECT& bar, bool vertical, int pos, int min, int max,
                                  bool enabled);
ScrollPart HitScrollPart(const ScrollGeometry& g, POINT p);
// The position for the thumb's leading edge at `coord` (minus where it was grabbed).
int ScrollPosFromThumb(const ScrollGeometry& g, int coord, int min, int max);
void PaintScrollBar(HDC dc, const ScrollGeometry& g, ScrollPart pressed, HBRUSH trackBrush);

// The "scrollbar" class's procedure (registered by RegisterControlClasses).
LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace w16::detail
