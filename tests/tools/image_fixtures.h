// Small PNG, JPEG and BMP files for the tool's tests, written with the libraries (PNG,
// JPEG) or byte by byte (BMP) so that every layout a reader takes can be made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tool_testing {

// A PNG file of `width` by `height`; `samples` are row by row from the top, `channels`
// per pixel (1 grey or palette index, 2 grey and alpha, 3 RGB, 4 RGBA) at `bits` (1 to
// 16). `palette` (RGB triples) makes it a palette image.
bool WriteTestPng(const std::string& path, int width, int height, int channels, int bits,
                  const std::vector<std::uint16_t>& samples,
                  const std::vector<std::uint8_t>& palette = {});

// A JPEG file at the given quality: 1 (grey) or 3 (RGB) components.
bool WriteTestJpeg(const std::string& path, int width, int height, int components,
                   const std::vector<std::uint8_t>& samples, int quality = 95);

// A BMP file of 1, 4, 8 or 24 bits with a 40-byte header: `pixels` are indices (or
// blue-green-red triples at 24 bits) row by row from the top, `colours` the colour table
// as RGB triples.
std::string TestBmp(int width, int height, int bits, const std::vector<std::uint8_t>& pixels,
                    const std::vector<std::uint8_t>& colours);

}  // namespace tool_testing
