/*
 * Builds the 8-bit, 256-colour DIB that serves as the pattern, from a file, a decoded image or a
 * random generator. A file is sniffed first: PNG and JPEG are decoded, an 8-bit DIB is handed back
 * as read, and a DIB of another depth is decoded like the rest. Decoded images then go through
 * PatternFromImage, which quantizes true colour and copies indices or greys directly. Failures
 * come back as a null Dib, and the file reader puts the path before the reason.
 */
#include "render/inputs/pattern_input.h"

#include <libimagequant.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <vector>

#include "image/dibfile.h"
#include "image/readers/image_file.h"

namespace {

// The colour table follows the header at four bytes an entry, so index 3 starts 12 bytes into it.
// The index is not checked here; callers keep it within 0 to 255.
void SetColour(BYTE* dib, int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  BYTE* entry = dib + DibHeaderSize(dib) + 4 * index;  // blue, green, red, 0
  entry[0] = blue;
  entry[1] = green;
  entry[2] = red;
  entry[3] = 0;
}

// An 8-bit DIB of the image's size whose 256 colours are black until set.
Dib BlankPattern(std::uint32_t width, std::uint32_t height) {
  Dib dib(DibCreate(nullptr, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)));
  if (dib) {
    // Entries a caller does not set later stay black, so a short palette leaves no undefined
    // colours.
    for (int i = 0; i < 256; ++i) SetColour(dib.get(), i, 0, 0, 0);
  }
  return dib;
}

// Null here means only that the DIB could not be created, which is why there is no error
// parameter.
Dib IndexedPattern(const DecodedImage& image) {
  Dib dib = BlankPattern(image.width, image.height);
  if (!dib) return nullptr;
  if (image.layout == ImageLayout::Indexed) {
    for (std::size_t i = 0; i < image.palette.size() && i < 256; ++i) {
      const RgbColour c = image.palette[i];
      SetColour(dib.get(), static_cast<int>(i), c.red, c.green, c.blue);
    }
  } else {
    for (int i = 0; i < 256; ++i) {
      const auto v = static_cast<std::uint8_t>(i);
      SetColour(dib.get(), i, v, v, v);
    }
  }
  for (std::uint32_t y = 0; y < image.height; ++y) {
    BYTE* row = DibRowFromTop(dib.get(), y);
    const std::uint16_t* in = image.samples.data() + static_cast<std::size_t>(y) * image.width;
    // Since 65535 = 255 * 257, dividing by 257 maps the full range, and the 128 rounds: 128 gives
    // 0, 129 gives 1 and 65535 gives 255.
    for (std::uint32_t x = 0; x < image.width; ++x) {
      // 16-bit grey to the nearest 8-bit grey.
      row[x] = static_cast<BYTE>(image.bits == 16 ? (in[x] + 128u) / 257u : in[x]);
    }
  }
  return dib;
}

// Expands the three samples of each pixel to opaque RGBA, lets libimagequant choose the colours,
// and copies its indices and palette into a DIB. The samples are narrowed to bytes without
// scaling, so they must already be 8-bit values.
Dib QuantizedPattern(const DecodedImage& image, bool dither, std::string& error) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(image.width) * image.height * 4);
  for (std::size_t i = 0, n = rgba.size() / 4; i < n; ++i) {
    for (int c = 0; c < 3; ++c)
      rgba[4 * i + c] = static_cast<std::uint8_t>(image.samples[3 * i + c]);
    rgba[4 * i + 3] = 255;
  }
  liq_attr* attr = liq_attr_create();
  liq_image* input = attr != nullptr
                         ? liq_image_create_rgba(attr, rgba.data(), static_cast<int>(image.width),
                                                 static_cast<int>(image.height), 0)
                         : nullptr;
  liq_result* result = nullptr;
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(image.width) * image.height);
  Dib dib;
  // The order matters: dithering and remapping need the result that quantizing creates. The first
  // step that fails ends the chain and leaves dib null, which sets the error below.
  if (input != nullptr && liq_set_max_colors(attr, 256) == LIQ_OK &&
      liq_image_quantize(input, attr, &result) == LIQ_OK &&
      liq_set_dithering_level(result, dither ? 1.0f : 0.0f) == LIQ_OK &&
      liq_write_remapped_image(result, input, indices.data(), indices.size()) == LIQ_OK) {
    dib = BlankPattern(image.width, image.height);
    if (dib) {
      // The palette belongs to the result, so its colours are copied out before
      // liq_result_destroy.
      const liq_palette* palette = liq_get_palette(result);
      for (unsigned i = 0; i < palette->count && i < 256; ++i) {
        const liq_color c = palette->entries[i];
        SetColour(dib.get(), static_cast<int>(i), c.r, c.g, c.b);
      }
      for (std::uint32_t y = 0; y < image.height; ++y) {
        // Copied row by row because the indices are packed from the top without gaps, while the
        // DIB has its own row order and row length.
        std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(y) * image.width, image.width,
                    DibRowFromTop(dib.get(), y));
      }
    }
  }
  if (!dib) error = "cannot reduce the pattern to 256 colours";
  // Reached on success and failure alike; the null checks cover the objects that were never made.
  if (result != nullptr) liq_result_destroy(result);
  if (input != nullptr) liq_image_destroy(input);
  if (attr != nullptr) liq_attr_destroy(attr);
  return dib;
}

}  // namespace

