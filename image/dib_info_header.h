// A copy of an image under the 40-byte information header, the one header every viewer
// reads: an image made from a pattern keeps the pattern's header, which may be a core
// header or a shortened or extended information header.
#pragma once

#include "image/dib.h"

// A new image with the pixels and colours of `dib` (1, 4, 8 or 24 bits, uncompressed)
// under a 40-byte header that counts its colour table explicitly; null when the block
// cannot be had. The caller releases it with DibFree.
PackedDib DibWithInfoHeader(const BYTE* dib);
