// Fuzz target for the JPEG reader: every input is decoded as a depth map and as a pattern;
// what comes out must keep the decoded image's invariants.
#include <cstddef>
#include <cstdint>

#include "image/readers/jpeg_reader.h"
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
    const bool decoded = ReadJpegData(data, size, purpose, limits, image, error);
    g_sink = CheckDecodedImage(image, decoded, error, limits);
  }
  return 0;
}
