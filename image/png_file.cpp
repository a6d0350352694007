#include "image/png_file.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/dibfile.h"
#include "image/png_segments.h"

namespace {

void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  *error = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng's own writer reports every failed write as "Write Error": this one gives the
// system's reason (a full disk, a file-size limit).
void OnPngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
  errno = 0;
  if (std::fwrite(data, 1, length, file) != length) {
    png_error(png, errno != 0 ? std::strerror(errno) : "the file cannot be written");
  }
}

void OnPngFlush(png_structp png) {
  auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
  errno = 0;
  if (std::fflush(file) != 0) {
    png_error(png, errno != 0 ? std::strerror(errno) : "the file cannot be written");
  }
}

// The colour table as PNG palette entries, grown with black entries to cover every
// pixel value the picture holds (a pattern may use indices past its own table).
std::vector<png_color> Palette(const BYTE* dib, int highest) {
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

void AppendBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
}

// One chunk: length, type, data, CRC of type and data.
bool WriteChunk(std::FILE* file, const char* type, const std::uint8_t* data, std::size_t size) {
  std::string head;
  AppendBigEndian(head, static_cast<std::uint32_t>(size));
  head.append(type, 4);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  if (size != 0) crc = crc32_z(crc, data, size);  // (a null buffer would restart the CRC)
  std::string tail;
  AppendBigEndian(tail, static_cast<std::uint32_t>(crc));
  return std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
         (size == 0 || std::fwrite(data, 1, size, file) == size) &&
         std::fwrite(tail.data(), 1, tail.size(), file) == tail.size();
}

// An 8-bit image with its palette, the rows unfiltered (as libpng writes palette images)
// and compressed in segments on the threads.
bool WriteIndexedPng(std::FILE* file, const BYTE* dib, unsigned threads, std::string& error) {
  DeflatedRows deflated;
  if (!DeflateRowsInSegments(dib, threads, deflated, error)) return false;
  const std::vector<png_color> palette = Palette(dib, deflated.highest);

  std::string header;
  AppendBigEndian(header, static_cast<std::uint32_t>(DibWidth(dib)));
  AppendBigEndian(header, static_cast<std::uint32_t>(DibHeight(dib)));
  header += {8, 3, 0, 0, 0};  // 8 bits, palette; deflate, adaptive filters, no interlace
  std::vector<std::uint8_t> colours;
  for (const png_color& c : palette) colours.insert(colours.end(), {c.red, c.green, c.blue});

  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  bool written = std::fwrite(kSignature, 1, sizeof kSignature, file) == sizeof kSignature &&
                 WriteChunk(file, "IHDR", reinterpret_cast<const std::uint8_t*>(header.data()),
                            header.size()) &&
                 WriteChunk(file, "PLTE", colours.data(), colours.size());
  for (const std::vector<std::uint8_t>& piece : deflated.pieces) {
    written = written && WriteChunk(file, "IDAT", piece.data(), piece.size());
  }
  written = written && WriteChunk(file, "IEND", nullptr, 0);
  if (!written) error = std::strerror(errno);
  return written;
}

}  // namespace

bool WritePngFile(std::FILE* file, const BYTE* dib, std::string& error, unsigned threads) {
  if (DibBitCount(dib) != 24) return WriteIndexedPng(file, dib, threads, error);
  // A true-colour image (24 bits, blue-green-red) is written as RGB by libpng.
  const int width = DibWidth(dib);
  const int height = DibHeight(dib);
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
  png_set_write_fn(png, file, OnPngWrite, OnPngFlush);
  // A true-colour stereogram's rows repeat and blend along the row: the one "sub" filter
  // makes a smaller file than libpng's search over the five, in about two thirds the time.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_bgr(png);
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
