// The SDL2 host's shared state: the surfaces with their native windows, and what each of
// the host's files offers the others. Private to platform/host/sdl/; the only place of the
// layer that includes SDL, with the files beside it.
//
// Files:
//   start.cpp        hints, driver check, the host table
//   surfaces.cpp     creation, framebuffers, showing, moving
//   presenting.cpp   dirty rectangles coalesced to the display's refresh rate
//   desktop.cpp      exposed surfaces shown again, windows destroyed from outside
//   input.cpp        SDL events -> input:: calls, key codes, modifiers
//   services.cpp     cursors, capture, beeps, clipboard, screen size
//   x11_window.cpp   what the host asks of X11 directly
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
// SDL_syswm.h brings in Xlib, whose macro of this name would hide the host's enum.
#undef CursorShape

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/sdl/x11_window.h"

namespace w16::host::sdl {

struct Surface {
  SDL_Window* window = nullptr;
  Uint32 window_id = 0;
  x11::NativeWindow x11;
  unsigned flags = 0;
  std::string title;  // UTF-8
  SurfaceId owner = 0;
  std::vector<std::uint32_t> icon;  // ARGB, as set_icon gave it
  int icon_w = 0, icon_h = 0;
  bool shown = false;                 // shown as far as the layer is concerned
  bool presented = false;             // the layer has presented pixels at least once
  bool minimized_by_program = false;  // set_window_state asked for it, not the desktop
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
  // Painted pixels off the screen were not shown: they are when the window moves.
  bool held_back = false;
  long long shown_pixels = 0;  // sent to the server, all presentations together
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
  bool quit = false;
  Uint64 pumps = 0;
  // The frames the window manager puts around decorated surfaces, by surface flags.
  std::map<unsigned, x11::FrameExtents> frame_extents;
  SDL_Rect screen{0, 0, 0, 0};  // the bounds of all displays, in screen coordinates
};

inline State& state() {
  static State s;
  return s;
}

inline Surface* find(SurfaceId id) {
  auto it = state().surfaces.find(id);
  return it == state().surfaces.end() ? nullptr : it->second.get();
}

// Events may still arrive for windows destroyed since: those find nothing.
inline SurfaceId find_by_window(Uint32 window_id) {
  for (auto& [id, s] : state().surfaces) {
    if (s->window_id == window_id) return id;
  }
  return 0;
}

// surfaces.cpp
bool outdated(const Surface& s);
void unblock_sdl_unmap_wait(Surface& s);
bool make_window(Surface& s);
void apply_icon(Surface& s);
void show_surface(Surface& s, bool visible, bool activate);
void sync_geometry(SurfaceId id);
SurfaceId create_surface(int x, int y, int w, int h, const char* title, unsigned flags,
                         SurfaceId owner);
void destroy_surface(SurfaceId id);
gdi::Framebuffer framebuffer(SurfaceId id);
void show(SurfaceId id, bool visible, bool activate);
void move_resize(SurfaceId id, int x, int y, int w, int h);
void set_title(SurfaceId id, const char* title);
void set_icon(SurfaceId id, int w, int h, const std::uint32_t* argb);
void raise(SurfaceId id);
void set_window_state(SurfaceId id, WindowState state);
void surface_position(SurfaceId id, int* x, int* y);
void largest_size(SurfaceId id, int* w, int* h);

// presenting.cpp
void update_screen_bounds();
void add_pending(Surface& s, int left, int top, int right, int bottom);
void flush(Surface& s);
double pending_pixels(const Surface& s);
void earn_credit(Surface& s, Uint64 now);
void flush_due();
int ms_until_due();
void present(SurfaceId id, const RECT* rects, int count);

// desktop.cpp
void repair(Surface& s);
int SDLCALL watch_event(void*, SDL_Event* e);
void read_desktop();
bool next_event(SDL_Event* e);
void service_desktop(bool in_pump);

// input.cpp
bool pump(bool wait, int timeout_ms);

// services.cpp
void set_cursor(CursorShape shape);
void capture_mouse(bool on);
void beep(unsigned);
bool get_clipboard_text(char* buffer, int size);
void set_clipboard_text(const char* text);
void screen_size(int* w, int* h);

}  // namespace w16::host::sdl
