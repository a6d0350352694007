// Painting: update regions (a bounding rectangle per window), WM_PAINT handling, and
// device contexts over the top-level window's framebuffer.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/rect_ops.h"
#include "platform/user/user.h"
#include "platform/user/user_state.h"

namespace w16 {
namespace detail {

void InvalidateClient(Window* w, RECT rect, bool erase) {
  RECT r = Intersect(rect, RECT{0, 0, ClientWidth(w), ClientHeight(w)});
  if (Empty(r)) return;
  w->update = Bound(w->update, r);
  w->erase = w->erase || erase;
  // Child DCs clip to rectangles, so a parent's paint covers its children: the covered
  // parts are painted again after it, frames included.
  for (HWND k : w->children) {
    Window* c = Find(k);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    RECT i = Intersect(r, c->rect);
    if (Empty(i)) continue;
    Offset(i, -c->rect.left, -c->rect.top);  // child window coordinates
    RECT in = NonClientInsets(c);
    RECT clientInWindow{in.left, in.top, in.left + ClientWidth(c), in.top + ClientHeight(c)};
    if (!Covers(clientInWindow, i)) c->ncPaint = true;
    Offset(i, -in.left, -in.top);
    InvalidateClient(c, i, true);
  }
}

void InvalidateWhole(Window* w) {
  w->ncPaint = true;
  InvalidateClient(w, RECT{0, 0, ClientWidth(w), ClientHeight(w)}, true);
}

bool NeedsPaint(const Window* w) {
  return !Empty(w->update) || w->ncPaint;
}

void PresentSurfaceRect(host::SurfaceId surface, const RECT& r) {
  const host::Host* h = H();
  if (surface && h && h->present && !Empty(r)) h->present(surface, &r, 1);
}

namespace {

std::uint32_t g_measurePixel = 0;

HDC MakeDC(Window* w, bool windowDC, const RECT* paint) {
  Window* top = TopLevelOf(w);
  gdi::Framebuffer fb;
  const host::Host* h = H();
  if (top && top->surface && h && h->framebuffer) fb = h->framebuffer(top->surface);
  RECT frame = windowDC ? WindowRectInSurface(w) : ClientRectInSurface(w);
  POINT origin{frame.left, frame.top};
  RECT clip;
  bool parentDC = !windowDC && (w->cls->style & CS_PARENTDC) && !IsTopLevel(w);
  if (windowDC) {
    clip = VisibleWindowInSurface(w);
  } else if (parentDC) {
    // As documented for CS_PARENTDC: the parent's clipping, the child's origin, so the
    // child may draw outside its own rectangle.
    Window* p = Find(w->parent);
    clip = (p && Visible(w)) ? VisibleClientInSurface(p) : RECT{};
  } else {
    clip = VisibleClientInSurface(w);
    if (paint) {
      RECT pr = *paint;
      Offset(pr, origin.x, origin.y);
      clip = Intersect(clip, pr);
    }
  }
  HDC dc = gdi::CreateSurfaceDC(fb, origin, clip);
  if (dc) state().dcs.push_back(DcRecord{dc, w->hwnd, top ? top->surface : 0});
  return dc;
}

}  // namespace

void DetachSurfaceDCs(host::SurfaceId surface) {
  // The old pixels are gone: such a DC draws nothing from now on instead of writing
  // into them.
  for (const DcRecord& r : state().dcs)
    if (r.surface == surface && surface) gdi::SetSurfaceDCClip(r.dc, RECT{});
}

void ReleaseWindowDCs(HWND hwnd) {
  auto& v = state().dcs;
  for (auto it = v.begin(); it != v.end();) {
    if (it->hwnd == hwnd) {
      gdi::DestroySurfaceDC(it->dc);
      it = v.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace detail

using namespace detail;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (hwnd == 0) {
    for (HWND t : std::vector<HWND>(state().topLevels))
      if (Window* w = Find(t)) {
        w->ncPaint = true;
        InvalidateClient(w, RECT{0, 0, ClientWidth(w), ClientHeight(w)}, erase != FALSE);
      }
    return TRUE;
  }
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  InvalidateClient(w, rect ? *rect : RECT{0, 0, ClientWidth(w), ClientHeight(w)}, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  RECT& u = w->update;
  if (!rect || Covers(*rect, u)) {
    u = RECT{};
    w->erase = false;
    return TRUE;
  }
  // The update region is one rectangle: it shrinks only where what remains is one too.
  const RECT& v = *rect;
  if (v.left <= u.left && v.right >= u.right) {
    if (v.top <= u.top && v.bottom > u.top)
      u.top = v.bottom;
    else if (v.bottom >= u.bottom && v.top < u.bottom)
      u.bottom = v.top;
  } else if (v.top <= u.top && v.bottom >= u.bottom) {
    if (v.left <= u.left && v.right > u.left)
      u.left = v.right;
    else if (v.right >= u.right && v.left < u.right)
      u.right = v.left;
  }
  if (Empty(u)) {
    u = RECT{};
    w->erase = false;
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  Window* w = Find(hwnd);
  if (!w) {
    if (rect) *rect = RECT{};
    return FALSE;
  }
  RECT r = w->update;
  if (rect) *rect = r;
  if (Empty(r)) return FALSE;
  if (erase && w->erase) {
    w->erase = false;
    HDC dc = MakeDC(w, false, &r);
    SendMessage(hwnd, WM_ERASEBKGND, dc, 0);
    ReleaseDC(hwnd, dc);
  }
  return TRUE;
}

void UpdateWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || !Visible(w)) return;
  // Synchronous: the window procedure paints before UpdateWindow returns, then the
  // children the paint covered.
  if (NeedsPaint(w)) {
    SendMessage(hwnd, WM_PAINT, 0, 0);
    if ((w = Find(hwnd)) && w->ncPaint) {
      w->ncPaint = false;
      SendMessage(hwnd, WM_NCPAINT, 1, 0);
    }
  }
  if (!(w = Find(hwnd))) return;
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) UpdateWindow(k);
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  Window* w = Find(hwnd);
  if (!w || !paint) return 0;
  if (w->ncPaint) {
    w->ncPaint = false;
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
    if (!(w = Find(hwnd))) return 0;
  }
  RECT rc = Intersect(w->update, RECT{0, 0, ClientWidth(w), ClientHeight(w)});
  bool erase = w->erase;
  w->update = RECT{};
  w->erase = false;
  HDC dc = MakeDC(w, false, &rc);
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  paint->rcPaint = rc;
  paint->fErase = FALSE;
  if (erase && !Empty(rc)) paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, dc, 0) ? FALSE : TRUE;
  return dc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (paint) ReleaseDC(hwnd, paint->hdc);
}

HDC GetDC(HWND hwnd) {
  if (hwnd == 0) {
    // For measuring: a DC that draws nowhere.
    gdi::Framebuffer fb{&g_measurePixel, 1, 1, 1};
    HDC dc = gdi::CreateSurfaceDC(fb, POINT{}, RECT{});
    if (dc) state().dcs.push_back(DcRecord{dc, 0, 0});
    return dc;
  }
  Window* w = Find(hwnd);
  return w ? MakeDC(w, false, nullptr) : 0;
}

HDC GetWindowDC(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? MakeDC(w, true, nullptr) : 0;
}

int ReleaseDC(HWND hwnd, HDC dc) {
  (void)hwnd;
  auto& v = state().dcs;
  auto it = std::find_if(v.begin(), v.end(), [&](const DcRecord& r) { return r.dc == dc; });
  if (it == v.end()) return 0;
  DcRecord rec = *it;
  v.erase(it);
  RECT dirty = gdi::SurfaceDCDirtyRect(dc);
  gdi::DestroySurfaceDC(dc);
  // Painted pixels reach the screen as soon as the drawing is done.
  Window* owner = Find(rec.hwnd);
  Window* top = owner ? TopLevelOf(owner) : nullptr;
  if (top && (top->style & WS_VISIBLE)) PresentSurfaceRect(rec.surface, dirty);
  return 1;
}

}  // namespace w16
