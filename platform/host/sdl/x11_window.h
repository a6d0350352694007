// What the SDL2 host asks of X11 directly, for what SDL does not offer: the window
// manager's decorations and window type, placement that accounts for the frame, whether
// a window is on the screen, and surviving what other clients do to our windows. Plain
// handles here, so that this header brings in neither Xlib nor SDL.
#pragma once

namespace w16::host::x11 {

struct NativeWindow {
  void* display = nullptr;   // Display*
  unsigned long window = 0;  // Window
};

// What the window manager is asked to offer around a window.
struct Frame {
  bool dialog = false;  // the desktop's dialog window type
  bool close = false;   // a close button (the window has a system menu)
  bool minimize = false;
  bool maximize = false;
  bool resizable = false;
};

// Protocol errors that another client can cause at any time (a window of ours destroyed
// from outside) are reported on stderr once per kind and otherwise ignored, instead of
// Xlib's default of ending the program; SDL's wake-up message refused for a window just
// destroyed is not reported. Installed once; later calls do nothing.
void InstallErrorHandler();
// How many protocol errors the handler has seen so far.
int ErrorCount();

// Sets the window manager hints for the frame: functions and decorations, and the window
// type for dialogs. Call before the window is mapped.
void SetFrame(const NativeWindow& w, const Frame& frame);

// The widths of the frame the window manager puts around a window, on each side.
struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// Asks the window manager which frame it will put around the (unmapped) window and waits
// up to `timeout_ms` for the answer. False when there is no window manager that answers.
bool RequestFrameExtents(const NativeWindow& w, int timeout_ms, FrameExtents* frame);
// The frame the window manager has put around the (mapped) window; false when it says none.
bool ReadFrameExtents(const NativeWindow& w, FrameExtents* frame);

// Takes back the position the window asked for (the program- and user-specified position
// hints), so that the window manager places the (unmapped) window by its own policy.
void LeavePlacementToDesktop(const NativeWindow& w);

// Moves the (unmapped) window's top-left corner to x, y on the root window.
void MoveUnmapped(const NativeWindow& w, int x, int y);

// True once the window and all its ancestors are mapped, so that drawing reaches the
// screen.
bool OnScreen(const NativeWindow& w);

// Whether the window still exists on the server.
bool Exists(const NativeWindow& w);
// Puts an UnmapNotify for the window in the client's event queue, for code that waits for
// one from a window that can no longer send it.
void QueueUnmapNotify(const NativeWindow& w);

// Rings the X server's bell at its default volume, for the window (the keyboard
// extension's bell, which desktops answer with their own alert; the core bell without it).
void Bell(const NativeWindow& w);

// The window an X event (an XEvent*) says was destroyed, or 0 for any other event.
unsigned long DestroyedWindow(const void* xevent);

// Whether an X event (an XEvent*) tells that the desktop grabbed the keyboard away from
// one of the program's windows for a moment: its own shortcut or window menu.
bool KeyboardGrabbed(const void* xevent);

}  // namespace w16::host::x11
