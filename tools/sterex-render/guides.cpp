#include "guides.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/settings/scene_settings.h"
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
  // The picture's pixel, which an oversampled set-up divides in the state.
  const double pixelSize = SceneSettings.PixelSize;
  // The lowest level's height as the depth lookup gives it (DepthScale includes
  // Multiplication; SurfaceMin does not).
  const double lowest = s.SurfaceMin / pixelSize;
  const double z = lowest * s.DepthScale + s.DepthOffset;
  const double d = s.PictureDistance;
  return 2.0 * s.EyeX * (d - z) / (2 * d - z) / pixelSize;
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

  // The brightest and darkest entries of the colour table, or of a true-colour picture's
  // pixels; a pixel is one byte (an index) or three (blue, green, red).
  const int pixelBytes = DibBitCount(picture) == 24 ? 3 : 1;
  BYTE bright[3] = {0, 0, 0}, dark[3] = {0, 0, 0};
  int brightest = -1, darkest = 65536;
  const auto consider = [&](const BYTE* bgr, const BYTE* value) {
    const int y = Luminance(bgr[2], bgr[1], bgr[0]);
    if (y > brightest) brightest = y, std::memcpy(bright, value, pixelBytes);
    if (y < darkest) darkest = y, std::memcpy(dark, value, pixelBytes);
  };
  if (pixelBytes == 3) {
    for (int r = 0; r < rows; ++r) {
      const BYTE* line = DibBits(picture) + r * rowBytes;
      for (int x = 0; x < width; ++x) consider(line + 3 * x, line + 3 * x);
    }
  } else {
    const bool core = DibHeaderSize(picture) == 12;
    const BYTE* table = picture + DibHeaderSize(picture);
    const int colours = static_cast<int>(std::min<DWORD>(DibNumColors(picture), 256));
    for (int i = 0; i < colours; ++i) {
      const BYTE index = static_cast<BYTE>(i);
      consider(table + i * (core ? 3 : 4), &index);
    }
  }
  const auto fill = [pixelBytes](BYTE* row, int from, int to, const BYTE* value) {
    for (int x = from; x < to; ++x) std::memcpy(row + x * pixelBytes, value, pixelBytes);
  };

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
    fill(row, 0, width, bright);
    if (y < top || y >= top + side) continue;
    for (int first : {left, left + apart}) {
      fill(row, std::max(0, first), std::min(width, first + side), dark);
    }
  }
  return out;
}
