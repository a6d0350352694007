/*
 * Stretches 8-bit images sideways by copying whole pixel bytes, so no new colours arise. Both
 * functions check their input, get the result from DibCreate with the source as template, then
 * fill it row by row. The caller owns the returned block.
 */
#include "image/dib_widen.h"

#include <algorithm>
#include <cstddef>
#include <vector>

PackedDib DibWidenColumns(const BYTE* dib, std::int16_t width) {
  if (width <= 0 || DibBitCount(dib) != 8) return nullptr;
  const int from = DibWidth(dib);
  const int rows = DibHeight(dib);
  if (from <= 0) return nullptr;
  PackedDib wide = DibCreate(dib, width, static_cast<std::int16_t>(rows));
  if (wide == nullptr) return nullptr;
  // The source column under the centre of every new column: (2i + 1) x from / (2 width).
  std::vector<int> source(static_cast<std::size_t>(width));
  // Integer division picks the column. From 3 columns to 7, i = 2 gives 5 x 3 / 14 = 1, and the
  // whole row reads 0 0 1 1 1 2 2.
  for (int i = 0; i < width; ++i) {
    source[static_cast<std::size_t>(i)] =
        static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * from / (2 * std::int64_t{width}));
  }
  const DWORD fromBytes = DibRowBytes(dib);
  const DWORD toBytes = DibRowBytes(wide);
  for (int r = 0; r < rows; ++r) {
    // Both images store rows in the same order, so r needs no flipping, but their row lengths
    // differ.
    const BYTE* in = DibBits(dib) + static_cast<std::size_t>(r) * fromBytes;
    BYTE* out = DibBits(wide) + static_cast<std::size_t>(r) * toBytes;
    for (int i = 0; i < width; ++i) out[i] = in[source[static_cast<std::size_t>(i)]];
  }
  return wide;
}

PackedDib DibRepeatColumns(const BYTE* dib, int factor, int columns) {
  if (DibBitCount(dib) != 8) return nullptr;
  const int from = std::min<int>(columns, DibWidth(dib));
  const std::int64_t width = std::int64_t{from} * factor;
  // Tested in 64 bits before the 16-bit cast: 300 columns times 200 is 60000 and is refused.
  if (from <= 0 || factor <= 0 || width > 32767) return nullptr;
  const int rows = DibHeight(dib);
  PackedDib wide =
      DibCreate(dib, static_cast<std::int16_t>(width), static_cast<std::int16_t>(rows));
  if (wide == nullptr) return nullptr;
  const DWORD fromBytes = DibRowBytes(dib);
  const DWORD toBytes = DibRowBytes(wide);
  for (int r = 0; r < rows; ++r) {
    const BYTE* in = DibBits(dib) + static_cast<std::size_t>(r) * fromBytes;
    BYTE* out = DibBits(wide) + static_cast<std::size_t>(r) * toBytes;
    for (int i = 0; i < width; ++i) out[i] = in[i / factor];
  }
  return wide;
}
