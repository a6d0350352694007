/*
 * Implements the w16::input entry points so that each call appends one InputEvent to a single
 * list, which a test reads through Recorded(). A function sets the kind and the fields its
 * arguments supply, leaving the rest as InputEvent initialises them. Events stay in call order and
 * nothing here empties the list, so clear it before counting new ones.
 */
#include "tests/platform/host/recording_input.h"

#include "platform/user/input.h"

namespace sdltest {

std::vector<InputEvent>& Recorded() {
  // Created on the first call and shared by all callers; a reference to an element may dangle
  // after the next push_back.
  static std::vector<InputEvent> events;
  return events;
}

}  // namespace sdltest

namespace w16::input {

using sdltest::InputEvent;
using sdltest::Recorded;

void MouseMove(int x, int y) {
  InputEvent e;
  e.kind = InputEvent::Move;
  e.x = x;
  e.y = y;
  Recorded().push_back(e);
}

void MouseButton(int x, int y, int button, bool down, int clicks) {
  InputEvent e;
  e.kind = InputEvent::Button;
  e.x = x;
  e.y = y;
  e.button = button;
  e.down = down;
  e.clicks = clicks;
  Recorded().push_back(e);
}

void MouseWheel(int x, int y, int delta) {
  InputEvent e;
  e.kind = InputEvent::Wheel;
  e.x = x;
  e.y = y;
  e.delta = delta;
  Recorded().push_back(e);
}

void Key(UINT vk, bool down, unsigned modifiers, bool repeat) {
  InputEvent e;
  e.kind = InputEvent::Key;
  e.vk = vk;
  e.down = down;
  e.modifiers = modifiers;
  e.repeat = repeat;
  Recorded().push_back(e);
}

void Text(const char* utf8, unsigned modifiers) {
  InputEvent e;
  e.kind = InputEvent::Text;
  e.text = utf8;
  e.modifiers = modifiers;
  Recorded().push_back(e);
}

void CloseRequest(host::SurfaceId surface) {
  InputEvent e;
  e.kind = InputEvent::Close;
  e.surface = surface;
  Recorded().push_back(e);
}

void FocusChanged(host::SurfaceId surface, bool focused) {
  InputEvent e;
  e.kind = InputEvent::Focus;
  e.surface = surface;
  // Gain and loss share one kind: losing the focus is a Focus event with down false.
  e.down = focused;
  Recorded().push_back(e);
}

void KeyboardTaken() {
  InputEvent e;
  e.kind = InputEvent::KeyboardTaken;
  Recorded().push_back(e);
}

void SurfaceMoved(host::SurfaceId surface, int x, int y, int w, int h) {
  InputEvent e;
  e.kind = InputEvent::Moved;
  e.surface = surface;
  e.x = x;
  e.y = y;
  e.w = w;
  e.h = h;
  Recorded().push_back(e);
}

void SurfaceMinimized(host::SurfaceId surface, bool minimized) {
  InputEvent e;
  e.kind = InputEvent::Minimized;
  e.surface = surface;
  // Here down holds the window state: true when minimized, false when no longer so.
  e.down = minimized;
  Recorded().push_back(e);
}

void SurfaceLost(host::SurfaceId surface) {
  InputEvent e;
  e.kind = InputEvent::Lost;
  e.surface = surface;
  Recorded().push_back(e);
}

}  // namespace w16::input
