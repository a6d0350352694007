// 8-bit test pictures with a colour table of a chosen size.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "image/dib.h"

namespace giftest {

struct DibDeleter {
  void operator()(BYTE* dib) const { DibFree(dib); }
};
using Picture = std::unique_ptr<BYTE, DibDeleter>;

// A picture of `width` by `height` whose colour table has `colours` entries (entry i is
// red i, green 255 - i, blue i / 2) and whose pixel at (x, y), y from the top, is
// value(x, y).
inline Picture MakePicture(int colours, int width, int height,
                           const std::function<int(int x, int y)>& value) {
  std::vector<BYTE> head(40 + 4 * static_cast<std::size_t>(colours), 0);
  head[0] = 40;
  head[12] = 1;  // planes
  head[14] = 8;  // bits per pixel
  head[32] = static_cast<BYTE>(colours & 0xFF);
  head[33] = static_cast<BYTE>(colours >> 8);
  for (int i = 0; i < colours; ++i) {
    head[40 + 4 * i + 0] = static_cast<BYTE>(i / 2);
    head[40 + 4 * i + 1] = static_cast<BYTE>(255 - i);
    head[40 + 4 * i + 2] = static_cast<BYTE>(i);
  }
  head[4] = head[8] = 1;
  Picture picture(
      DibCreate(head.data(), static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)));
  for (int y = 0; y < height; ++y) {
    BYTE* row = DibBits(picture.get()) + std::size_t{DibRowBytes(picture.get())} * (height - 1 - y);
    for (int x = 0; x < width; ++x) row[x] = static_cast<BYTE>(value(x, y));
  }
  return picture;
}

// The picture's pixels, top row first, as the decoder gives them.
inline std::vector<std::uint8_t> TopDownPixels(const BYTE* picture) {
  const int width = DibWidth(picture);
  const int height = DibHeight(picture);
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    const BYTE* row = DibBits(picture) + std::size_t{DibRowBytes(picture)} * (height - 1 - y);
    pixels.insert(pixels.end(), row, row + width);
  }
  return pixels;
}

}  // namespace giftest
