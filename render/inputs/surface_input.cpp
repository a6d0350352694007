/*
 * Loads a depth map into a SurfaceInput, as either an 8-bit DIB or 16-bit levels with a
 * DeepSurface describing them. ReadSurfaceFile sends PNG and JPEG to ReadPngOrJpegSurface, which
 * decodes into the final storage, keeps an 8-bit DIB as it is, and passes other depths through a
 * DecodedImage to SurfaceFromImage. Rows end up bottom first on each path, and inversion is
 * applied to the levels before the surface is handed over. SetUpForSurface then picks the render
 * setup that matches the storage.
 */
#include "render/inputs/surface_input.h"

#include <algorithm>
#include <cerrno>
#include <new>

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
    // The top row goes last: with a height of 3, y = 0 is written to row 2 and y = 2 to row 0.
    BYTE* row = bits + static_cast<std::size_t>(image.height - 1 - y) * DibRowBytes(dib.get());
    const std::uint16_t* in = image.samples.data() + static_cast<std::size_t>(y) * image.width;
    for (std::uint32_t x = 0; x < image.width; ++x) row[x] = static_cast<BYTE>(in[x]);
  }
  return dib;
}

// Two rows are the minimum because PrepareSurfaceSampling rounds the height down to even, which
// would leave a single row with nothing to sample. `error` is written only when the result is
// true.
bool TooSmall(std::uint32_t width, std::uint32_t height, std::string& error) {
  if (width >= 1 && height >= 2) return false;
  error = "the surface must be at least 1 pixel wide and 2 high";
  return true;
}

// Level v becomes 255 - v.
void InvertLevels(BYTE* dib) {
  BYTE* bits = DibBits(dib);
  // DibRowBytes counts whole stored rows, so any padding at their ends is inverted along with the
  // pixels.
  const std::size_t bytes = std::size_t{DibRowBytes(dib)} * DibHeight(dib);
  for (std::size_t i = 0; i < bytes; ++i) bits[i] = static_cast<BYTE>(255 - bits[i]);
}

}  // namespace

// `surface` must come in empty: whether its dib is set decides, here and in the row callback, if
// the image is taken as 8-bit. ReadSurfaceFile clears it before calling.
bool ReadPngOrJpegSurface(const std::string& file, bool invert, SurfaceInput& surface,
                          std::string& error) {
  DecodedImage image;
  std::uint32_t height = 0;
  GreyRowTarget target;
  // Allocates the storage once the size and depth are known, and records the height, which the row
  // callback needs to count from the bottom. A failed allocation is returned as false instead of
  // leaving as an exception.
  target.start = [&](std::uint32_t w, std::uint32_t h, int bits) {
    height = h;
    if (bits == 8) {
      surface.dib.reset(
          DibCreate(nullptr, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h)));
      return surface.dib != nullptr;
    }
    try {
      surface.levels.resize(std::size_t{w} * h);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  };
  // A plain 16-bit map is inflated into the levels themselves and laid out there.
  target.bottomUp16 = [&](std::uint32_t, std::uint32_t h, std::size_t levels) -> std::uint16_t* {
    height = h;
    try {
      // The requested count may exceed width times height; the surplus is cut off after reading.
      surface.levels.resize(levels);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    return surface.levels.data();
  };
  target.row = [&](std::uint32_t y) -> void* {
    const std::size_t fromBottom = height - 1 - y;
    if (surface.dib)
      return DibBits(surface.dib.get()) + fromBottom * DibRowBytes(surface.dib.get());
    // The levels were sized as width times height, so dividing by the height gives the row length:
    // 40 levels in 4 rows make 10, and y = 0 starts at level 30.
    return surface.levels.data() + fromBottom * (surface.levels.size() / height);
  };
  if (!ReadPngOrJpegFile(file, ReadPurpose::Grey, ReadLimits{}, image, error, &target) ||
      TooSmall(image.width, image.height, error)) {
    // Drops whatever was allocated or partly decoded, so a failed read leaves an empty surface.
    surface = SurfaceInput{};
    return false;
  }
  if (surface.dib) {
    if (invert) InvertLevels(surface.dib.get());
    return true;
  }
  surface.levels.resize(std::size_t{image.width} * image.height);  // no room left over
  if (invert) {
    for (std::uint16_t& v : surface.levels) v = static_cast<std::uint16_t>(65535 - v);
  }
  // The description points into surface.levels, so it is made after the final resize; resizing the
  // vector later could leave it dangling.
  surface.deep =
      DeepSurface{static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height),
                  surface.levels.data(), image.width};
  return true;
}

// Takes the image by value so that inverting changes this function's own copy; callers can move
// theirs in to avoid copying the samples.
bool SurfaceFromImage(DecodedImage image, bool invert, SurfaceInput& surface, std::string& error) {
  surface = SurfaceInput{};
  if (TooSmall(image.width, image.height, error)) return false;
  if (invert) {
    // The top level depends on the depth: 200 becomes 55 at 8 bits, and 1000 becomes 64535 at 16.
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
  if (format == ImageFormat::Png || format == ImageFormat::Jpeg) {
    std::string reason;
    if (!ReadPngOrJpegSurface(file, invert, surface, reason)) {
      error = path + ": " + reason;
      return false;
    }
    return true;
  }
  // Declared outside the block so that the decoded levels outlive the file's DIB, which is
  // released before SurfaceFromImage allocates the surface.
  DecodedImage image;
  {
    DibReadError reason = DibReadError::None;
    Dib dib(DibReadFile(file.c_str(), &reason));
    if (!dib) {
      error = path + ": " + DibReadErrorMessage(reason, errno);
      return false;
    }
    if (DibBitCount(dib.get()) == 8) {
      // The window program's surface: the pixel values are the levels, whatever the
      // colour table says.
      if (TooSmall(DibWidth(dib.get()), DibHeight(dib.get()), error)) {
        error = path + ": " + error;
        return false;
      }
      if (invert) InvertLevels(dib.get());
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

// A surface without a DIB counts as deep, even an empty one, so call this only after one of the
// readers has returned true. The surface must stay alive while the render core reads it.
RenderRefusal SetUpForSurface(const BYTE* pattern, const SurfaceInput& surface, BYTE* picture) {
  if (surface.IsDeep()) return RenderSetupDeep(pattern, surface.deep, picture);
  return RenderSetup(pattern, surface.dib.get(), picture);
}
