// The headless host's test side: what tests need to look at and drive besides the host
// contract. Framebuffers live in memory, the desktop is a virtual screen, and when a
// message loop would block the host asks the test's script what to do next.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace w16::host::headless {

struct SurfaceState {
  SurfaceId id = 0;
  int x = 0, y = 0, w = 0, h = 0;  // client area on the virtual screen
  std::string title;
  unsigned flags = 0;
  SurfaceId owner = 0;
  bool visible = false;
  bool minimized = false;           // set_window_state
  int presents = 0;                 // calls of present()
  std::vector<RECT> presented;      // every rectangle presented, in order
  std::vector<std::uint32_t> icon;  // set_icon's pixels, rows top first
};

// Forgets every surface and record and removes the script; the screen is 1280 by 1024.
void Reset();
void SetScreenSize(int w, int h);

// Called when a message loop finds nothing to do and would wait for input. It injects
// input (through w16::input), posts a message, or otherwise ends the loop, and returns
// true; returning false (or having no script) ends the test program loudly, since the
// loop would wait forever.
void SetScript(std::function<bool()> script);

const SurfaceState* Surface(SurfaceId id);
// Visible and hidden surfaces, topmost first, as shown and raised.
std::vector<SurfaceId> Stacking();
gdi::Framebuffer Pixels(SurfaceId id);

int BeepCount();
unsigned LastBeep();
CursorShape Cursor();
bool MouseCaptured();

}  // namespace w16::host::headless
