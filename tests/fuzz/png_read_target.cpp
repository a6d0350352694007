// Fuzz target for the PNG reader: every input is decoded as a depth map and as a pattern;
// what comes out must keep the decoded image's invariants.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/readers/png_reader.h"
#include "image_read_target.h"

namespace {
volatile unsigned g_sink;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Smaller limits than the tool's, so that one input cannot take the fuzzer's memory.
  ReadLimits limits;
  limits.maxSide = 4096;
  limits.maxPixels = std::uint64_t{1} << 22;
  for (ReadPurpose purpose : {ReadPurpose::Grey, ReadPurpose::Colour}) {
    DecodedImage image;
    std::string error;
    const bool decoded = ReadPngData(data, size, purpose, limits, image, error);
    g_sink = CheckDecodedImage(image, decoded, error, limits);
  }
  // As a depth map into memory of its own (plain grey files decoded in one pass): the same
  // outcome and levels, and every row handed out inside what was started.
  std::vector<std::uint8_t> rows;
  std::vector<std::uint16_t> bottomUp;  // a plain 16-bit map, laid out in place
  std::uint32_t rowBytes = 0, width = 0, height = 0;
  const GreyRowTarget target{
      [&](std::uint32_t w, std::uint32_t h, int bits) {
        if (std::uint64_t{w} * h > limits.maxPixels) std::abort();
        rowBytes = w * static_cast<std::uint32_t>(bits / 8);
        height = h;
        rows.assign(std::size_t{rowBytes} * h, 0);
        return true;
      },
      [&](std::uint32_t y) -> void* {
        if (y >= height) std::abort();
        return rows.data() + std::size_t{y} * rowBytes;
      },
      [&](std::uint32_t w, std::uint32_t h, std::size_t levels) -> std::uint16_t* {
        if (std::uint64_t{w} * h > limits.maxPixels || levels < std::size_t{w} * h) std::abort();
        width = w;
        height = h;
        bottomUp.assign(levels, 0);
        return bottomUp.data();
      }};
  DecodedImage plain;
  std::string plainError;
  DecodedImage grey;
  std::string greyError;
  const bool intoRows =
      ReadPngData(data, size, ReadPurpose::Grey, limits, plain, plainError, &target);
  const bool intoImage = ReadPngData(data, size, ReadPurpose::Grey, limits, grey, greyError);
  if (intoRows != intoImage || plainError != greyError || !plain.samples.empty()) std::abort();
  if (intoRows) {
    for (std::size_t i = 0; i < grey.samples.size(); ++i) {
      std::uint16_t level;
      if (!bottomUp.empty()) {  // rows bottom first
        const std::size_t y = i / width, x = i % width;
        level = bottomUp[(height - 1 - y) * width + x];
      } else if (grey.bits == 16) {
        level = static_cast<std::uint16_t>(rows[2 * i] | rows[2 * i + 1] << 8);
      } else {
        level = rows[i];
      }
      if (level != grey.samples[i]) std::abort();
    }
  }
  return 0;
}
