// The SDL2 host: every top-level surface is a native X11 window whose client area the
// layer paints through SDL's window framebuffer; native input is fed to the layer's input
// queue. The only file of the layer that includes SDL.
//
// Index:
//   Start-up          hints, driver check, the host table
//   Surfaces          creation, framebuffers, showing, moving
//   Presentation      dirty rectangles coalesced to the display's refresh rate
//   The desktop       exposed surfaces shown again, windows destroyed from outside
//   Input             SDL events -> input:: calls, key codes, modifiers
//   Desktop services  cursors, capture, beeps, clipboard, screen size

#include <SDL.h>
#include <SDL_syswm.h>
// SDL_syswm.h brings in Xlib, whose macro of this name would hide the host's enum.
#undef CursorShape
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/sdl_detail.h"
#include "platform/host/x11_window.h"
#include "platform/user/input.h"
#include "platform/user/user.h"  // WHEEL_DELTA

namespace w16::host {
namespace {

struct Surface {
  SDL_Window* window = nullptr;
  Uint32 window_id = 0;
  x11::NativeWindow x11;
  unsigned flags = 0;
  std::string title;  // UTF-8
  SurfaceId owner = 0;
  std::vector<std::uint32_t> icon;  // ARGB, as set_icon gave it
  int icon_w = 0, icon_h = 0;
  bool shown = false;      // shown as far as the layer is concerned
  bool presented = false;  // the layer has presented pixels at least once
  // The desktop needs the pixels again (exposed), or destroyed the native window; a
  // destroyed window with a close button gets its close request first.
  bool exposed = false;
  bool vanished = false;
  bool close_pending = false;
  Uint64 close_reported_at = 0;  // the pump that reported it
  // The pixels handed to the layer: the window surface itself, or `own` when the window's
  // format is not 32-bit XRGB and every presentation converts.
  gdi::Framebuffer fb;
  SDL_Surface* native = nullptr;
  std::vector<std::uint32_t> own;
  bool converts = false;
  bool stale = true;  // the window's size changed: fetch its surface again
  bool lost = false;  // the surface was made anew: the layer must repaint it all
  // Rectangles painted but not yet shown, and the presentations the surface may make now
  // (see due()), as of `credit_at`.
  std::vector<SDL_Rect> pending;
  double credit = 0;
  Uint64 credit_at = 0;
  int flushes = 0;
  // The client area as the layer knows it (screen coordinates); input is translated
  // with it so that event coordinates and the layer's window positions agree.
  int x = 0, y = 0, w = 0, h = 0;
};

struct Audio {
  bool tried = false;
  SDL_AudioDeviceID device = 0;
  std::vector<Sint16> tone;
};

struct State {
  std::map<SurfaceId, std::unique_ptr<Surface>> surfaces;
  SurfaceId next_id = 1;
  Uint64 frame_ticks = 0;  // performance-counter ticks between two presentations
  double frame_ms = 0;
  // As of the latest key event, for the text that follows it.
  unsigned key_modifiers = 0;
  SDL_Keycode key_sym = SDLK_UNKNOWN;
  bool key_left_alt = false;
  int mouse_x = INT_MIN, mouse_y = INT_MIN;  // the last position given to the layer
  SDL_Cursor* cursors[5] = {};
  Audio audio;
  bool quit = false;
  Uint64 pumps = 0;
  // The frames the window manager puts around decorated surfaces, by surface flags.
  std::map<unsigned, SDL_Point> frame_extents;
};

State& state() {
  static State s;
  return s;
}

Surface* find(SurfaceId id) {
  auto it = state().surfaces.find(id);
  return it == state().surfaces.end() ? nullptr : it->second.get();
}

// Events may still arrive for windows destroyed since: those find nothing.
SurfaceId find_by_window(Uint32 window_id) {
  for (auto& [id, s] : state().surfaces) {
    if (s->window_id == window_id) return id;
  }
  return 0;
}

// ---- Surfaces --------------------------------------------------------------------------

void fetch_window_surface(Surface& s) {
  // A surface made anew holds none of the pixels painted into the old one: once events
  // are read again, the layer is asked to paint the whole window.
  if (s.native) s.lost = true;
  s.stale = false;
  s.pending.clear();
  s.native = SDL_GetWindowSurface(s.window);
  if (!s.native) {
    std::fprintf(stderr, "sterex: cannot get the pixels of a window: %s\n", SDL_GetError());
    s.fb = {};
    s.own.clear();
    return;
  }
  const int w = s.native->w;
  const int h = s.native->h;
  s.converts = s.native->format->format != SDL_PIXELFORMAT_RGB888 || s.native->pitch % 4 != 0;
  if (s.converts) {
    s.own.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    s.fb = {s.own.data(), w, h, w};
  } else {
    s.own.clear();
    s.own.shrink_to_fit();
    s.fb = {static_cast<std::uint32_t*>(s.native->pixels), w, h, s.native->pitch / 4};
  }
}

// True when the window's size no longer matches the pixels we hold (the desktop resized
// it): SDL has then invalidated the window surface and refuses to show it.
bool outdated(const Surface& s) {
  int w = 0, h = 0;
  SDL_GetWindowSize(s.window, &w, &h);
  return s.stale || !s.native || w != s.native->w || h != s.native->h;
}

// Titles are the program's 8-bit text: pass valid UTF-8 through, read anything else as
// Latin-1 so that the desktop shows the same letters.
std::string to_utf8(const char* text) {
  std::string out;
  if (!text) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const std::size_t n = std::strlen(text);
  bool valid = true;
  for (std::size_t i = 0; i < n && valid;) {
    const unsigned c = p[i];
    const std::size_t len = c < 0x80           ? 1
                            : (c >> 5) == 0x6  ? 2
                            : (c >> 4) == 0xE  ? 3
                            : (c >> 3) == 0x1E ? 4
                                               : 0;
    if (len == 0 || i + len > n) valid = false;
    for (std::size_t k = 1; valid && k < len; ++k) valid = (p[i + k] >> 6) == 0x2;
    i += len == 0 ? 1 : len;
  }
  if (valid) return std::string(text, n);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned c = p[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// SDL waits for the window manager to unmap a window it hides (also when it destroys a
// shown one); a window destroyed from outside never is, and the wait would never end, so
// the host puts the notice in the queue itself.
void unblock_sdl_unmap_wait(Surface& s) {
  if (!x11::Exists(s.x11)) x11::QueueUnmapNotify(s.x11);
}

bool decorated(const Surface& s) {
  return (s.flags & kSurfaceDecorated) && !(s.flags & kSurfacePopupMenu);
}

// Makes the native window for the surface's geometry, title and flags, hidden.
bool make_window(Surface& s) {
  Uint32 sdl_flags = SDL_WINDOW_HIDDEN;
  if (s.flags & kSurfacePopupMenu) {
    // Exactly placed by us, never managed, never focused.
    sdl_flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
  } else if (!(s.flags & kSurfaceDecorated)) {
    sdl_flags |= SDL_WINDOW_BORDERLESS;
  }
  if ((s.flags & kSurfaceResizable) && !(s.flags & kSurfacePopupMenu)) {
    sdl_flags |= SDL_WINDOW_RESIZABLE;
  }
  s.window = SDL_CreateWindow(s.title.c_str(), s.x, s.y, s.w, s.h, sdl_flags);
  if (!s.window) {
    std::fprintf(stderr, "sterex: cannot create a window: %s\n", SDL_GetError());
    return false;
  }
  s.window_id = SDL_GetWindowID(s.window);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  s.x11 = {};
  if (SDL_GetWindowWMInfo(s.window, &info) && info.subsystem == SDL_SYSWM_X11) {
    s.x11 = {info.info.x11.display, info.info.x11.window};
  }
  if (decorated(s)) {
    // SDL asks for every decoration; ask for what the window's style offers instead.
    x11::SetFrame(s.x11, {.dialog = (s.flags & kSurfaceDialog) != 0,
                          .close = (s.flags & kSurfaceCloseBox) != 0,
                          .minimize = (s.flags & kSurfaceMinimizeBox) != 0,
                          .maximize = (s.flags & kSurfaceMaximizeBox) != 0,
                          .resizable = (s.flags & kSurfaceResizable) != 0});
  }
  if (Surface* o = find(s.owner); o && o->window && !(s.flags & kSurfacePopupMenu)) {
    // Only a hint to the window manager (transient-for); the layer enforces modality.
    SDL_SetWindowModalFor(s.window, o->window);
  }
  s.native = nullptr;
  fetch_window_surface(s);
  return true;
}

SurfaceId create_surface(int x, int y, int w, int h, const char* title, unsigned flags,
                         SurfaceId owner) {
  auto s = std::make_unique<Surface>();
  s->flags = flags;
  s->title = to_utf8(title);
  s->owner = owner;
  s->x = x;
  s->y = y;
  s->w = std::max(w, 1);
  s->h = std::max(h, 1);
  if (!make_window(*s)) return 0;
  const SurfaceId id = state().next_id++;
  state().surfaces.emplace(id, std::move(s));
  return id;
}

void destroy_surface(SurfaceId id) {
  auto it = state().surfaces.find(id);
  if (it == state().surfaces.end()) return;
  // Out of the table first: events still on their way for the window find nothing.
  std::unique_ptr<Surface> s = std::move(it->second);
  state().surfaces.erase(it);
  unblock_sdl_unmap_wait(*s);
  SDL_DestroyWindow(s->window);
}

gdi::Framebuffer framebuffer(SurfaceId id) {
  Surface* s = find(id);
  if (!s) return {};
  if (outdated(*s)) fetch_window_surface(*s);
  return s->fb;
}

// The geometry SDL has for the window, handed to the layer when it differs from what the
// layer knows (the desktop placed, moved or resized the window).
void sync_geometry(SurfaceId id) {
  Surface* s = find(id);
  if (!s) return;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(s->window, &x, &y);
  SDL_GetWindowSize(s->window, &w, &h);
  if (x == s->x && y == s->y && w == s->w && h == s->h) return;
  s->x = x;
  s->y = y;
  s->w = w;
  s->h = h;
  input::SurfaceMoved(id, x, y, w, h);
}

// The window manager places a new window's frame where the window was asked to be, so
// its client area would land lower and to the right by the frame; the layer's positions
// are client positions. Before mapping, the frame is asked for and the window moved by it,
// so that the client area lands where asked (and a frame asked to be above the screen
// stays on it).
void place_for_frame(Surface& s) {
  if (!decorated(s)) return;
  auto known = state().frame_extents.find(s.flags);
  if (known == state().frame_extents.end()) {
    int left = 0, top = 0;
    if (!x11::RequestFrameExtents(s.x11, 500, &left, &top)) return;
    known = state().frame_extents.emplace(s.flags, SDL_Point{left, top}).first;
  }
  int x = s.x - known->second.x;
  int y = s.y - known->second.y;
  if (s.x >= 0 && x < 0) x = 0;
  if (s.y >= 0 && y < 0) y = 0;
  x11::MoveUnmapped(s.x11, x, y);
}

void repair(Surface& s);

// Waits (briefly) for the desktop to put the window on the screen, then shows what was
// painted before: pixels presented into a window that is not yet mapped are lost.
void show_when_mapped(Surface& s) {
  const Uint64 until = SDL_GetTicks64() + 1000;
  while (!x11::OnScreen(s.x11)) {
    if (SDL_GetTicks64() >= until) return;  // the exposure shows them later
    SDL_Delay(1);
  }
  if (s.presented) repair(s);
}

void show_surface(Surface& s, bool visible, bool activate) {
  s.shown = visible;
  if (!visible) {
    unblock_sdl_unmap_wait(s);
    SDL_HideWindow(s.window);
    return;
  }
  const bool mapped = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_SHOWN) != 0;
  if (!mapped && (s.flags & kSurfacePlacedByDesktop)) {
    // Placed once by the desktop; the position it chose is learnt from its move, and a
    // window made anew later comes back there.
    x11::LeavePlacementToDesktop(s.x11);
    s.flags &= ~kSurfacePlacedByDesktop;
  } else if (!mapped) {
    place_for_frame(s);
  }
  SDL_ShowWindow(s.window);
  if (activate && !(s.flags & kSurfacePopupMenu)) SDL_RaiseWindow(s.window);
  if (!mapped) show_when_mapped(s);
}

void show(SurfaceId id, bool visible, bool activate) {
  if (Surface* s = find(id)) show_surface(*s, visible, activate);
}

void move_resize(SurfaceId id, int x, int y, int w, int h) {
  Surface* s = find(id);
  if (!s) return;
  w = std::max(w, 1);
  h = std::max(h, 1);
  // A window the desktop maximised keeps its maximised size against any request; the
  // program's new size (SetWindowPos, MoveWindow) ends that state first, as it would on
  // Windows, where the window then takes the size asked for.
  const bool resized = w != s->w || h != s->h;
  if (resized && (SDL_GetWindowFlags(s->window) & SDL_WINDOW_MAXIMIZED)) {
    SDL_RestoreWindow(s->window);
  }
  if (x != s->x || y != s->y) {
    SDL_SetWindowPosition(s->window, x, y);
    s->flags &= ~kSurfacePlacedByDesktop;  // the program chose a place after all
  }
  if (resized) {
    SDL_SetWindowSize(s->window, w, h);
    s->stale = true;
  }
  s->x = x;
  s->y = y;
  s->w = w;
  s->h = h;
}

void set_title(SurfaceId id, const char* title) {
  Surface* s = find(id);
  if (!s) return;
  s->title = to_utf8(title);  // a window made anew (revive) takes it
  SDL_SetWindowTitle(s->window, s->title.c_str());
}

void apply_icon(Surface& s) {
  if (s.icon.empty()) return;
  // SDL copies the pixels into the window's icon property.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(s.icon.data(), s.icon_w, s.icon_h, 32,
                                                         s.icon_w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  SDL_SetWindowIcon(s.window, icon);
  SDL_FreeSurface(icon);
}

void set_icon(SurfaceId id, int w, int h, const std::uint32_t* argb) {
  Surface* s = find(id);
  if (!s || !argb || w <= 0 || h <= 0) return;
  // Kept, for a window made anew.
  s->icon.assign(argb, argb + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  s->icon_w = w;
  s->icon_h = h;
  apply_icon(*s);
}

void raise(SurfaceId id) {
  if (Surface* s = find(id)) SDL_RaiseWindow(s->window);
}

void set_window_state(SurfaceId id, WindowState state) {
  Surface* s = find(id);
  if (!s) return;
  if (state == WindowState::Minimized)
    SDL_MinimizeWindow(s->window);
  else
    SDL_RestoreWindow(s->window);
}

void surface_position(SurfaceId id, int* x, int* y) {
  Surface* s = find(id);
  int px = 0, py = 0;
  if (s) {
    SDL_GetWindowPosition(s->window, &px, &py);
    // The layer learns the position here; keep input translation in step with it.
    s->x = px;
    s->y = py;
  }
  if (x) *x = px;
  if (y) *y = py;
}

// ---- Presentation ----------------------------------------------------------------------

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

void add_pending(Surface& s, int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, s.fb.width);
  bottom = std::min(bottom, s.fb.height);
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
  s.pending.clear();
  ++s.flushes;
}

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

// Shows the pending rectangles if the surface may present them now.
void flush_if_due(Surface& s, Uint64 now) {
  if (s.pending.empty() || s.vanished) return;
  earn_credit(s, now);
  const double cost = pending_pixels(s);
  if (s.credit < cost) return;
  s.credit -= cost;
  flush(s);
}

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
void service_desktop(bool in_pump);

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

// ---- The desktop -----------------------------------------------------------------------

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

Surface* find_by_x11(unsigned long window) {
  for (auto& [id, s] : state().surfaces) {
    if (window && s->x11.window == window) return s.get();
  }
  return nullptr;
}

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
  Surface* s = find_by_x11(x11::DestroyedWindow(&m->msg.x11.event));
  if (!s) return 0;
  s->vanished = true;
  s->close_pending = (s->flags & kSurfaceCloseBox) != 0;
  return 1;
}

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

// ---- Input -----------------------------------------------------------------------------

unsigned modifiers(Uint16 mod) {
  unsigned m = 0;
  if (mod & KMOD_SHIFT) m |= input::kShift;
  if (mod & KMOD_CTRL) m |= input::kControl;
  if (mod & KMOD_ALT) m |= input::kAlt;
  return m;
}

// Virtual-key codes follow the keyboard layout for letters and digits; keys whose layout
// gives no Latin letter or digit (other scripts, the digit row of some layouts) fall back
// to the key's position, so Alt+F and Ctrl+1 work everywhere.
UINT virtual_key(const SDL_Keysym& key) {
  const SDL_Keycode sym = key.sym;
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<UINT>('A' + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<UINT>('0' + (sym - SDLK_0));
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<UINT>(VK_F1 + (sym - SDLK_F1));
  switch (sym) {
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_END:
      return VK_END;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_INSERT:
      return VK_INSERT;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return VK_MENU;
    case SDLK_PAUSE:
      return VK_PAUSE;
    case SDLK_CAPSLOCK:
      return VK_CAPITAL;
    default:
      break;
  }
  const SDL_Scancode sc = key.scancode;
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<UINT>('A' + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<UINT>('1' + (sc - SDL_SCANCODE_1));
  if (sc == SDL_SCANCODE_0) return '0';
  return 0;
}

int layer_button(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return input::kLeft;
    case SDL_BUTTON_RIGHT:
      return input::kRight;
    case SDL_BUTTON_MIDDLE:
      return input::kMiddle;
    default:
      return 0;
  }
}

void mouse_move(int x, int y) {
  if (x == state().mouse_x && y == state().mouse_y) return;
  state().mouse_x = x;
  state().mouse_y = y;
  input::MouseMove(x, y);
}

// With Alt the layer makes WM_SYSCHAR from the key itself, so the desktop's text for
// Alt+letter would arrive a second time as WM_CHAR: that text is the key's own character
// and is dropped. A different character (AltGr, which SDL reports as right Alt, composing
// "@" or "{" on European layouts) is typed text and passes.
bool alt_duplicate(const char* text) {
  if (!(state().key_modifiers & input::kAlt)) return false;
  if (state().key_left_alt) return true;
  const auto c = static_cast<unsigned char>(text[0]);
  if (c == 0 || c >= 0x80 || text[1] != '\0') return false;
  const SDL_Keycode sym = state().key_sym;
  return sym < 0x80 && std::tolower(c) == std::tolower(static_cast<int>(sym));
}

void window_event(const SDL_WindowEvent& e) {
  const SurfaceId id = find_by_window(e.windowID);
  if (!id) return;
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      input::CloseRequest(id);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      input::FocusChanged(id, true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input::FocusChanged(id, false);
      break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      sync_geometry(id);
      break;
    // Minimised or restored by the desktop (its button, the task bar): the layer's
    // window state follows, so IsIconic and the system menu stay true to the screen.
    case SDL_WINDOWEVENT_MINIMIZED:
      input::SurfaceMinimized(id, true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      input::SurfaceMinimized(id, false);
      break;
    // SDL_WINDOWEVENT_EXPOSED: noted by watch_event and answered by the host itself.
    default:
      break;
  }
}

void handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      const Surface* s = find(find_by_window(e.motion.windowID));
      if (s) mouse_move(s->x + e.motion.x, s->y + e.motion.y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const Surface* s = find(find_by_window(e.button.windowID));
      const int button = layer_button(e.button.button);
      if (!s || !button) break;
      const int x = s->x + e.button.x;
      const int y = s->y + e.button.y;
      mouse_move(x, y);
      // SDL counts a triple click as 3; the classic sequence is down, double, down.
      const int clicks = e.button.clicks % 2 == 0 ? 2 : 1;
      input::MouseButton(x, y, button, e.type == SDL_MOUSEBUTTONDOWN, clicks);
      break;
    }
    case SDL_MOUSEWHEEL: {
      const Surface* s = find(find_by_window(e.wheel.windowID));
      if (!s || e.wheel.y == 0) break;
      const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      input::MouseWheel(s->x + e.wheel.mouseX, s->y + e.wheel.mouseY, notches * WHEEL_DELTA);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Keys go to the layer's focus window whatever native window SDL names.
      state().key_modifiers = modifiers(e.key.keysym.mod);
      state().key_left_alt = (e.key.keysym.mod & KMOD_LALT) != 0;
      if (e.type == SDL_KEYDOWN) state().key_sym = e.key.keysym.sym;
      if (const UINT vk = virtual_key(e.key.keysym)) {
        input::Key(vk, e.type == SDL_KEYDOWN, state().key_modifiers, e.key.repeat != 0);
      }
      break;
    }
    case SDL_TEXTINPUT:
      // Text that survives with Alt held was composed with AltGr: a character, not an
      // Alt combination, so it goes on without Alt and becomes WM_CHAR.
      if (!alt_duplicate(e.text.text)) {
        input::Text(e.text.text, state().key_modifiers & ~input::kAlt);
      }
      break;
    case SDL_WINDOWEVENT:
      window_event(e.window);
      break;
    case SDL_QUIT:
      state().quit = true;
      break;
    default:
      break;
  }
}

// Asks the layer to repaint every surface whose pixels were lost.
void report_lost() {
  std::vector<SurfaceId> lost;
  for (auto& [id, s] : state().surfaces) {
    if (s->lost) lost.push_back(id);
    s->lost = false;
  }
  for (SurfaceId id : lost) input::SurfaceLost(id);
}

bool pump(bool wait, int timeout_ms) {
  ++state().pumps;
  service_desktop(true);
  // The desktop may have placed a window elsewhere than asked; tell the layer first.
  std::vector<SurfaceId> ids;
  for (auto& [id, s] : state().surfaces) ids.push_back(id);
  for (SurfaceId id : ids) sync_geometry(id);
  report_lost();

  flush_due();
  SDL_Event e;
  if (wait) {
    const Uint64 start = SDL_GetTicks64();
    for (;;) {
      int wait_ms = timeout_ms;
      if (timeout_ms >= 0) {
        const Uint64 spent = SDL_GetTicks64() - start;
        wait_ms =
            spent >= static_cast<Uint64>(timeout_ms) ? 0 : timeout_ms - static_cast<int>(spent);
      }
      // Wake up in time to show what is still pending.
      if (const int due_ms = ms_until_due(); due_ms >= 0 && (wait_ms < 0 || due_ms < wait_ms)) {
        wait_ms = due_ms;
      }
      const int got = wait_ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, wait_ms);
      flush_due();
      if (got) {
        handle(e);
        break;
      }
      if (timeout_ms >= 0 && SDL_GetTicks64() - start >= static_cast<Uint64>(timeout_ms)) break;
    }
  }
  read_desktop();
  while (next_event(&e)) handle(e);
  service_desktop(true);
  flush_due();
  report_lost();
  return !state().quit;
}

// ---- Desktop services ------------------------------------------------------------------

void set_cursor(CursorShape shape) {
  static constexpr SDL_SystemCursor kSystem[] = {
      SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_IBEAM, SDL_SYSTEM_CURSOR_WAIT,
      SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_SIZEALL};
  const auto i = static_cast<std::size_t>(shape);
  if (i >= std::size(kSystem)) return;
  SDL_Cursor*& c = state().cursors[i];
  if (!c) c = SDL_CreateSystemCursor(kSystem[i]);
  if (c) SDL_SetCursor(c);
}

void capture_mouse(bool on) {
  SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

constexpr int kToneRate = 22050;

std::vector<Sint16> make_tone() {
  constexpr double kHz = 880.0;
  constexpr int kSamples = kToneRate / 8;  // 125 ms
  constexpr int kFade = kToneRate / 200;   // 5 ms ramps, so the tone does not click
  std::vector<Sint16> tone(kSamples);
  for (int i = 0; i < kSamples; ++i) {
    const double ramp = std::min(
        {1.0, static_cast<double>(i) / kFade, static_cast<double>(kSamples - 1 - i) / kFade});
    const double v = std::sin(2.0 * std::numbers::pi * kHz * i / kToneRate) * ramp * 0.3;
    tone[static_cast<std::size_t>(i)] = static_cast<Sint16>(std::lround(v * 32767.0));
  }
  return tone;
}

// ALSA reports a missing sound card on stderr; a beep that cannot sound is silent, so its
// set-up is too.
class QuietStderr {
 public:
  QuietStderr() : m_saved(dup(STDERR_FILENO)) {
    const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (m_saved >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
    if (null_fd >= 0) close(null_fd);
  }
  ~QuietStderr() {
    if (m_saved < 0) return;
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int m_saved;
};

void open_audio(Audio& a) {
  a.tried = true;
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = kToneRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  a.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (a.device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  a.tone = make_tone();
}

void beep(unsigned) {
  Audio& a = state().audio;
  if (!a.tried) open_audio(a);
  if (a.device == 0) return;
  const auto bytes = static_cast<Uint32>(a.tone.size() * sizeof(Sint16));
  // Beeps in quick succession do not pile up into a long noise.
  if (SDL_GetQueuedAudioSize(a.device) > bytes) return;
  SDL_QueueAudio(a.device, a.tone.data(), bytes);
  SDL_PauseAudioDevice(a.device, 0);
}

bool get_clipboard_text(char* buffer, int size) {
  if (!buffer || size <= 0 || !SDL_HasClipboardText()) return false;
  char* text = SDL_GetClipboardText();
  if (!text) return false;
  const bool any = text[0] != '\0';
  if (any) {
    std::size_t n = std::min(std::strlen(text), static_cast<std::size_t>(size - 1));
    // Cut at a character boundary, never inside a UTF-8 sequence.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
  }
  SDL_free(text);
  return any;
}

void set_clipboard_text(const char* text) {
  SDL_SetClipboardText(text ? text : "");
}

void screen_size(int* w, int* h) {
  SDL_Rect r{0, 0, 0, 0};
  SDL_GetDisplayBounds(0, &r);
  if (w) *w = r.w;
  if (h) *h = r.h;
}

// ---- Start-up --------------------------------------------------------------------------

const Host kSdlHost = {
    .name = "sdl",
    .create_surface = create_surface,
    .destroy_surface = destroy_surface,
    .framebuffer = framebuffer,
    .present = present,
    .show = show,
    .move_resize = move_resize,
    .pump = pump,
    .set_title = set_title,
    .raise = raise,
    .set_cursor = set_cursor,
    .beep = beep,
    .capture_mouse = capture_mouse,
    .get_clipboard_text = get_clipboard_text,
    .set_clipboard_text = set_clipboard_text,
    .screen_size = screen_size,
    .surface_position = surface_position,
    .set_window_state = set_window_state,
    .set_icon = set_icon,
};

void report_no_display(const char* reason) {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) {
    std::fprintf(stderr, "sterex: cannot open the display \"%s\": %s\n", display, reason);
  } else {
    std::fprintf(stderr, "sterex: cannot open the display (DISPLAY is not set): %s\n", reason);
  }
}

const Host* start() {
  // The X11 driver only: any other would fall back silently to an offscreen driver when
  // there is no display, and the program would "run" with nothing shown.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  // Plain window framebuffers: the OpenGL default is slower and recreates the native
  // window on the first SDL_GetWindowSurface.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  // The click that activates a window is delivered, as the original platform does.
  SDL_SetHintWithPriority(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1", SDL_HINT_OVERRIDE);
  // Closing windows is the layer's business (WM_SYSCOMMAND SC_CLOSE).
  SDL_SetHintWithPriority(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0", SDL_HINT_OVERRIDE);
  // Ctrl+C in the terminal ends the program as usual instead of becoming an event the
  // window program never asked for.
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);

  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    report_no_display(SDL_GetError());
    return nullptr;
  }
  // Another client may destroy one of our windows at any time; Xlib's default answer to
  // the errors that follow would end the program.
  x11::InstallErrorHandler();
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_SetEventFilter(watch_event, nullptr);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) {
    report_no_display("the X11 video driver is not active");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_DisplayMode mode{};
  int hz = 60;
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
  state().frame_ticks = SDL_GetPerformanceFrequency() / static_cast<Uint64>(hz);
  state().frame_ms = 1000.0 / hz;
  SDL_StartTextInput();
  return &kSdlHost;
}

}  // namespace

const Host* sdl_host() {
  static const Host* host = start();
  return host;
}

namespace detail {

void SdlFlushNow(SurfaceId id) {
  if (Surface* s = find(id)) flush(*s);
}

bool SdlHasPending(SurfaceId id) {
  const Surface* s = find(id);
  return s && !s->pending.empty();
}

bool SdlSurfaceConverts(SurfaceId id) {
  const Surface* s = find(id);
  return s && s->converts;
}

double SdlFrameIntervalMs() {
  return state().frame_ms;
}

bool SdlSurfaceOnScreen(SurfaceId id) {
  const Surface* s = find(id);
  return s && x11::OnScreen(s->x11);
}

int SdlPresentationCount(SurfaceId id) {
  const Surface* s = find(id);
  return s ? s->flushes : 0;
}

bool SdlAudioIdle() {
  const SDL_AudioDeviceID device = state().audio.device;
  return device == 0 || SDL_GetQueuedAudioSize(device) == 0;
}

void SdlCloseAudio() {
  Audio& a = state().audio;
  if (a.device != 0) SDL_CloseAudioDevice(a.device);
  a.device = 0;
}

}  // namespace detail
}  // namespace w16::host
