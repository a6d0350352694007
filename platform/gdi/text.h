// Internal text drawing shared by TextOut, ExtTextOut and DrawText.
#pragma once

#include <cstdint>

#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"

namespace w16::detail {

// Sum of the advances of `count` characters (or of `dx` when given).
std::int64_t text_width(FontInstance& font, const unsigned char* text, int count, const int* dx);

struct TextRun {
  const unsigned char* text = nullptr;
  int count = 0;
  const int* dx = nullptr;                 // per-character advances, or null
  const std::uint8_t* mnemonic = nullptr;  // per character: 1 underlines it ("&" prefix)
};

// Draws a run whose cell has its top left at (left, top), framebuffer pixels, clipped to
// `clip` (framebuffer pixels inside the DC's clip). In OPAQUE mode the cell is filled
// with the background colour first. Returns false when the font cannot draw.
bool draw_text_run(DeviceContext& dc, Font& font, std::int64_t left, std::int64_t top,
                   const TextRun& run, const RECT& clip);

}  // namespace w16::detail
