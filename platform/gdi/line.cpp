// Lines: MoveTo/LineTo and the one place of the end-point rule.
//
// A line from A to B steps along its major axis; step i (0 <= i < n, n the major length)
// paints the point whose minor coordinate is the minor delta times i / n, rounded to the
// nearest with halves toward A (what Bresenham's algorithm gives).
// Step n, the end point B, is never painted, so polylines meet without double pixels and
// a line of length 0 paints nothing. Because the minor coordinate has a closed form, the
// range of steps that falls inside the clip is computed first and only that range is
// walked, with no test per pixel.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"

namespace w16 {
namespace {

using i64 = std::int64_t;
using i128 = __int128;

i128 ceil_div(i128 a, i128 b) {  // b > 0
  return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// Which steps of a styled one-pixel pen are painted ("on"), as run lengths on, off, ...
struct Dashes {
  int runs[6];
  int count;
};

const Dashes* dashes_for(int style) {
  static const Dashes dash{{18, 6}, 2};
  static const Dashes dot{{3, 3}, 2};
  static const Dashes dash_dot{{9, 6, 3, 6}, 4};
  static const Dashes dash_dot_dot{{9, 3, 3, 3, 3, 3}, 6};
  switch (style) {
    case PS_DASH:
      return &dash;
    case PS_DOT:
      return &dot;
    case PS_DASHDOT:
      return &dash_dot;
    case PS_DASHDOTDOT:
      return &dash_dot_dot;
    default:
      return nullptr;
  }
}

// The range [first, last) of steps whose coordinate along one axis, start + sign * f(i),
// lies in [lo, hi); f(i) = i for the major axis.
struct StepRange {
  i64 first;
  i64 last;
};

StepRange major_range(i64 start, int sign, i64 lo, i64 hi) {
  if (sign > 0) return {lo - start, hi - start};
  return {start - hi + 1, start - lo + 1};
}

// For the minor axis, f(i) = floor((2 i dm + n - 1) / 2n), which is nondecreasing in i.
StepRange minor_range(i64 start, int sign, i64 lo, i64 hi, i64 dm, i64 n) {
  const i64 k0 = sign > 0 ? lo - start : start - hi + 1;
  const i64 k1 = sign > 0 ? hi - start : start - lo + 1;
  if (dm == 0) return (k0 <= 0 && 0 < k1) ? StepRange{0, n} : StepRange{0, 0};
  const i128 two_n = 2 * static_cast<i128>(n);
  const i128 first = ceil_div(two_n * k0 - n + 1, 2 * static_cast<i128>(dm));
  const i128 last = ceil_div(two_n * k1 - n + 1, 2 * static_cast<i128>(dm));
  auto clamp = [n](i128 v) { return static_cast<i64>(std::clamp<i128>(v, -1, n + 1)); };
  return {clamp(first), clamp(last)};
}

}  // namespace

namespace detail {

void draw_line(DeviceContext& dc, const Pen& pen, POINT from, POINT to) {
  if (pen.style == PS_NULL) return;
  const i64 x0 = i64{from.x} + dc.origin.x, y0 = i64{from.y} + dc.origin.y;
  const i64 x1 = i64{to.x} + dc.origin.x, y1 = i64{to.y} + dc.origin.y;
  const i64 dx = x1 - x0, dy = y1 - y0;
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  const i64 n = x_major ? std::llabs(dx) : std::llabs(dy);
  if (n == 0 || Empty(dc.clip)) return;
  const i64 dm = x_major ? std::llabs(dy) : std::llabs(dx);
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;

  // A pen w wide paints the w by w square whose top left is the point minus w / 2; the
  // points whose square meets the clip lie in the clip widened accordingly.
  const int w = pen.width;
  const int half = w / 2;
  const i64 cl = i64{dc.clip.left} + half - w + 1, cr = i64{dc.clip.right} + half;
  const i64 ct = i64{dc.clip.top} + half - w + 1, cb = i64{dc.clip.bottom} + half;

  StepRange a, b;
  if (x_major) {
    a = major_range(x0, sx, cl, cr);
    b = minor_range(y0, sy, ct, cb, dm, n);
  } else {
    a = major_range(y0, sy, ct, cb);
    b = minor_range(x0, sx, cl, cr, dm, n);
  }
  const i64 first = std::max<i64>({a.first, b.first, 0});
  const i64 last = std::min<i64>({a.last, b.last, n});
  if (first >= last) return;

  const std::uint32_t ink = to_pixel(pen.color);
  const std::uint32_t gap = to_pixel(dc.bk_color);
  const Dashes* dashes = w == 1 ? dashes_for(pen.style) : nullptr;
  const bool fill_gaps = dc.bk_mode == OPAQUE;
  int run = 0;
  i64 run_left = 0;
  if (dashes) {
    // Start the pattern where step 0 would have it, so clipping does not shift it.
    i64 period = 0;
    for (int r = 0; r < dashes->count; ++r) period += dashes->runs[r];
    run_left = first % period;
    while (run_left >= dashes->runs[run]) run_left -= dashes->runs[run], ++run;
    run_left = dashes->runs[run] - run_left;
  }

  const i64 two_n = 2 * n;
  const i128 num = 2 * static_cast<i128>(first) * dm + n - 1;
  i64 k = static_cast<i64>(num / two_n);
  i64 rem = static_cast<i64>(num % two_n);
  i64 first_x = 0, first_y = 0, last_x = 0, last_y = 0;
  for (i64 i = first; i < last; ++i) {
    const i64 px = x_major ? x0 + sx * i : x0 + sx * k;
    const i64 py = x_major ? y0 + sy * k : y0 + sy * i;
    if (i == first) first_x = px, first_y = py;
    last_x = px, last_y = py;
    if (w == 1) {
      bool on = true;
      if (dashes) {
        on = run % 2 == 0;
        if (--run_left == 0) run = (run + 1) % dashes->count, run_left = dashes->runs[run];
      }
      if (on || fill_gaps) *row_at(dc, static_cast<int>(px), static_cast<int>(py)) = on ? ink : gap;
    } else {
      fill_clipped(dc, WideRect{px - half, py - half, px - half + w, py - half + w}, dc.clip, ink);
    }
    rem += 2 * dm;
    if (rem >= two_n) rem -= two_n, ++k;
  }
  if (w == 1) {
    const RECT box{static_cast<int>(std::min(first_x, last_x)),
                   static_cast<int>(std::min(first_y, last_y)),
                   static_cast<int>(std::max(first_x, last_x) + 1),
                   static_cast<int>(std::max(first_y, last_y) + 1)};
    mark_dirty(dc, box);
  }
}

}  // namespace detail

BOOL LineTo(HDC dc, int x, int y) {
  detail::DeviceContext* d = detail::dc_of(dc);
  if (!d) return FALSE;
  detail::draw_line(*d, detail::selected_pen(*d), d->position, POINT{x, y});
  d->position = POINT{x, y};
  return TRUE;
}

}  // namespace w16
