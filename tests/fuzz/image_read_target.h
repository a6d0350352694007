// The checks every image-reader fuzz target makes on what a reader returns.
#pragma once

#include <cstdlib>
#include <string>

#include "image/readers/decoded_image.h"

// Aborts (so that the fuzzer reports it) when a decoded image breaks its own invariants:
// a size within the limits it was read with, the sample count, the sample range for its
// depth, and every index inside the palette; or when a refusal has no one-line reason.
inline unsigned CheckDecodedImage(const DecodedImage& image, bool decoded, const std::string& error,
                                  const ReadLimits& limits) {
  if (!decoded) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    if (!image.samples.empty()) std::abort();
    return 0;
  }
  const std::size_t perPixel = image.layout == ImageLayout::Rgb ? 3 : 1;
  if (image.width == 0 || image.height == 0) std::abort();
  if (image.width > limits.maxSide || image.height > limits.maxSide ||
      std::uint64_t{image.width} * image.height > limits.maxPixels) {
    std::abort();
  }
  if (image.samples.size() != std::size_t{image.width} * image.height * perPixel) std::abort();
  const unsigned maximum = image.bits == 16 ? 65535 : 255;
  unsigned sum = 0;
  for (std::uint16_t s : image.samples) {
    if (s > maximum) std::abort();
    if (image.layout == ImageLayout::Indexed && s >= image.palette.size()) std::abort();
    sum += s;
  }
  return sum;
}
