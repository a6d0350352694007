// The width and height an image file declares, read from its header alone, so that a run
// over many files can check them all before it decodes any.
#pragma once

#include <cstdint>
#include <string>

struct ImageSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const ImageSize&) const = default;
};

// PNG (the IHDR chunk), JPEG (the first frame header) or BMP (its DIB header). False with
// a one-line reason in `error` for a file that cannot be read or is none of the three.
// The decoder checks the file again in full: this only reads what it says.
bool ReadImageSize(const std::string& path, ImageSize& size, std::string& error);
