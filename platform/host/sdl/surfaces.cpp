// The SDL2 host's surfaces: native windows made for the layer's top-level windows, their
// framebuffers, showing, moving, titles and icons.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/host/sdl/detail.h"
#include "platform/host/sdl/state.h"
#include "platform/user/input.h"

namespace w16::host::sdl {

namespace {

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

}  // namespace

// True when the window's size no longer matches the pixels we hold (the desktop resized
// it): SDL has then invalidated the window surface and refuses to show it.
bool outdated(const Surface& s) {
  int w = 0, h = 0;
  SDL_GetWindowSize(s.window, &w, &h);
  return s.stale || !s.native || w != s.native->w || h != s.native->h;
}

namespace {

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

}  // namespace

// SDL waits for the window manager to unmap a window it hides (also when it destroys a
// shown one); a window destroyed from outside never is, and the wait would never end, so
// the host puts the notice in the queue itself.
void unblock_sdl_unmap_wait(Surface& s) {
  if (!x11::Exists(s.x11)) x11::QueueUnmapNotify(s.x11);
}

namespace {

bool decorated(const Surface& s) {
  return (s.flags & kSurfaceDecorated) && !(s.flags & kSurfacePopupMenu);
}

}  // namespace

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

namespace {

// A window that moves shows again what it held back off the screen (see add_pending), as
// far as it is on the screen now, at the next service of the desktop. Without a
// compositor the server asks for it too (an exposure); a compositor keeps the window's
// old pixels and asks for nothing.
void note_move(Surface& s, int x, int y) {
  if (!s.held_back || (x == s.x && y == s.y)) return;
  s.held_back = false;
  s.exposed = true;
}

}  // namespace

// The geometry SDL has for the window, handed to the layer when it differs from what the
// layer knows (the desktop placed, moved or resized the window).
void sync_geometry(SurfaceId id) {
  Surface* s = find(id);
  if (!s) return;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(s->window, &x, &y);
  SDL_GetWindowSize(s->window, &w, &h);
  if (x == s->x && y == s->y && w == s->w && h == s->h) return;
  note_move(*s, x, y);
  s->x = x;
  s->y = y;
  s->w = w;
  s->h = h;
  input::SurfaceMoved(id, x, y, w, h);
}

namespace {

// The window manager places a new window's frame where the window was asked to be, so
// its client area would land lower and to the right by the frame; the layer's positions
// are client positions. Before mapping, the frame is asked for and the window moved by it,
// so that the client area lands where asked (and a frame asked to be above the screen
// stays on it).
void place_for_frame(Surface& s) {
  if (!decorated(s)) return;
  auto known = state().frame_extents.find(s.flags);
  if (known == state().frame_extents.end()) {
    x11::FrameExtents frame;
    if (!x11::RequestFrameExtents(s.x11, 500, &frame)) return;
    known = state().frame_extents.emplace(s.flags, frame).first;
  }
  int x = s.x - known->second.left;
  int y = s.y - known->second.top;
  if (s.x >= 0 && x < 0) x = 0;
  if (s.y >= 0 && y < 0) y = 0;
  x11::MoveUnmapped(s.x11, x, y);
}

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

}  // namespace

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
  note_move(*s, x, y);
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
  s->minimized_by_program = state == WindowState::Minimized;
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
// The largest client area the surface may have: the desktop's work area (the screen less
// its panels) less the frame the window manager puts around the surface, which is what a
// maximised window gets. A larger one would reach off the screen, where the window
// manager may put its caption out of reach, and every pixel of it would still be painted.
void largest_size(SurfaceId id, int* w, int* h) {
  SDL_Rect area{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0)
    SDL_GetDisplayBounds(0, &area);
  x11::FrameExtents frame;
  if (Surface* s = find(id); s && decorated(*s)) {
    auto known = state().frame_extents.find(s->flags);
    if (known != state().frame_extents.end())
      frame = known->second;
    else
      x11::ReadFrameExtents(s->x11, &frame);
  }
  if (w) *w = std::max(1, area.w - frame.left - frame.right);
  if (h) *h = std::max(1, area.h - frame.top - frame.bottom);
}

}  // namespace w16::host::sdl

namespace w16::host::detail {

bool SdlSurfaceConverts(SurfaceId id) {
  const sdl::Surface* s = sdl::find(id);
  return s && s->converts;
}

bool SdlSurfaceOnScreen(SurfaceId id) {
  const sdl::Surface* s = sdl::find(id);
  return s && x11::OnScreen(s->x11);
}

unsigned long SdlNativeWindow(SurfaceId id) {
  const sdl::Surface* s = sdl::find(id);
  return s ? s->x11.window : 0;
}

}  // namespace w16::host::detail
