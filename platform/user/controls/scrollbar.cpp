// Scroll bars: the geometry and look shared with list boxes, and the "scrollbar" class,
// which reports clicks and thumb drags to its parent as WM_VSCROLL or WM_HSCROLL.
#include <algorithm>

#include "platform/user/controls/control_support.h"
#include "platform/user/controls/scroll_geometry.h"

namespace w16::detail {

// Turns a position within a range into the rectangles of a scroll bar and back again, paints them,
// and runs a window procedure on top. The window procedure stores no rectangles: painting,
// pressing and dragging each rebuild them from the client area and the record's position and
// range. A press captures the mouse and notes the part hit; later moves and the release go by that
// note until the release clears it. Clicks and drags only report to the parent, so the thumb stays
// put until a message such as SBM_SETPOS changes the position.
ScrollGeometry MakeScrollGeometry(const RECT& bar, bool vertical, int pos, int min, int max,
                                  bool enabled) {
  ScrollGeometry g;
  g.vertical = vertical;
  g.bar = bar;
  g.enabled = enabled && max > min;
  int thick = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  // Arrows are square until the bar is shorter than two of them, then they share its length: a bar
  // 16 thick and 20 long gets two arrows of 10 and no track.
  int arrow = std::min(thick, length / 2);
  int start = vertical ? bar.top : bar.left;
  int end = start + length;
  auto span = [&](int a, int b) {
    return vertical ? RECT{bar.left, a, bar.right, b} : RECT{a, bar.top, b, bar.bottom};
  };
  g.up = span(start, start + arrow);
  g.down = span(end - arrow, end);
  g.track = span(start + arrow, end - arrow);
  int trackLen = std::max(0, length - 2 * arrow);
  int thumbLen = std::min(thick, trackLen);
  // An empty thumb rectangle stands for "no thumb"; returning here also keeps the division below
  // away from max == min.
  if (!g.enabled || trackLen < thumbLen || thumbLen <= 0) {
    g.thumb = RECT{};
    return g;
  }
  pos = std::clamp(pos, min, max);
  int travel = trackLen - thumbLen;
  // The product is taken in 64 bits so a wide range can't overflow. For a bar 16 thick and 100
  // long the track is 68 and the travel 52, so position 50 of 0 to 100 gives offset 26 and a thumb
  // from 42 to 58.
  int offset = static_cast<int>(static_cast<long long>(pos - min) * travel / (max - min));
  g.thumb = span(start + arrow + offset, start + arrow + offset + thumbLen);
  return g;
}

ScrollPart HitScrollPart(const ScrollGeometry& g, POINT p) {
  // A disabled bar answers None even over its arrows, which is what makes presses on it do
  // nothing.
  if (!g.enabled || !PtInRect(&g.bar, p)) return ScrollPart::None;
  if (PtInRect(&g.up, p)) return ScrollPart::LineUp;
  if (PtInRect(&g.down, p)) return ScrollPart::LineDown;
  if (PtInRect(&g.thumb, p)) return ScrollPart::Thumb;
  // What is left is bare track, so one comparison along the bar's axis tells which side of the
  // thumb was hit.
  int c = g.vertical ? p.y : p.x;
  int thumbStart = g.vertical ? g.thumb.top : g.thumb.left;
  return c < thumbStart ? ScrollPart::PageUp : ScrollPart::PageDown;
}

// Inverse of the thumb placement in MakeScrollGeometry. Adding half the travel rounds to the
// nearest position: with travel 52 and range 0 to 100, offset 26 gives (2600 + 26) / 52 = 50.
// Coordinates beyond the track clamp to min or max, and a bar without travel yields min.
int ScrollPosFromThumb(const ScrollGeometry& g, int coord, int min, int max) {
  int trackStart = g.vertical ? g.track.top : g.track.left;
  int trackLen = g.vertical ? g.track.bottom - g.track.top : g.track.right - g.track.left;
  int thumbLen = g.vertical ? g.thumb.bottom - g.thumb.top : g.thumb.right - g.thumb.left;
  int travel = trackLen - thumbLen;
  if (travel <= 0 || max <= min) return min;
  int offset = std::clamp(coord - trackStart, 0, travel);
  return min +
         static_cast<int>((static_cast<long long>(offset) * (max - min) + travel / 2) / travel);
}

void PaintScrollBar(HDC dc, const ScrollGeometry& g, ScrollPart pressed, HBRUSH trackBrush) {
  // The track goes down first because the frame, arrows and thumb are drawn over it.
  FillRect(dc, &g.track, trackBrush);
  FrameSys(dc, g.bar, COLOR_WINDOWFRAME);
  COLORREF arrow = GetSysColor(g.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  DrawFramedButton(dc, g.up, pressed == ScrollPart::LineUp);
  DrawFramedButton(dc, g.down, pressed == ScrollPart::LineDown);
  RECT ua = g.up, da = g.down;
  if (pressed == ScrollPart::LineUp) OffsetRect(&ua, 1, 1);
  if (pressed == ScrollPart::LineDown) OffsetRect(&da, 1, 1);
  if (g.vertical) {
    DrawArrow(dc, ua, true, arrow);
    DrawArrow(dc, da, false, arrow);
  } else {
    // Sideways arrows: drawn as columns of the triangle.
    for (int pass = 0; pass < 2; ++pass) {
      const RECT& r = pass == 0 ? ua : da;
      int w = r.right - r.left, h = r.bottom - r.top;
      int cols = std::max(2, std::min(w, h) / 4);
      int cy = r.top + h / 2, left = r.left + (w - cols) / 2;
      for (int i = 0; i < cols; ++i) {
        // Each column is 2 * half + 1 pixels high. A 16 by 16 arrow has 4 columns, of heights 1,
        // 3, 5, 7 for the left arrow and the reverse for the right one.
        int half = pass == 0 ? i : cols - 1 - i;
        FillColor(dc, RECT{left + i, cy - half - 1, left + i + 1, cy + half}, arrow);
      }
    }
  }
  if (g.enabled && g.thumb.right > g.thumb.left) DrawFramedButton(dc, g.thumb, false);
}

// ---- The "scrollbar" class -------------------------------------------------------------

namespace {

struct ScrollBarRecord {
  int pos = 0, min = 0, max = 100;
  ScrollPart pressed = ScrollPart::None;
  bool dragging = false;
  int grab = 0;  // where in the thumb the mouse took it
};

ScrollBarRecord* Rec(HWND hwnd) {
  return RecordOf<ScrollBarRecord>(hwnd, ScrollBarProc);
}

ScrollGeometry Geometry(HWND hwnd, const ScrollBarRecord& s) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return MakeScrollGeometry(rc, (StyleOf(hwnd) & SBS_VERT) != 0, s.pos, s.min, s.max,
                            IsWindowEnabled(hwnd) != FALSE);
}

// The low word of lParam carries the position, cut to 16 bits, and the high word the control's
// handle. The parent runs its own code before this returns and may destroy the control, so a
// record pointer must be fetched again afterwards.
void Report(HWND hwnd, WPARAM code, int pos) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  UINT msg = (StyleOf(hwnd) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  SendMessage(parent, msg, code, MAKELPARAM(static_cast<WORD>(pos), hwnd));
}

void Paint(HWND hwnd, const ScrollBarRecord& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  HBRUSH brush = ControlColor(hwnd, dc, CTLCOLOR_SCROLLBAR);
  PaintScrollBar(dc, Geometry(hwnd, s), s.pressed, brush);
  EndPaint(hwnd, &ps);
}

// Only for arrows and track: the caller handles None and Thumb first, as both would come out as
// SB_PAGEDOWN.
WPARAM CodeOf(ScrollPart part) {
  switch (part) {
    case ScrollPart::LineUp:
      return SB_LINEUP;
    case ScrollPart::LineDown:
      return SB_LINEDOWN;
    case ScrollPart::PageUp:
      return SB_PAGEUP;
    default:
      return SB_PAGEDOWN;
  }
}

}  // namespace

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ScrollBarRecord* s = ManageRecord<ScrollBarRecord>(hwnd, message, ScrollBarProc);
  if (!s) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second press of a quick pair arrives as a double click; treating it as a
    // press keeps fast clicking from losing steps.
    case WM_LBUTTONDBLCLK: {
      POINT p = MAKEPOINT(lParam);
      ScrollGeometry g = Geometry(hwnd, *s);
      ScrollPart part = HitScrollPart(g, p);
      if (part == ScrollPart::None) return 0;
      // Capture keeps moves and the release coming here when the pointer leaves the bar.
      SetCapture(hwnd);
      s->pressed = part;
      if (part == ScrollPart::Thumb) {
        s->dragging = true;
        // Remembering the grip stops the thumb's edge jumping to the pointer. With the thumb at
        // 42, a press at 50 stores 8, and a move to 60 then places the edge at 52.
        s->grab = g.vertical ? p.y - g.thumb.top : p.x - g.thumb.left;
      } else {
        Report(hwnd, CodeOf(part), 0);
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s->dragging) {
        POINT p = MAKEPOINT(lParam);
        ScrollGeometry g = Geometry(hwnd, *s);
        int pos = ScrollPosFromThumb(g, (g.vertical ? p.y : p.x) - s->grab, s->min, s->max);
        Report(hwnd, SB_THUMBTRACK, pos);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (s->pressed == ScrollPart::None) return 0;
      if (GetCapture() == hwnd) ReleaseCapture();
      if (s->dragging) {
        POINT p = MAKEPOINT(lParam);
        ScrollGeometry g = Geometry(hwnd, *s);
        int pos = ScrollPosFromThumb(g, (g.vertical ? p.y : p.x) - s->grab, s->min, s->max);
        Report(hwnd, SB_THUMBPOSITION, pos);
      }
      // The parent may have destroyed the control while handling SB_THUMBPOSITION, so the record
      // is looked up anew before it is written.
      s = Rec(hwnd);
      if (!s) return 0;
      s->dragging = false;
      s->pressed = ScrollPart::None;
      InvalidateRect(hwnd, nullptr, FALSE);
      // Sent last, once the state is cleared, since nothing may touch the record after it.
      Report(hwnd, SB_ENDSCROLL, 0);
      return 0;
    }
    case SBM_SETPOS: {
      int old = s->pos;
      // The cast through 16 bits restores the sign, so 0xFFFF is read as -1 and then clamped into
      // the range.
      s->pos = std::clamp(static_cast<int>(static_cast<std::int16_t>(wParam)), s->min, s->max);
      if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
      return old;
    }
    case SBM_GETPOS:
      return s->pos;
    case SBM_SETRANGE: {
      s->min = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
      s->max = static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam)));
      // An inverted range collapses to the single value min. std::clamp needs its bounds in order,
      // and max == min also disables the bar in MakeScrollGeometry.
      if (s->max < s->min) s->max = s->min;
      s->pos = std::clamp(s->pos, s->min, s->max);
      if (wParam) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case SBM_GETRANGE:
      return MAKELRESULT(static_cast<WORD>(s->min), static_cast<WORD>(s->max));
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace w16::detail
