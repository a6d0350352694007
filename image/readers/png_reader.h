// PNG files: grey (1 to 16 bits), grey with alpha, RGB, RGBA (8 or 16 bits) and palette
// images, interlaced or not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/readers/decoded_image.h"

// True when the bytes begin with the PNG signature.
bool IsPngData(const std::uint8_t* data, std::size_t size);

// Decodes a whole PNG file held in memory. Returns false with a one-line reason in `error`
// for a broken, truncated or oversized file; `image` is then left empty. With a `target`
// (for ReadPurpose::Grey), the levels go there row by row and image.samples stays empty.
bool ReadPngData(const std::uint8_t* data, std::size_t size, ReadPurpose purpose,
                 const ReadLimits& limits, DecodedImage& image, std::string& error,
                 const GreyRowTarget* target = nullptr);
