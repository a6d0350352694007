// The SDL2 host's presentation: painted rectangles are coalesced and shown at most at the
// display's refresh rate.
#include <algorithm>
#include <cmath>

#include "platform/host/sdl/detail.h"
#include "platform/host/sdl/state.h"

namespace w16::host::sdl {

namespace {

constexpr std::size_t kMaxPendingRects = 16;

bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

SDL_Rect bounding(const SDL_Rect& a, const SDL_Rect& b) {
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.w, b.x + b.w);
  const int bottom = std::max(a.y + a.h, b.y + b.h);
  return {left, top, right - left, bottom - top};
}

}  // namespace

void update_screen_bounds() {
  SDL_Rect all{0, 0, 0, 0};
  const int displays = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displays; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) != 0 || r.w <= 0 || r.h <= 0) continue;
    all = all.w == 0 ? r : bounding(all, r);
  }
  state().screen = all;
}

// Only what lies on the screen is shown: a window reaching off it would otherwise send
// every pixel of the hidden part to the server. The part held back is shown when the
// window moves (see note_move).
void add_pending(Surface& s, int left, int top, int right, int bottom) {
  const SDL_Rect& screen = state().screen;
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, s.fb.width);
  bottom = std::min(bottom, s.fb.height);
  if (left >= right || top >= bottom) return;
  if (screen.w > 0 && screen.h > 0) {
    const SDL_Rect painted{left, top, right - left, bottom - top};
    left = std::max(left, screen.x - s.x);
    top = std::max(top, screen.y - s.y);
    right = std::min(right, screen.x + screen.w - s.x);
    bottom = std::min(bottom, screen.y + screen.h - s.y);
    if (painted.x != left || painted.y != top || painted.x + painted.w != right ||
        painted.y + painted.h != bottom)
      s.held_back = true;
  }
  if (left >= right || top >= bottom) return;
  SDL_Rect r{left, top, right - left, bottom - top};
  for (SDL_Rect& p : s.pending) {
    if (overlaps(p, r)) {
      p = bounding(p, r);
      return;
    }
  }
  if (s.pending.size() >= kMaxPendingRects) {
    for (const SDL_Rect& p : s.pending) r = bounding(r, p);
    s.pending.assign(1, r);
    return;
  }
  s.pending.push_back(r);
}

void flush(Surface& s) {
  // A window destroyed from outside keeps its rectangles until it is made anew.
  if (s.pending.empty() || s.vanished) return;
  if (outdated(s)) {
    // Resized by the desktop: these pixels no longer fit the window; the layer repaints
    // into the new framebuffer.
    s.pending.clear();
    s.lost = true;
    return;
  }
  if (s.converts) {
    const int bpp = s.native->format->BytesPerPixel;
    for (const SDL_Rect& r : s.pending) {
      const std::uint32_t* src = s.own.data() + static_cast<std::size_t>(r.y) * s.fb.pitch + r.x;
      auto* dst = static_cast<Uint8*>(s.native->pixels) +
                  static_cast<std::size_t>(r.y) * s.native->pitch +
                  static_cast<std::size_t>(r.x) * bpp;
      SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, src, s.fb.pitch * 4,
                        s.native->format->format, dst, s.native->pitch);
    }
  }
  SDL_UpdateWindowSurfaceRects(s.window, s.pending.data(), static_cast<int>(s.pending.size()));
  s.shown_pixels += static_cast<long long>(pending_pixels(s));
  s.pending.clear();
  ++s.flushes;
}

namespace {

// Presentation is rationed by pixels: a surface earns its whole area (or kMinFramePixels,
// if more) per display frame and saves up two frames' worth. So heavy repainting of a
// window reaches the screen at most at the refresh rate, while a window painted in pieces
// after a pause (a dialog, then each of its controls; a meter moving) is shown at once,
// even when the program then computes for seconds without presenting again.
constexpr double kMinFramePixels = 256.0 * 256.0;
constexpr double kSavedFrames = 2;

double frame_pixels(const Surface& s) {
  return std::max(kMinFramePixels, static_cast<double>(s.fb.width) * s.fb.height);
}

}  // namespace

double pending_pixels(const Surface& s) {
  double n = 0;
  for (const SDL_Rect& r : s.pending) n += static_cast<double>(r.w) * r.h;
  return n;
}

void earn_credit(Surface& s, Uint64 now) {
  const double most = kSavedFrames * frame_pixels(s);
  if (s.credit_at == 0) {
    s.credit = most;
  } else {
    const double frames = static_cast<double>(now - s.credit_at) / state().frame_ticks;
    s.credit = std::min(most, s.credit + frames * frame_pixels(s));
  }
  s.credit_at = now;
}

namespace {

// Shows the pending rectangles if the surface may present them now.
void flush_if_due(Surface& s, Uint64 now) {
  if (s.pending.empty() || s.vanished) return;
  earn_credit(s, now);
  const double cost = pending_pixels(s);
  if (s.credit < cost) return;
  s.credit -= cost;
  flush(s);
}

}  // namespace

void flush_due() {
  const Uint64 now = SDL_GetPerformanceCounter();
  for (auto& [id, s] : state().surfaces) flush_if_due(*s, now);
}

// Milliseconds until the earliest pending presentation is due; -1 when none is pending.
int ms_until_due() {
  const Uint64 now = SDL_GetPerformanceCounter();
  const Uint64 freq = SDL_GetPerformanceFrequency();
  int best = -1;
  for (auto& [id, s] : state().surfaces) {
    if (s->pending.empty()) continue;
    earn_credit(*s, now);
    const double missing = std::max(0.0, pending_pixels(*s) - s->credit) / frame_pixels(*s);
    const auto at = now + static_cast<Uint64>(std::ceil(missing * state().frame_ticks));
    const int ms = at <= now ? 0 : static_cast<int>(((at - now) * 1000 + freq - 1) / freq);
    if (best < 0 || ms < best) best = ms;
  }
  return best;
}

// Painted pixels are shown at once while the surface has presentations to spend;
// otherwise they wait for the next present or pump once it has earned one, so heavy
// repainting reaches the screen at most at the display's refresh rate. A computation that
// never pumps still sees its progress, because this call itself flushes once due.
void present(SurfaceId id, const RECT* rects, int count) {
  // A busy program presents without reading events: what the desktop did meanwhile
  // (exposed or destroyed windows) is answered here.
  service_desktop(false);
  Surface* s = find(id);
  if (!s || !s->native) return;
  s->presented = true;
  for (int i = 0; i < count && rects; ++i) {
    add_pending(*s, rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
  }
  flush_if_due(*s, SDL_GetPerformanceCounter());
}
}  // namespace w16::host::sdl

namespace w16::host::detail {

void SdlFlushNow(SurfaceId id) {
  if (sdl::Surface* s = sdl::find(id)) sdl::flush(*s);
}

bool SdlHasPending(SurfaceId id) {
  const sdl::Surface* s = sdl::find(id);
  return s && !s->pending.empty();
}

double SdlFrameIntervalMs() {
  return sdl::state().frame_ms;
}

int SdlPresentationCount(SurfaceId id) {
  const sdl::Surface* s = sdl::find(id);
  return s ? s->flushes : 0;
}

long long SdlShownPixels(SurfaceId id) {
  const sdl::Surface* s = sdl::find(id);
  return s ? s->shown_pixels : 0;
}

}  // namespace w16::host::detail
