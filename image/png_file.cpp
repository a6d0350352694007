#include "image/png_file.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "image/dibfile.h"

namespace {

void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  *error = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The colour table as PNG palette entries, grown with black entries to cover every
// pixel value the picture holds (a pattern may use indices past its own table).
std::vector<png_color> Palette(const BYTE* dib) {
  const BYTE* bits = DibBits(dib);
  const DWORD rowBytes = DibRowBytes(dib);
  int highest = 0;
  for (int r = 0; r < DibHeight(dib); ++r) {
    const BYTE* row = bits + static_cast<std::size_t>(r) * rowBytes;
    highest = std::max<int>(highest, *std::max_element(row, row + DibWidth(dib)));
  }
  const bool core = DibHeaderSize(dib) == 12;
  const std::size_t entrySize = core ? 3 : 4;
  const std::size_t count = std::min<std::size_t>(DibNumColors(dib), 256);
  std::vector<png_color> palette(std::max<std::size_t>(count, highest + 1));
  const BYTE* table = dib + DibHeaderSize(dib);
  for (std::size_t i = 0; i < count; ++i) {
    const BYTE* entry = table + i * entrySize;  // blue, green, red
    palette[i] = png_color{entry[2], entry[1], entry[0]};
  }
  return palette;
}

}  // namespace

bool WritePngFile(std::FILE* file, const BYTE* dib, std::string& error) {
  const int width = DibWidth(dib);
  const int height = DibHeight(dib);
  // A true-colour image (24 bits, blue-green-red) is written as RGB, an 8-bit one with its
  // colour table as the palette.
  const bool trueColour = DibBitCount(dib) == 24;
  const std::vector<png_color> palette = trueColour ? std::vector<png_color>{} : Palette(dib);
  std::vector<png_bytep> rows(height);
  const BYTE* bits = DibBits(dib);
  for (int i = 0; i < height; ++i) {  // PNG rows run from the top, DIB rows from the bottom
    rows[i] =
        const_cast<png_bytep>(bits + static_cast<std::size_t>(height - 1 - i) * DibRowBytes(dib));
  }

  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (png == nullptr) {
    error = "cannot start the PNG writer";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    if (error.empty()) error = "cannot write the PNG file";
    return false;
  }
  png_init_io(png, file);
  // A true-colour stereogram's rows repeat and blend along the row: the one "sub" filter
  // makes a smaller file than libpng's search over the five, in about two thirds the time.
  if (trueColour) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, width, height, 8,
               trueColour ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!trueColour) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  if (trueColour) png_set_bgr(png);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool EncodePng(const BYTE* dib, std::vector<BYTE>& bytes, std::string& error) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* memory = open_memstream(&buffer, &size);
  if (memory == nullptr) {
    error = "not enough memory for the PNG file";
    return false;
  }
  const bool written = WritePngFile(memory, dib, error);
  const bool closed = std::fclose(memory) == 0;
  if (written && closed) bytes.assign(buffer, buffer + size);
  std::free(buffer);
  if (written && !closed) error = "not enough memory for the PNG file";
  return written && closed;
}

std::int16_t DibWritePngFile(const char* path, const BYTE* dib, int* system_error) {
  std::vector<BYTE> bytes;
  std::string error;
  if (!EncodePng(dib, bytes, error)) {
    errno = ENOMEM;
    if (system_error != nullptr) *system_error = ENOMEM;
    return -1;
  }
  return WriteWholeFile(path, bytes.data(), bytes.size(), system_error);
}
