// Writes test screenshots and samples as PNG files (libpng).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace w16::testing {

// An image of w by h pixels, 3 bytes (red, green, blue) each, row by row from the top.
bool WritePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgb);

// Stores a colour as pixel i of such an image.
inline void PutRgb(std::vector<std::uint8_t>& rgb, std::size_t i, COLORREF c) {
  rgb[i * 3] = GetRValue(c);
  rgb[i * 3 + 1] = GetGValue(c);
  rgb[i * 3 + 2] = GetBValue(c);
}

}  // namespace w16::testing
