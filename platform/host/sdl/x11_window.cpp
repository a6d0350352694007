// X11 details of the SDL2 host's native windows (see x11_window.h). Window manager
// conventions used: the Motif hints (_MOTIF_WM_HINTS), the extended hints' window type,
// _NET_REQUEST_FRAME_EXTENTS and _NET_FRAME_EXTENTS.
#include "platform/host/sdl/x11_window.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <set>

namespace w16::host::x11 {
namespace {

// The Motif hints: which functions the window manager offers and which decorations it
// draws. The values are the ones every window manager that reads these hints uses.
constexpr long kHintsFunctions = 1L << 0;
constexpr long kHintsDecorations = 1L << 1;
constexpr long kFuncResize = 1L << 1;
constexpr long kFuncMove = 1L << 2;
constexpr long kFuncMinimize = 1L << 3;
constexpr long kFuncMaximize = 1L << 4;
constexpr long kFuncClose = 1L << 5;
constexpr long kDecorBorder = 1L << 1;
constexpr long kDecorResizeHandle = 1L << 2;
constexpr long kDecorTitle = 1L << 3;
constexpr long kDecorMenu = 1L << 4;
constexpr long kDecorMinimize = 1L << 5;
constexpr long kDecorMaximize = 1L << 6;

int g_errors = 0;

int OnXError(Display* display, XErrorEvent* e) {
  ++g_errors;
  // SDL wakes its waiting event loop with a message that it sends, on a connection of its
  // own, to the newest of our windows. When the program has just destroyed that window
  // (a drop-down menu that closed) on the main connection, the server may take the
  // destruction first and refuse the message. Nothing is lost: the loop is awake anyway.
  // The host itself sends messages only to the root window.
  if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
  // Each kind once: a window destroyed from outside makes a burst of the same error.
  static std::set<int> reported;
  if (reported.size() < 32 && reported.insert(e->error_code).second) {
    char text[128] = "";
    XGetErrorText(display, e->error_code, text, sizeof text);
    std::fprintf(stderr,
                 "sterex: the X server refused a request (%s, request %d); going on, a window "
                 "may have been closed from outside\n",
                 text, e->request_code);
  }
  return 0;
}

Display* display_of(const NativeWindow& w) {
  return static_cast<Display*>(w.display);
}

bool supports(Display* d, Atom wanted) {
  const Atom supported = XInternAtom(d, "_NET_SUPPORTED", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(d, DefaultRootWindow(d), supported, 0, 4096, False, XA_ATOM, &type,
                         &format, &count, &after, &data) == Success &&
      data && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
  }
  if (data) XFree(data);
  return found;
}

bool read_extents(Display* d, Window w, Atom extents, long out[4]) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool ok = false;
  if (XGetWindowProperty(d, w, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 32 && count == 4) {
    const auto* v = reinterpret_cast<const long*>(data);
    for (int i = 0; i < 4; ++i) out[i] = v[i];
    ok = true;
  }
  if (data) XFree(data);
  return ok;
}

}  // namespace

void InstallErrorHandler() {
  static const bool installed = [] {
    XSetErrorHandler(OnXError);
    return true;
  }();
  (void)installed;
}

int ErrorCount() {
  return g_errors;
}

void SetFrame(const NativeWindow& w, const Frame& frame) {
  Display* d = display_of(w);
  if (!d || !w.window) return;
  long functions = kFuncMove;
  long decorations = kDecorBorder | kDecorTitle | kDecorMenu;
  if (frame.close) functions |= kFuncClose;
  if (frame.resizable) {
    functions |= kFuncResize;
    decorations |= kDecorResizeHandle;
  }
  if (frame.minimize) {
    functions |= kFuncMinimize;
    decorations |= kDecorMinimize;
  }
  if (frame.maximize) {
    functions |= kFuncMaximize;
    decorations |= kDecorMaximize;
  }
  const long hints[5] = {kHintsFunctions | kHintsDecorations, functions, decorations, 0, 0};
  const Atom motif = XInternAtom(d, "_MOTIF_WM_HINTS", False);
  XChangeProperty(d, w.window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
  if (frame.dialog) {
    const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialog = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(d, w.window, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dialog), 1);
  }
  XFlush(d);
}

// _NET_FRAME_EXTENTS: left, right, top, bottom.
FrameExtents to_frame(const long v[4]) {
  return {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
          static_cast<int>(v[3])};
}

bool RequestFrameExtents(const NativeWindow& w, int timeout_ms, FrameExtents* frame) {
  Display* d = display_of(w);
  if (!d || !w.window) return false;
  const Atom request = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
  if (!supports(d, request)) return false;
  const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
  // An answer is the property appearing anew: a value left from an earlier mapping would
  // otherwise be taken for one.
  XDeleteProperty(d, w.window, extents);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w.window;
  e.xclient.message_type = request;
  e.xclient.format = 32;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  long v[4] = {};
  for (;;) {
    if (read_extents(d, w.window, extents, v)) {
      *frame = to_frame(v);
      return true;
    }
    if (std::chrono::steady_clock::now() >= until) return false;
    const timespec pause{0, 1'000'000};
    nanosleep(&pause, nullptr);
  }
}

bool ReadFrameExtents(const NativeWindow& w, FrameExtents* frame) {
  Display* d = display_of(w);
  if (!d || !w.window) return false;
  long v[4] = {};
  if (!read_extents(d, w.window, XInternAtom(d, "_NET_FRAME_EXTENTS", False), v)) return false;
  *frame = to_frame(v);
  return true;
}

void LeavePlacementToDesktop(const NativeWindow& w) {
  Display* d = display_of(w);
  if (!d || !w.window) return;
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  long supplied = 0;
  if (XGetWMNormalHints(d, w.window, hints, &supplied)) {
    hints->flags &= ~(USPosition | PPosition);
    XSetWMNormalHints(d, w.window, hints);
    XFlush(d);
  }
  XFree(hints);
}

void MoveUnmapped(const NativeWindow& w, int x, int y) {
  Display* d = display_of(w);
  if (!d || !w.window) return;
  XMoveWindow(d, w.window, x, y);
  XFlush(d);
}

bool OnScreen(const NativeWindow& w) {
  Display* d = display_of(w);
  if (!d || !w.window) return false;
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, w.window, &a)) return false;
  return a.map_state == IsViewable;
}

bool Exists(const NativeWindow& w) {
  Display* d = display_of(w);
  if (!d || !w.window) return false;
  XWindowAttributes a{};
  return XGetWindowAttributes(d, w.window, &a) != 0;
}

void QueueUnmapNotify(const NativeWindow& w) {
  Display* d = display_of(w);
  if (!d || !w.window) return;
  XEvent e{};
  e.xunmap.type = UnmapNotify;
  e.xunmap.display = d;
  e.xunmap.event = w.window;
  e.xunmap.window = w.window;
  XPutBackEvent(d, &e);
}

void Bell(const NativeWindow& w) {
  Display* d = display_of(w);
  if (!d) return;
  if (!XkbBell(d, w.window, 0, None)) XBell(d, 0);
  XFlush(d);
}

unsigned long DestroyedWindow(const void* xevent) {
  const auto* e = static_cast<const XEvent*>(xevent);
  return e && e->type == DestroyNotify ? e->xdestroywindow.window : 0;
}

bool KeyboardGrabbed(const void* xevent) {
  const auto* e = static_cast<const XEvent*>(xevent);
  return e && e->type == FocusOut && e->xfocus.mode == NotifyGrab;
}

}  // namespace w16::host::x11
