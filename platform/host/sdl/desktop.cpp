// What the desktop does to the SDL2 host's windows: exposed surfaces are shown again, and
// windows destroyed from outside are made anew.
#include <cstring>
#include <vector>

#include "platform/host/sdl/state.h"
#include "platform/user/input.h"

namespace w16::host::sdl {

// Shows all of the surface's pixels again, now: the desktop exposed the window, or it
// was just mapped.
void repair(Surface& s) {
  if (outdated(s) || s.vanished) return;  // resized: the layer repaints it whole anyway
  add_pending(s, 0, 0, s.fb.width, s.fb.height);
  // Never held, but paid for: repaints that follow wait their turn.
  earn_credit(s, SDL_GetPerformanceCounter());
  s.credit -= pending_pixels(s);
  flush(s);
}

namespace {

Surface* find_by_x11(unsigned long window) {
  for (auto& [id, s] : state().surfaces) {
    if (window && s->x11.window == window) return s.get();
  }
  return nullptr;
}

}  // namespace

// Sees every event as SDL reads it, whoever made SDL read (a pump, or a present that
// looked at the desktop), and notes what the host answers itself.
int SDLCALL watch_event(void*, SDL_Event* e) {
  if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_EXPOSED) {
    if (Surface* s = find(find_by_window(e->window.windowID))) s->exposed = true;
    return 1;
  }
  if (e->type != SDL_SYSWMEVENT) return 1;
  // Native events are read here only, for windows destroyed from outside; the one that
  // tells of it stays queued to wake a waiting pump.
  const SDL_SysWMmsg* m = e->syswm.msg;
  if (!m || m->subsystem != SDL_SYSWM_X11) return 0;
  // Kept in its place among the keys, for the layer (see handle).
  if (x11::KeyboardGrabbed(&m->msg.x11.event)) return 1;
  Surface* s = find_by_x11(x11::DestroyedWindow(&m->msg.x11.event));
  if (!s) return 0;
  s->vanished = true;
  s->close_pending = (s->flags & kSurfaceCloseBox) != 0;
  return 1;
}

namespace {

// Makes the native window of a surface anew, after the desktop destroyed it: same place,
// title and pixels, shown again if it was shown.
void revive(SurfaceId id, Surface& s) {
  std::vector<std::uint32_t> pixels;
  const gdi::Framebuffer old = s.fb;
  if (old.pixels) {
    pixels.resize(static_cast<std::size_t>(old.width) * static_cast<std::size_t>(old.height));
    for (int y = 0; y < old.height; ++y)
      std::memcpy(&pixels[static_cast<std::size_t>(y) * old.width],
                  old.pixels + static_cast<std::size_t>(y) * old.pitch, old.width * 4u);
  }
  unblock_sdl_unmap_wait(s);
  SDL_Window* dead = s.window;
  s.window = nullptr;
  s.vanished = false;
  SDL_DestroyWindow(dead);
  s.pending.clear();
  if (!make_window(s)) return;
  apply_icon(s);
  if (s.fb.pixels && s.fb.width == old.width && s.fb.height == old.height) {
    for (int y = 0; y < old.height; ++y)
      std::memcpy(s.fb.pixels + static_cast<std::size_t>(y) * s.fb.pitch,
                  &pixels[static_cast<std::size_t>(y) * old.width], old.width * 4u);
  } else {
    s.lost = true;
  }
  // Windows it owns keep it as their owner.
  for (auto& [other_id, o] : state().surfaces) {
    if (o->owner == id && o->window && !(o->flags & kSurfacePopupMenu))
      SDL_SetWindowModalFor(o->window, s.window);
  }
  if (s.shown) show_surface(s, true, true);
}

// Reads what the desktop sent, at most once per interval: a busy program polls and
// presents after every row it computes, and each read costs a round of X11 calls that
// would cost more than the rows themselves. Events already read (or pushed) are taken
// without a read.
constexpr Uint64 kDesktopReadIntervalMs = 2;

}  // namespace

void read_desktop() {
  static Uint64 last = 0;
  const Uint64 now = SDL_GetTicks64();
  if (last != 0 && now - last < kDesktopReadIntervalMs) return;
  last = now;
  SDL_PumpEvents();
}

bool next_event(SDL_Event* e) {
  return SDL_PeepEvents(e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

// Answers what the desktop did to the surfaces: exposed pixels are shown again, and a
// window destroyed from outside is made anew. One with a close button first asks the
// layer to close it (from a pump only, where the layer reads the request next) and is
// made anew only if it is still there by the next pump, or when it is painted before.
void service_desktop(bool in_pump) {
  if (!in_pump) read_desktop();
  std::vector<SurfaceId> ids;
  for (auto& [id, s] : state().surfaces) ids.push_back(id);
  for (SurfaceId id : ids) {
    Surface* s = find(id);
    if (!s) continue;
    if (s->vanished && in_pump && s->close_pending) {
      s->close_pending = false;
      s->close_reported_at = state().pumps;
      input::CloseRequest(id);
      continue;
    }
    if (s->vanished && (!in_pump || s->close_reported_at != state().pumps)) revive(id, *s);
    if (s->exposed && !s->vanished) {
      s->exposed = false;
      if (s->shown) repair(*s);
    }
  }
}
}  // namespace w16::host::sdl
