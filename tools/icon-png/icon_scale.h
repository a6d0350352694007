// Scales an icon to the sizes of a desktop icon theme.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/user/user.h"

// The icon at size by size pixels, 0xAARRGGBB, rows top first. Whole multiples of the
// icon's size repeat each pixel, so the pixel art stays sharp; other sizes average the
// covered area of every pixel (alpha-weighted, so transparent pixels add no colour).
std::vector<std::uint32_t> ScaleIcon(const w16::IconImage& icon, int size);
