// The host contract: what the layer needs of a real (or pretend) screen. A host creates
// native top-level surfaces, gives their pixels, presents dirty rectangles and turns
// native input into calls of the layer's input queue (platform/user/input.h). Only
// host/sdl/ includes SDL.
#pragma once

#include <cstdint>

#include "platform/gdi/surface_dc.h"
#include "platform/types.h"

namespace w16::host {

using SurfaceId = int;  // > 0; 0 means none

enum SurfaceFlags : unsigned {
  kSurfaceDecorated = 1u << 0,  // caption and frame drawn by the desktop
  kSurfacePopupMenu = 1u << 1,  // drop-down menu or list: exactly placed, takes no focus
  kSurfaceResizable = 1u << 2,
  kSurfaceModal = 1u << 3,  // modal for its owner (a hint; the layer enforces it)
  // What the desktop's frame offers (decorated surfaces): a dialog's frame, a close
  // button (the window has a system menu), minimise and maximise buttons.
  kSurfaceDialog = 1u << 4,
  kSurfaceCloseBox = 1u << 5,
  kSurfaceMinimizeBox = 1u << 6,
  kSurfaceMaximizeBox = 1u << 7,
  // The program left the position to the system (CW_USEDEFAULT): the desktop places the
  // window when it is first shown, unless the program moves it before that.
  kSurfacePlacedByDesktop = 1u << 8,
};

enum class CursorShape { Arrow, IBeam, Wait, Cross, SizeAll };

// What the desktop shows of a top-level surface (set_window_state).
enum class WindowState { Normal, Minimized };

struct Host {
  const char* name;

  // Creates a hidden surface whose client area is w by h at screen position x, y.
  SurfaceId (*create_surface)(int x, int y, int w, int h, const char* title, unsigned flags,
                              SurfaceId owner);
  void (*destroy_surface)(SurfaceId id);
  // The surface's pixels; valid until the next resize or destruction.
  gdi::Framebuffer (*framebuffer)(SurfaceId id);
  // Shows painted pixels of the rectangles (surface coordinates).
  void (*present)(SurfaceId id, const RECT* rects, int count);
  void (*show)(SurfaceId id, bool visible, bool activate);
  void (*move_resize)(SurfaceId id, int x, int y, int w, int h);

  // Reads native input and feeds it to the layer's input queue. With `wait`, blocks until
  // at least one event arrived (or `timeout_ms` passed, when >= 0). Returns false when
  // the host can no longer deliver input.
  bool (*pump)(bool wait, int timeout_ms);

  // Optional hooks: may be null; the layer checks before calling.
  void (*set_title)(SurfaceId id, const char* title);
  void (*raise)(SurfaceId id);
  void (*set_cursor)(CursorShape shape);
  void (*beep)(unsigned type);
  void (*capture_mouse)(bool on);
  // The desktop's clipboard, text only. get returns false when it holds no text.
  bool (*get_clipboard_text)(char* buffer, int size);
  void (*set_clipboard_text)(const char* text);
  void (*screen_size)(int* w, int* h);
  // Where the desktop put the surface's client area (read back after showing).
  void (*surface_position)(SurfaceId id, int* x, int* y);
  // Minimises a shown surface to the desktop's task bar, or brings it back.
  void (*set_window_state)(SurfaceId id, WindowState state);
  // The picture the desktop shows for the surface: w by h pixels 0xAARRGGBB, rows top
  // first; the host copies them.
  void (*set_icon)(SurfaceId id, int w, int h, const std::uint32_t* argb);
  // The largest client area the surface may be given: what fits on the desktop's work
  // area inside the frame the desktop draws around it (a maximised window's size). The
  // layer limits the sizes the program asks for to it.
  void (*largest_size)(SurfaceId id, int* w, int* h);
};

// The compiled hosts by name; SelectHost below says which one runs.
struct HostEntry {
  const char* name;
  const Host* (*create)();  // null when this host cannot start here
};

const Host* headless_host();
const Host* sdl_host();  // null when not compiled in or when no display can be opened

// The active host; set once at start-up by SelectHost (or by tests).
const Host* current_host();
void set_current_host(const Host* host);
// Chooses and starts a host: the one the STEREX_HOST setting names, else `preferred`, else
// the SDL2 host. There is no silent fallback: a host that cannot start (no display for
// SDL2) or an unknown name prints a clear message to stderr and gives null, and the
// program exits nonzero. Headless runs only when asked for.
const Host* SelectHost(const char* preferred);

}  // namespace w16::host
