/*
 * Builds a new square picture and leaves the icon as it is. Whole multiples take a copying path
 * that returns early; other sizes go through a weighted sum over source pixels. The icon must have
 * positive sides and pixels, as the code divides by the sides.
 */
#include "icon_scale.h"

#include <algorithm>

std::vector<std::uint32_t> ScaleIcon(const w16::IconImage& icon, int size) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  const int w = icon.width;
  const int h = icon.height;
  auto at = [&](int x, int y) { return icon.pixels[static_cast<std::size_t>(y * w + x)]; };
  if (size % w == 0 && size % h == 0) {
    // From 32 to 64 pixels, output column 5 reads source column 5 * 32 / 64 = 2.
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        out[static_cast<std::size_t>(y * size + x)] = at(x * w / size, y * h / size);
    return out;
  }
  // Area averaging in units of 1/size of a source pixel: output pixel (x, y) covers
  // source columns [x*w, (x+1)*w) / size and rows likewise.
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double a = 0, r = 0, g = 0, b = 0, total = 0;
      // From 32 to 24 rows, output row 1 spans 32 to 64 in these units: source rows 1 and 2,
      // covered by 16 each.
      for (int sy = y * h / size; sy < std::min(h, ((y + 1) * h + size - 1) / size); ++sy) {
        const double cover_y = std::min((y + 1) * h, (sy + 1) * size) - std::max(y * h, sy * size);
        for (int sx = x * w / size; sx < std::min(w, ((x + 1) * w + size - 1) / size); ++sx) {
          const double cover_x =
              std::min((x + 1) * w, (sx + 1) * size) - std::max(x * w, sx * size);
          const double weight = cover_x * cover_y;
          if (weight <= 0) continue;
          const std::uint32_t p = at(sx, sy);
          const double alpha = (p >> 24) / 255.0;
          a += alpha * weight;
          r += ((p >> 16) & 0xFF) * alpha * weight;
          g += ((p >> 8) & 0xFF) * alpha * weight;
          b += (p & 0xFF) * alpha * weight;
          total += weight;
        }
      }
      std::uint32_t pixel = 0;
      // Colours are divided by the alpha sum, so a fully transparent area stays 0 instead of
      // dividing by zero.
      if (a > 0) {
        auto channel = [](double v) {
          return static_cast<std::uint32_t>(std::clamp(v + 0.5, 0.0, 255.0));
        };
        pixel = channel(a / total * 255.0) << 24 | channel(r / a) << 16 | channel(g / a) << 8 |
                channel(b / a);
      }
      out[static_cast<std::size_t>(y * size + x)] = pixel;
    }
  }
  return out;
}
