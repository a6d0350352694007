// The frame every dialog template of the program shares: the 8-point "MS Sans Serif" of
// DS_SETFONT, with the name, caption, place, size, style and controls of its own.
#pragma once

#include <utility>
#include <vector>

#include "platform/user/resources.h"

inline w16::DialogTemplate ProgramDialog(const char* name, const char* caption, int x, int y,
                                         int cx, int cy, w16::DWORD style,
                                         std::vector<w16::DialogItem> controls) {
  return w16::DialogTemplate{
      name, caption, x, y, cx, cy, style, "MS Sans Serif", 8, std::move(controls)};
}
