#include "render/inputs/surface_input.h"

#include <algorithm>

#include "image/dibfile.h"
#include "image/readers/image_file.h"

namespace {

// An 8-bit grey DIB holding the decoded levels (rows from the top become rows from the
// bottom).
Dib EightBitSurface(const DecodedImage& image) {
  Dib dib(DibCreate(nullptr, static_cast<std::int16_t>(image.width),
                    static_cast<std::int16_t>(image.height)));
  if (!dib) return nullptr;
  BYTE* bits = DibBits(dib.get());
  for (std::uint32_t y = 0; y < image.height; ++y) {
    BYTE* row = bits + static_cast<std::size_t>(image.height - 1 - y) * DibRowBytes(dib.get());
    const std::uint16_t* in = image.samples.data() + static_cast<std::size_t>(y) * image.width;
    for (std::uint32_t x = 0; x < image.width; ++x) row[x] = static_cast<BYTE>(in[x]);
  }
  return dib;
}

bool TooSmall(std::uint32_t width, std::uint32_t height, std::string& error) {
  if (width >= 1 && height >= 2) return false;
  error = "the surface must be at least 1 pixel wide and 2 high";
  return true;
}

}  // namespace

bool SurfaceFromImage(DecodedImage image, bool invert, SurfaceInput& surface, std::string& error) {
  surface = SurfaceInput{};
  if (TooSmall(image.width, image.height, error)) return false;
  if (invert) {
    const std::uint16_t top = image.bits == 16 ? 65535 : 255;
    for (std::uint16_t& v : image.samples) v = static_cast<std::uint16_t>(top - v);
  }
  if (image.bits == 8) {
    surface.dib = EightBitSurface(image);
    if (!surface.dib) {
      error = "not enough memory for the surface";
      return false;
    }
    return true;
  }
  // 16 bits: the rows are turned bottom first, as the render core reads surfaces.
  surface.levels.resize(image.samples.size());
  for (std::uint32_t y = 0; y < image.height; ++y) {
    const std::size_t from = static_cast<std::size_t>(y) * image.width;
    const std::size_t to = static_cast<std::size_t>(image.height - 1 - y) * image.width;
    std::copy_n(image.samples.begin() + from, image.width, surface.levels.begin() + to);
  }
  surface.deep =
      DeepSurface{static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height),
                  surface.levels.data(), image.width};
  return true;
}

bool ReadSurfaceFile(const std::string& path, bool invert, SurfaceInput& surface,
                     std::string& error) {
  surface = SurfaceInput{};
  const std::string file = AsGiven(path);
  const ImageFormat format = SniffImageFormat(file);
  DecodedImage image;
  if (format == ImageFormat::Png || format == ImageFormat::Jpeg) {
    std::string reason;
    if (!ReadPngOrJpegFile(file, ReadPurpose::Grey, ReadLimits{}, image, reason)) {
      error = path + ": " + reason;
      return false;
    }
  } else {
    DibReadError reason = DibReadError::None;
    Dib dib(DibReadFile(file.c_str(), &reason));
    if (!dib) {
      error = path + ": " + DibReadErrorText(reason);
      return false;
    }
    if (DibBitCount(dib.get()) == 8) {
      // The window program's surface: the pixel values are the levels, whatever the
      // colour table says.
      if (TooSmall(DibWidth(dib.get()), DibHeight(dib.get()), error)) {
        error = path + ": " + error;
        return false;
      }
      if (invert) {
        BYTE* bits = DibBits(dib.get());
        const std::size_t bytes = std::size_t{DibRowBytes(dib.get())} * DibHeight(dib.get());
        for (std::size_t i = 0; i < bytes; ++i) bits[i] = static_cast<BYTE>(255 - bits[i]);
      }
      surface.dib = std::move(dib);
      return true;
    }
    std::string refusal;
    if (!DecodeDib(dib.get(), ReadPurpose::Grey, ReadLimits{}, image, refusal)) {
      error = path + ": " + refusal;
      return false;
    }
  }
  if (!SurfaceFromImage(std::move(image), invert, surface, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

RenderRefusal SetUpForSurface(const BYTE* pattern, const SurfaceInput& surface, BYTE* picture) {
  if (surface.IsDeep()) return RenderSetupDeep(pattern, surface.deep, picture);
  return RenderSetup(pattern, surface.dib.get(), picture);
}
