#include "app/image_files.h"

#include <cerrno>
#include <new>

#include "image/dib_handle.h"
#include "image/dibfile.h"
#include "image/readers/image_file.h"
#include "render/inputs/pattern_input.h"
#include "render/inputs/surface_input.h"

namespace {

constexpr char kCannotOpenSurface[] = "Cannot open DIB surface file !";
constexpr char kSurfaceNotEightBit[] = "Opened DIB surface file has not 256 colors format !";

bool IsPngOrJpeg(const char* path) {
  const ImageFormat format = SniffImageFormat(path);
  return format == ImageFormat::Png || format == ImageFormat::Jpeg;
}

// A BMP file as the program has always read it. A refusal for the colour depth (16 or 32
// bits, compressed pixels) is one the user mends by changing the depth, so it is reported
// as such rather than as an unreadable file.
Dib ReadBmp(const char* path, const char* cannotOpen, const char* notEightBit,
            ImageRefusal& refusal) {
  DibReadError why = DibReadError::None;
  Dib dib(DibReadFile(path, &why));
  if (!dib) {
    const bool depth = why == DibReadError::BadBitCount || why == DibReadError::Compressed;
    refusal = ImageRefusal{depth ? notEightBit : cannotOpen, DibReadErrorMessage(why, errno)};
  }
  return dib;
}

// The 8-bit image of a 16-bit map: each level to the nearest 8-bit level.
PackedDib NearestEightBit(const DeepSurface& deep) {
  PackedDib dib = DibCreate(nullptr, static_cast<std::int16_t>(deep.width),
                            static_cast<std::int16_t>(deep.height));
  if (!dib) return nullptr;
  for (std::int32_t y = 0; y < deep.height; ++y) {
    BYTE* row = DibBits(dib) + static_cast<std::size_t>(y) * DibRowBytes(dib);
    const std::uint16_t* in = deep.levels + static_cast<std::size_t>(y) * deep.rowLevels;
    for (std::int32_t x = 0; x < deep.width; ++x) row[x] = static_cast<BYTE>((in[x] + 128u) / 257u);
  }
  return dib;
}

bool ReadSurfaceFromFile(const char* path, SurfaceImage& surface, ImageRefusal& refusal) {
  std::string reason;
  SurfaceInput input;
  if (IsPngOrJpeg(path)) {
    // As the batch tool reads it: straight into the surface.
    if (!ReadPngOrJpegSurface(path, false, input, reason)) {
      refusal = ImageRefusal{kCannotOpenSurface, reason};
      return false;
    }
  } else {
    Dib dib = ReadBmp(path, kCannotOpenSurface, kSurfaceNotEightBit, refusal);
    if (!dib) return false;
    if (DibBitCount(dib.get()) == 8) {
      surface = SurfaceImage{dib.release(), {}};
      return true;
    }
    DecodedImage image;
    if (!DecodeDib(dib.get(), ReadPurpose::Grey, ReadLimits{}, image, reason) ||
        !SurfaceFromImage(std::move(image), false, input, reason)) {
      refusal = ImageRefusal{kCannotOpenSurface, reason};
      return false;
    }
  }
  if (!input.IsDeep()) {
    surface = SurfaceImage{input.dib.release(), {}};
    return true;
  }
  PackedDib nearest = NearestEightBit(input.deep);
  if (!nearest) {
    refusal = ImageRefusal{kCannotOpenSurface, "not enough memory for the surface"};
    return false;
  }
  surface = SurfaceImage{nearest, std::move(input.levels)};
  return true;
}

PackedDib ReadPatternFromFile(const char* path, const char* cannotOpen, ImageRefusal& refusal) {
  DecodedImage image;
  std::string reason;
  if (IsPngOrJpeg(path)) {
    if (!ReadPngOrJpegFile(path, ReadPurpose::Colour, ReadLimits{}, image, reason)) {
      refusal = ImageRefusal{cannotOpen, reason};
      return nullptr;
    }
  } else {
    Dib dib = ReadBmp(path, cannotOpen, kPatternNotEightBit, refusal);
    if (!dib) return nullptr;
    if (DibBitCount(dib.get()) == 8) return dib.release();
    if (DibBitCount(dib.get()) != 24) {
      refusal = ImageRefusal{kPatternNotEightBit, {}};
      return nullptr;
    }
    if (!DecodeDib(dib.get(), ReadPurpose::Colour, ReadLimits{}, image, reason)) {
      refusal = ImageRefusal{cannotOpen, reason};
      return nullptr;
    }
  }
  Dib pattern = PatternFromImage(image, true, reason);
  if (!pattern) {
    refusal = ImageRefusal{cannotOpen, reason};
    return nullptr;
  }
  return pattern.release();
}

}  // namespace

// The sizes of a file's buffers come from the file: running out of memory for them is a
// refusal like a broken file, and the old image stays.
bool ReadSurfaceImage(const char* path, SurfaceImage& surface, ImageRefusal& refusal) {
  try {
    return ReadSurfaceFromFile(path, surface, refusal);
  } catch (const std::bad_alloc&) {
    refusal = ImageRefusal{kCannotOpenSurface, "not enough memory to read it"};
    return false;
  }
}

PackedDib ReadPatternImage(const char* path, const char* cannotOpen, ImageRefusal& refusal) {
  try {
    return ReadPatternFromFile(path, cannotOpen, refusal);
  } catch (const std::bad_alloc&) {
    refusal = ImageRefusal{cannotOpen, "not enough memory to read it"};
    return nullptr;
  }
}
