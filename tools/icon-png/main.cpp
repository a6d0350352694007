// sterex-icon-png SIZE FILE: writes the STEREX icon at SIZE by SIZE pixels as a PNG file
// with an alpha channel.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "icon_scale.h"
#include "resources/program_resources.h"

namespace {

// Returns false when opening, encoding or closing fails; a file already begun is left in place.
bool WriteRgbaPng(const char* path, int size, const std::vector<std::uint32_t>& argb) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  // Created before setjmp, so that a jump back from an error does not skip its destructor.
  std::vector<png_byte> row(static_cast<std::size_t>(size) * 4);
  // With no error handlers given, libpng reports a failure by jumping back here with a nonzero
  // value, which leads to the else branch.
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const std::uint32_t p = argb[static_cast<std::size_t>(y * size + x)];
        png_byte* out = &row[static_cast<std::size_t>(x) * 4];
        // PNG wants the bytes as red, green, blue, alpha: 0x80FF4020 becomes FF 40 20 80.
        out[0] = static_cast<png_byte>(p >> 16);
        out[1] = static_cast<png_byte>(p >> 8);
        out[2] = static_cast<png_byte>(p);
        out[3] = static_cast<png_byte>(p >> 24);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  // Reached after success and failure alike.
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // The file is closed first, whatever ok says; buffered data may fail to be written only now.
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is no number gives 0 and so ends in the usage message.
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 1 || size > 1024) {
    std::fprintf(stderr, "usage: sterex-icon-png SIZE FILE (SIZE from 1 to 1024)\n");
    return 2;
  }
  const w16::IconImage icon = SterexIconImage();
  // ScaleIcon divides by both sides, so they must not be 0.
  if (icon.width <= 0 || icon.height <= 0 || !icon.pixels) {
    std::fprintf(stderr, "sterex-icon-png: the STEREX icon has no pixels\n");
    return 1;
  }
  if (!WriteRgbaPng(argv[2], size, ScaleIcon(icon, size))) {
    std::fprintf(stderr, "sterex-icon-png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
