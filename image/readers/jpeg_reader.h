// JPEG files: grey and colour (YCbCr or RGB), baseline or progressive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/readers/decoded_image.h"

// True when the bytes begin with a JPEG start-of-image marker.
bool IsJpegData(const std::uint8_t* data, std::size_t size);

// Decodes a whole JPEG file held in memory: a grey file as 8-bit grey, a colour file as
// Rgb, or as grey by luminance for ReadPurpose::Grey. A file the library would only
// warn about (cut short, corrupt data) is refused too, with a one-line reason in `error`.
bool ReadJpegData(const std::uint8_t* data, std::size_t size, ReadPurpose purpose,
                  const ReadLimits& limits, DecodedImage& image, std::string& error);
