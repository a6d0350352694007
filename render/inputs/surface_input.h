// The surface (depth map) from a file: 8-bit BMP as the window program reads it, BMP of
// other depths, PNG and JPEG; a 16-bit map keeps its 16 bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/dib_handle.h"
#include "image/readers/decoded_image.h"
#include "render/picture_rows.h"

struct SurfaceInput {
  Dib dib;                            // an 8-bit surface
  std::vector<std::uint16_t> levels;  // or 16-bit levels, rows bottom first
  DeepSurface deep;                   // ... described for the render core
  bool IsDeep() const { return dib == nullptr; }
};

// Reads the surface. `invert` swaps near and far (level v becomes 255 - v, or 65535 - v
// at 16 bits). False with "path: reason" in `error`.
bool ReadSurfaceFile(const std::string& path, bool invert, SurfaceInput& surface,
                     std::string& error);

// A PNG or JPEG depth map decoded straight into the surface, rows bottom first (a plain
// grey PNG in one pass). `invert` as for ReadSurfaceFile. False with the reader's one-line
// reason in `error`.
bool ReadPngOrJpegSurface(const std::string& file, bool invert, SurfaceInput& surface,
                          std::string& error);

// The surface from an image the readers decoded for ReadPurpose::Grey: 8-bit levels as an
// 8-bit DIB, 16-bit levels kept. `invert` as for ReadSurfaceFile. False with a one-line
// reason in `error`.
bool SurfaceFromImage(DecodedImage image, bool invert, SurfaceInput& surface, std::string& error);

// Sets up the render core for the surface (RenderSetup or RenderSetupDeep).
RenderRefusal SetUpForSurface(const BYTE* pattern, const SurfaceInput& surface, BYTE* picture);
