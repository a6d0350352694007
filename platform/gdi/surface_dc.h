// How the windowing code hands a piece of a framebuffer to GDI. Not part of the program's
// interface: USER calls these from GetDC, GetWindowDC, BeginPaint and their releases.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace w16::gdi {

// A 32-bit framebuffer, pixels 0x00RRGGBB, `pitch` in pixels.
struct Framebuffer {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
};

// A device context drawing into `target`: logical (0, 0) lies at `origin` (framebuffer
// pixels), and nothing is painted outside `clip` (framebuffer pixels, intersected with
// the framebuffer). The DC starts with the default objects: black pen, white brush,
// system font, black text on white, OPAQUE, TA_LEFT | TA_TOP, position (0, 0).
HDC CreateSurfaceDC(const Framebuffer& target, POINT origin, RECT clip);
// Deletes the DC; objects selected into it are not deleted.
void DestroySurfaceDC(HDC dc);
// Narrows the clip of an existing DC (framebuffer pixels); used for child clipping.
void SetSurfaceDCClip(HDC dc, RECT clip);
// The rectangle of the framebuffer painted through this DC since it was created, for the
// host's dirty-rectangle presentation (empty when nothing was drawn).
RECT SurfaceDCDirtyRect(HDC dc);

}  // namespace w16::gdi
