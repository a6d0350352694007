// Widening an 8-bit image by repeating its columns.
#pragma once

#include <cstdint>

#include "image/dib.h"

// A copy of the 8-bit image `dib`, `width` columns wide and as high, with the same header
// and colour table: column i takes the source column nearest to its centre, i x (source
// width) / width, so each source column is repeated width / (source width) times, to one
// column more or less where that is not a whole number. Null when `width` is not above 0,
// the image is not 8-bit or the block cannot be had.
PackedDib DibWidenColumns(const BYTE* dib, std::int16_t width);

// A copy of the first `columns` columns of the 8-bit image `dib` (all of them when it has
// fewer), each repeated `factor` times side by side, with the same header and colour
// table. Null when the result would be wider than 32767 or not above 0, the image is not
// 8-bit or the block cannot be had.
PackedDib DibRepeatColumns(const BYTE* dib, int factor, int columns);
