/*
 * Encodes packed red, green, blue bytes as a PNG through libpng's simplified API.
 */
#include "tests/support/png_write.h"

#include <png.h>

namespace w16::testing {

bool WritePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGB;
  // The stride w * 3 leaves no row padding; rgb must hold h such rows.
  int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), w * 3, nullptr);
  png_image_free(&image);
  return ok != 0;
}

}  // namespace w16::testing
