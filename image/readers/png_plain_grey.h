// Grey PNG depth maps, the common kind, decoded in one pass with libdeflate: its
// whole-buffer inflate takes about a third of the time of zlib's streaming one that libpng
// drives. Only the plain case is taken: IHDR first, grey of 8 bits (16 bits where the
// target lays the levels out in place, GreyRowTarget::bottomUp16) without interlacing,
// the image data in consecutive IDAT chunks whose CRCs hold, no other critical chunk, an
// IEND, exactly the rows' bytes in one zlib stream whose Adler-32 holds, and the five
// filter types. Anything else, and any fault, is left to libpng (false), which then reads
// or refuses the file with its own reason.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/readers/decoded_image.h"

// Whether four bytes can be a chunk's type: letters only. libpng refuses any other.
inline bool IsPngChunkType(const std::uint8_t* type) {
  for (int i = 0; i < 4; ++i) {
    const std::uint8_t c = type[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

// Decodes into the target (and sets the image's size, layout and depth, leaving its
// samples empty). False, with nothing reported, when the file is not of the plain kind or
// is broken, or the target cannot hold it; the target may then have been started.
bool DecodePlainGreyPng(const std::uint8_t* data, std::size_t size, const ReadLimits& limits,
                        DecodedImage& image, const GreyRowTarget& target);
