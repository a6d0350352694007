/*
 * Plays a second X client for tests, so what the host shows other clients is checked from outside.
 * ReadProperty and RequestOnGoneWindow each open a connection, finish their work and close it
 * again, sharing nothing between calls. BellWatcher keeps its connection for its whole life,
 * because bells arrive as events on the connection that selected them. It must exist before the
 * bell is rung, and Bells then counts what has queued up.
 */
#include "tests/platform/host/x_client.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <thread>

namespace sdltest {

Property ReadProperty(const std::string& display, unsigned long window, const char* name) {
  Property p;
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return p;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Reads at most 64 values. Xlib hands format 32 data back as an array of C long, even where long
  // is 64 bits wide, hence the cast to long below.
  if (XGetWindowProperty(d, window, XInternAtom(d, name, False), 0, 64, False, AnyPropertyType,
                         &type, &format, &count, &after, &data) == Success &&
      data && format == 32) {
    const auto* v = reinterpret_cast<const long*>(data);
    p.values.assign(v, v + count);
    if (type == XA_ATOM) {
      for (long atom : p.values) {
        char* text = XGetAtomName(d, static_cast<Atom>(atom));
        p.atom_names.emplace_back(text ? text : "");
        if (text) XFree(text);
      }
    }
  }
  if (data) XFree(data);
  XCloseDisplay(d);
  return p;
}

void RequestOnGoneWindow(const std::string& display, GoneWindowRequest request) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return;
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(d, w);
  if (request == GoneWindowRequest::SendEvent) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.format = 8;
    XSendEvent(d, w, False, NoEventMask, &e);
  } else {
    XMapWindow(d, w);
  }
  // Waits until the server has handled the requests, so the error has reached the handler before
  // this returns.
  XSync(d, False);
  XCloseDisplay(d);
}

BellWatcher::BellWatcher(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  m_display = d;
  if (!d) return;
  int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(d, &opcode, &m_event_base, &error, &major, &minor)) return;
  XkbSelectEvents(d, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
  // The selection must be in force at the server before the constructor returns, or a bell rung
  // right afterwards by another client could be missed.
  XSync(d, False);
  m_ok = true;
}

BellWatcher::~BellWatcher() {
  if (m_display) XCloseDisplay(static_cast<Display*>(m_display));
}

// Needs ok() to be true. Polls every 5 ms and drains the whole queue each time, so the result can
// exceed `enough`; `window` is left alone when no bell came.
int BellWatcher::Bells(int enough, std::chrono::milliseconds most, unsigned long* window) {
  auto* d = static_cast<Display*>(m_display);
  int bells = 0;
  const auto until = std::chrono::steady_clock::now() + most;
  while (bells < enough && std::chrono::steady_clock::now() < until) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      const auto* xkb = reinterpret_cast<const XkbAnyEvent*>(&e);
      // All events of the keyboard extension share one event code, so xkb_type must be checked
      // too.
      if (e.type == m_event_base && xkb->xkb_type == XkbBellNotify) {
        ++bells;
        *window = reinterpret_cast<const XkbBellNotifyEvent*>(&e)->window;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return bells;
}

}  // namespace sdltest
