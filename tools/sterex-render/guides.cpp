#include "guides.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/readers/decoded_image.h"
#include "render/render_state.h"

namespace {

// The band's height for a picture of `rows` rows.
int BandHeight(int rows) {
  return std::max(24, rows / 16);
}

}  // namespace

double FarPlaneSeparation() {
  const RenderStateRecord& s = RenderState;
  // The lowest level's height as the depth lookup gives it (DepthScale includes
  // Multiplication; SurfaceMin does not).
  const double lowest = s.SurfaceMin / static_cast<double>(s.PixelSize);
  const double z = lowest * s.DepthScale + s.DepthOffset;
  const double d = s.PictureDistance;
  return 2.0 * s.EyeX * (d - z) / (2 * d - z) / s.PixelSize;
}

Dib AddGuides(const BYTE* picture, double separation, std::string& error) {
  const int width = DibWidth(picture);
  const int rows = DibHeight(picture);
  const int band = BandHeight(rows);
  if (rows + band > 32767) {
    error =
        "the picture is too high for --guides (at most " + std::to_string(32767 - band) + " rows)";
    return nullptr;
  }
  Dib out(
      DibCreate(picture, static_cast<std::int16_t>(width), static_cast<std::int16_t>(rows + band)));
  if (!out) {
    error = "not enough memory for the guides";
    return nullptr;
  }
  // Rows are stored bottom first: the picture's rows are the bottom ones.
  const std::size_t rowBytes = DibRowBytes(picture);
  std::memcpy(DibBits(out.get()), DibBits(picture), rowBytes * rows);

  // The brightest and darkest entries of the colour table.
  const bool core = DibHeaderSize(picture) == 12;
  const BYTE* table = picture + DibHeaderSize(picture);
  const int colours = static_cast<int>(std::min<DWORD>(DibNumColors(picture), 256));
  int bright = 0, dark = 0;
  int brightest = -1, darkest = 65536;
  for (int i = 0; i < colours; ++i) {
    const BYTE* e = table + i * (core ? 3 : 4);  // blue, green, red
    const int y = Luminance(e[2], e[1], e[0]);
    if (y > brightest) brightest = y, bright = i;
    if (y < darkest) darkest = y, dark = i;
  }

  if (!std::isfinite(separation)) separation = 0;
  separation = std::clamp(separation, 0.0, 2.0 * width);  // marks off the picture are not drawn
  // The marks lie a whole number of pixels apart, the separation rounded once: rounding
  // each mark on its own could put them a pixel nearer or farther than the picture repeats.
  const int apart = static_cast<int>(std::lround(separation));
  const int side = std::max(3, band / 3);
  const int top = (band - side) / 2;  // from the top of the band
  const int left = static_cast<int>(std::lround((width - apart - side) / 2.0));
  for (int y = 0; y < band; ++y) {
    BYTE* row = DibBits(out.get()) + (rows + band - 1 - y) * rowBytes;
    std::memset(row, bright, width);
    if (y < top || y >= top + side) continue;
    for (int first : {left, left + apart}) {
      for (int x = std::max(0, first); x < std::min(width, first + side); ++x) {
        row[x] = static_cast<BYTE>(dark);
      }
    }
  }
  return out;
}
