// The SDL2 host's desktop services: cursors, mouse capture, beeps, the clipboard and the
// screen size.
#include <algorithm>
#include <cstring>

#include "platform/host/sdl/state.h"

namespace w16::host::sdl {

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

// The beep is the X server's bell, rung for the window with the keyboard (or any of
// ours): the desktop turns it into its alert sound or flash, or silences it, as the user
// chose. No audio device is opened, so no sound server is started for it either.
void beep(unsigned) {
  const Surface* s = nullptr;
  if (SDL_Window* focus = SDL_GetKeyboardFocus()) s = find(find_by_window(SDL_GetWindowID(focus)));
  for (auto it = state().surfaces.begin(); !s && it != state().surfaces.end(); ++it) {
    if (it->second->x11.display) s = it->second.get();
  }
  if (s) x11::Bell(s->x11);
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
}  // namespace w16::host::sdl
