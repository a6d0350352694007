// Fuzz target for the batch tool's decoding of BMP files (DecodeDib): the input becomes a
// file that DibReadFile reads, as the tool reads a BMP surface or pattern, and the image
// is decoded as a depth map and as a pattern. What comes out must keep the decoded
// image's invariants, and the two must agree: the depth map's levels are the luminance of
// the pattern's colours.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "image/dib.h"
#include "image/dibfile.h"
#include "image/readers/image_file.h"
#include "image_read_target.h"
#include "memory_file.h"

namespace {

volatile unsigned g_sink;

void CheckAgreement(const BYTE* dib, const DecodedImage& grey, const DecodedImage& colour) {
  const int bitCount = DibBitCount(dib);
  if (grey.width != DibWidth(dib) || grey.height != DibHeight(dib)) std::abort();
  if (colour.width != grey.width || colour.height != grey.height) std::abort();
  if (grey.layout != ImageLayout::Grey || grey.bits != 8 || colour.bits != 8) std::abort();
  const bool rgb = bitCount == 24;
  if (colour.layout != (rgb ? ImageLayout::Rgb : ImageLayout::Indexed)) std::abort();
  if (!rgb && colour.palette.size() != std::size_t{1} << bitCount) std::abort();
  for (std::size_t i = 0; i < grey.samples.size(); ++i) {
    std::uint16_t level;
    if (rgb) {
      level =
          Luminance(colour.samples[3 * i], colour.samples[3 * i + 1], colour.samples[3 * i + 2]);
    } else {
      const RgbColour c = colour.palette[colour.samples[i]];
      level = Luminance(c.red, c.green, c.blue);
    }
    if (grey.samples[i] != level) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const MemoryFile input("bmp-fuzz-input");
  input.fill(data, size);
  // Smaller limits than the tool's, so that one input cannot take the fuzzer's memory and
  // images past them are reached by short inputs.
  ReadLimits limits;
  limits.maxSide = 4096;
  limits.maxPixels = std::uint64_t{1} << 22;

  DibReadError reason = DibReadError::None;
  PackedDib dib = DibReadFile(input.path.c_str(), &reason);
  if (dib == nullptr) {
    if (reason == DibReadError::None) std::abort();
    g_sink = CheckDecodedImage(DecodedImage{}, false, DibReadErrorText(reason), limits);
    return 0;
  }
  DecodedImage grey, colour;
  std::string greyError, colourError;
  const bool greyDecoded = DecodeDib(dib, ReadPurpose::Grey, limits, grey, greyError);
  const bool colourDecoded = DecodeDib(dib, ReadPurpose::Colour, limits, colour, colourError);
  g_sink = CheckDecodedImage(grey, greyDecoded, greyError, limits) +
           CheckDecodedImage(colour, colourDecoded, colourError, limits);
  if (greyDecoded != colourDecoded) std::abort();
  if (greyDecoded) CheckAgreement(dib, grey, colour);
  DibFree(dib);
  return 0;
}
