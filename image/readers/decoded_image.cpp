/*
 * Shared groundwork for the decoders: a size check that answers with a refusal text, and a grey
 * conversion done in integers.
 */
#include "image/readers/decoded_image.h"

std::string CheckImageSize(std::uint64_t width, std::uint64_t height, const ReadLimits& limits) {
  if (width == 0 || height == 0) return "the image has no pixels";
  // Both sides pass the 32-bit maxSide before they are multiplied, so the product cannot overflow
  // 64 bits.
  if (width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels) {
    const std::string inAll = limits.maxPixels == kAnyPixelCount
                                  ? ""
                                  : " and " + std::to_string(limits.maxPixels) + " pixels in all";
    return "the image is " + std::to_string(width) + " by " + std::to_string(height) +
           " pixels; at most " + std::to_string(limits.maxSide) + " on a side" + inAll +
           " are read";
  }
  return "";
}

std::uint16_t Luminance(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  // In thousandths, exact in 64 bits for 16-bit inputs; halves round up.
  const std::uint64_t weighted =
      std::uint64_t{299} * red + std::uint64_t{587} * green + std::uint64_t{114} * blue;
  // The weights sum to 1000, so equal inputs come back unchanged; red 255 alone gives 76745 / 1000
  // = 76.
  return static_cast<std::uint16_t>((weighted + 500) / 1000);
}
