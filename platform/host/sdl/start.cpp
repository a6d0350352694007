// The SDL2 host's start-up: SDL's hints, the X11 driver check and the host table. Every
// top-level surface is a native X11 window whose client area the layer paints through
// SDL's window framebuffer; native input is fed to the layer's input queue.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/host/sdl/state.h"

namespace w16::host {
namespace sdl {
namespace {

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
    .largest_size = largest_size,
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
  update_screen_bounds();
  SDL_DisplayMode mode{};
  int hz = 60;
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
  state().frame_ticks = SDL_GetPerformanceFrequency() / static_cast<Uint64>(hz);
  state().frame_ms = 1000.0 / hz;
  SDL_StartTextInput();
  return &kSdlHost;
}

}  // namespace
}  // namespace sdl

const Host* sdl_host() {
  static const Host* host = sdl::start();
  return host;
}

}  // namespace w16::host
