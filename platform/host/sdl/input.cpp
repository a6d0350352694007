// The SDL2 host's input: SDL events become calls of the layer's input queue, with the
// classic key codes and modifiers.
#include "platform/user/input.h"

#include <cctype>
#include <vector>

#include "platform/host/sdl/state.h"
#include "platform/user/user.h"  // WHEEL_DELTA

namespace w16::host::sdl {

namespace {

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

// Restores a window the desktop put in a state its style has no box for (`box`); false
// when the state stands. A window the program minimised itself stays minimised.
bool undo_desktop_state(SurfaceId id, unsigned box) {
  Surface* s = find(id);
  if (!s || (s->flags & box) || !(s->flags & kSurfaceDecorated)) return false;
  if (box == kSurfaceMinimizeBox && s->minimized_by_program) return false;
  SDL_RestoreWindow(s->window);
  return true;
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
    // window state follows, so IsIconic and the system menu stay true to the screen. A
    // window whose style has no minimise (maximise) box is never left so: window managers
    // offer the buttons on every window whatever the hints say, and a minimised dialog
    // would leave its disabled owner with no way back.
    case SDL_WINDOWEVENT_MINIMIZED:
      if (undo_desktop_state(id, kSurfaceMinimizeBox)) break;
      input::SurfaceMinimized(id, true);
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      undo_desktop_state(id, kSurfaceMaximizeBox);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      if (Surface* s = find(id)) s->minimized_by_program = false;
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
    case SDL_DISPLAYEVENT:
      update_screen_bounds();
      break;
    case SDL_SYSWMEVENT:
      // SDL passes over the focus moves of a keyboard grab; the layer must hear of it, or
      // Alt of the desktop's Alt+Space would enter the menu bar when released.
      if (e.syswm.msg && e.syswm.msg->subsystem == SDL_SYSWM_X11 &&
          x11::KeyboardGrabbed(&e.syswm.msg->msg.x11.event))
        input::KeyboardTaken();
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

}  // namespace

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
}  // namespace w16::host::sdl