Dib PatternFromImage(const DecodedImage& image, bool dither, std::string& error) {
  std::string reason;
  Dib pattern = image.layout == ImageLayout::Rgb ? QuantizedPattern(image, dither, reason)
                                                 : IndexedPattern(image);
  // IndexedPattern gives no reason, so an empty one stands for a failed allocation. On success
  // `error` is left untouched.
  if (!pattern) error = reason.empty() ? "not enough memory for the pattern" : reason;
  return pattern;
}

Dib ReadPatternFile(const std::string& path, bool dither, std::string& error) {
  const std::string file = AsGiven(path);
  const ImageFormat format = SniffImageFormat(file);
  DecodedImage image;
  if (format == ImageFormat::Png || format == ImageFormat::Jpeg) {
    std::string reason;
    if (!ReadPngOrJpegFile(file, ReadPurpose::Colour, ReadLimits{}, image, reason)) {
      error = path + ": " + reason;
      return nullptr;
    }
  } else {
    DibReadError reason = DibReadError::None;
    Dib dib(DibReadFile(file.c_str(), &reason));
    if (!dib) {
      error = path + ": " + DibReadErrorMessage(reason, errno);
      return nullptr;
    }
    // The window program's pattern, header and colour table as they are: the picture is
    // made from them. Its sides are 16-bit in the render core, which would take a wider
    // one for a pattern without pixels.
    if (DibBitCount(dib.get()) == 8) {
      const std::string tooLarge = CheckImageSize(static_cast<std::uint32_t>(DibWidth(dib.get())),
                                                  static_cast<std::uint32_t>(DibHeight(dib.get())),
                                                  ReadLimits{.maxPixels = kAnyPixelCount});
      if (!tooLarge.empty()) {
        error = path + ": " + tooLarge;
        return nullptr;
      }
      return dib;
    }
    std::string refusal;
    if (!DecodeDib(dib.get(), ReadPurpose::Colour, ReadLimits{}, image, refusal)) {
      error = path + ": " + refusal;
      return nullptr;
    }
  }
  Dib pattern = PatternFromImage(image, dither, error);
  if (!pattern) error = path + ": " + error;
  return pattern;
}

Dib MakeRandomDotPattern(int width, int height, int colours, std::uint32_t seed) {
  // Equal seeds skip the reseeding in the other overload, so colours and dots come from one
  // unbroken sequence.
  return MakeRandomDotPattern(width, height, colours, seed, seed);
}

// Expects `colours` from 1 to 256, as each colour takes a palette entry and each dot is stored as
// a one-byte index.
Dib MakeRandomDotPattern(int width, int height, int colours, std::uint32_t colourSeed,
                         std::uint32_t dotSeed) {
  Dib dib = BlankPattern(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
  if (!dib) return nullptr;
  std::mt19937 random(colourSeed);
  // A number below n from the next 32 bits (multiply and shift: the same on every machine,
  // unlike the standard distributions).
  auto below = [&random](std::uint32_t n) {
    // The 64-bit product cannot overflow, and its upper half is below n: with n = 256, a draw of
    // 2^31 gives 128.
    return static_cast<std::uint32_t>((std::uint64_t{random()} * n) >> 32);
  };
  if (colours == 2) {
    // Entry 0 is already black from BlankPattern, so two colours use no draws.
    SetColour(dib.get(), 1, 255, 255, 255);
  } else {
    for (int i = 0; i < colours; ++i) {
      // Separate statements fix the order of the three draws; as arguments of one call they could
      // be evaluated in any order, and the same seed could give other colours.
      const auto red = static_cast<std::uint8_t>(below(256));
      const auto green = static_cast<std::uint8_t>(below(256));
      const auto blue = static_cast<std::uint8_t>(below(256));
      SetColour(dib.get(), i, red, green, blue);
    }
  }
  if (dotSeed != colourSeed) {
    random.seed(dotSeed);
    // Skips what the colours would have drawn, three numbers each: 16 colours skip 48.
    random.discard(colours == 2 ? 0 : 3 * static_cast<unsigned long long>(colours));
  }
  for (int y = 0; y < height; ++y) {
    BYTE* row = DibRowFromTop(dib.get(), y);
    for (int x = 0; x < width; ++x) {
      row[x] = static_cast<BYTE>(below(static_cast<std::uint32_t>(colours)));
    }
  }
  return dib;
}
