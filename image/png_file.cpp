#include "image/png_file.h"

#include <png.h>
#include <strings.h>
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

// The image compressed in segments on the threads: an 8-bit one with its palette, the
// rows unfiltered (as libpng writes palette images); a 24-bit one as RGB, its rows with
// the "sub" filter, which for a true-colour stereogram's rows, repeating and blending
// along the row, makes a smaller file than libpng's search over the five filters.
bool WriteSegmentedPng(std::FILE* file, const BYTE* dib, unsigned threads, std::string& error) {
  DeflatedRows deflated;
  if (!DeflateRowsInSegments(dib, threads, deflated, error)) return false;
  const bool trueColour = DibBitCount(dib) == 24;

  std::string header;
  AppendBigEndian(header, static_cast<std::uint32_t>(DibWidth(dib)));
  AppendBigEndian(header, static_cast<std::uint32_t>(DibHeight(dib)));
  // 8 bits, RGB or palette; deflate, adaptive filters, no interlace
  header += {8, static_cast<char>(trueColour ? 2 : 3), 0, 0, 0};
  std::vector<std::uint8_t> colours;
  if (!trueColour) {
    for (const png_color& c : Palette(dib, deflated.highest))
      colours.insert(colours.end(), {c.red, c.green, c.blue});
  }

  errno = 0;  // so that a failed write's reason is its own
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  bool written = std::fwrite(kSignature, 1, sizeof kSignature, file) == sizeof kSignature &&
                 WriteChunk(file, "IHDR", reinterpret_cast<const std::uint8_t*>(header.data()),
                            header.size()) &&
                 (trueColour || WriteChunk(file, "PLTE", colours.data(), colours.size()));
  for (const std::vector<std::uint8_t>& piece : deflated.pieces) {
    written = written && WriteChunk(file, "IDAT", piece.data(), piece.size());
  }
  written = written && WriteChunk(file, "IEND", nullptr, 0);
  if (!written) error = errno != 0 ? std::strerror(errno) : "the file cannot be written";
  return written;
}

}  // namespace

bool WritePngFile(std::FILE* file, const BYTE* dib, std::string& error, unsigned threads) {
  return WriteSegmentedPng(file, dib, threads, error);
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

bool NamesPngFile(const std::string& path) {
  return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".png") == 0;
}
