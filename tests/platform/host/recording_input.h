// A recording stand-in for the layer's input queue, so the SDL host can be tested
// without the windowing code: every input:: call the host makes is appended to a list.
#pragma once

#include <string>
#include <vector>

#include "platform/host/host.h"

namespace sdltest {

struct InputEvent {
  enum Kind { Move, Button, Wheel, Key, Text, Close, Focus, KeyboardTaken, Moved, Minimized, Lost };
  Kind kind = Move;
  int x = 0, y = 0, w = 0, h = 0;  // Move, Button, Wheel, Moved
  int button = 0, clicks = 0;      // Button
  int delta = 0;                   // Wheel
  unsigned vk = 0, modifiers = 0;  // Key; modifiers also for Text
  bool down = false;               // Button, Key; Focus: focused; Minimized: minimised
  bool repeat = false;
  std::string text;
  w16::host::SurfaceId surface = 0;  // Close, Focus, Moved, Minimized, Lost
};

std::vector<InputEvent>& Recorded();

}  // namespace sdltest
