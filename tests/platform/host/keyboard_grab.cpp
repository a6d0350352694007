/*
 * Holds an active keyboard grab, taken on the root window over an X connection of its own, from
 * construction until the destructor releases it and closes the connection.
 */
#include "tests/platform/host/keyboard_grab.h"

#include <X11/Xlib.h>

namespace sdltest {

KeyboardGrab::KeyboardGrab(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  m_display = d;
  // m_grabbed stays false, so ok() reports this failure too.
  if (!d) return;
  m_grabbed = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync,
                            CurrentTime) == GrabSuccess;
  XSync(d, False);
}

KeyboardGrab::~KeyboardGrab() {
  auto* d = static_cast<Display*>(m_display);
  if (!d) return;
  if (m_grabbed) XUngrabKeyboard(d, CurrentTime);
  XCloseDisplay(d);
}

}  // namespace sdltest
