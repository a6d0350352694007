/*
 * Goes from a path, or from a DIB already in memory, to the bytes or samples of an image.
 * OpenImageFileToRead is the one way to a file here, and its errno tells ReadFileBytes which
 * refusal to report. ReadPngOrJpegFile loads the whole file and picks the decoder by the leading
 * bytes; JPEG levels reach a row target only after decoding, while the PNG reader gets the target
 * itself. DecodeDib opens nothing and unpacks pixels straight from the DIB.
 */
#include "image/readers/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "image/readers/jpeg_reader.h"
#include "image/readers/png_reader.h"

namespace {

// Compressed images far past the largest that may be decoded.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

// A unique_ptr runs its deleter only on a non-null pointer, so a failed open never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::FILE* OpenImageFileToRead(const std::string& path) {
  int fd;
  do {
    // O_NONBLOCK lets the open return at once on a FIFO, and O_NOCTTY keeps a terminal from
    // becoming the controlling one. The type is then checked on the descriptor, so the answer
    // concerns the very file that will be read.
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    errno = EINVAL;
    return nullptr;
  }
  // Non-blocking mode served the open alone; the stream is handed out without it.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    // close may set errno itself, so the reason fdopen failed is kept across it.
    const int reason = errno;
    close(fd);
    errno = reason;
  }
  return file;
}

ImageFormat SniffImageFormat(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(OpenImageFileToRead(path));
  if (!file) return ImageFormat::Unknown;
  std::uint8_t head[8] = {};
  // A file shorter than eight bytes gives a smaller count, and the tests below go by that count.
  const std::size_t got = std::fread(head, 1, sizeof head, file.get());
  if (IsPngData(head, got)) return ImageFormat::Png;
  if (IsJpegData(head, got)) return ImageFormat::Jpeg;
  if (got >= 2 && head[0] == 'B' && head[1] == 'M') return ImageFormat::Bmp;
  return ImageFormat::Unknown;
}

bool ReadFileBytes(const std::string& path, std::uint64_t maxBytes,
                   std::vector<std::uint8_t>& bytes, std::string& error) {
  std::unique_ptr<std::FILE, FileCloser> file(OpenImageFileToRead(path));
  struct stat info {};
  // errno still holds what the open left, as nothing between the two makes a call that could
  // change it.
  if (!file && errno == EINVAL) {
    error = "is not a regular file";
    return false;
  }
  if (!file || fstat(fileno(file.get()), &info) != 0) {
    error = std::string("file cannot be opened (") + std::strerror(errno) + ")";
    return false;
  }
  // Tested before the resize, so an oversized file costs no memory.
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    error = "the file is " + std::to_string(info.st_size) + " bytes long; at most " +
            std::to_string(maxBytes) + " are read";
    return false;
  }
  try {
    bytes.resize(static_cast<std::size_t>(info.st_size));
  } catch (const std::bad_alloc&) {
    error = "not enough memory to read the file (" + std::to_string(info.st_size) + " bytes)";
    return false;
  }
  // The length comes from fstat: a file that has shrunk since then gives a short count and is
  // refused. An empty file succeeds with no bytes.
  if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    error = "the file cannot be read to its end";
    return false;
  }
  return true;
}

bool ReadPngOrJpegFile(const std::string& path, ReadPurpose purpose, const ReadLimits& limits,
                       DecodedImage& image, std::string& error, const GreyRowTarget* target) {
  std::vector<std::uint8_t> bytes;
  if (!ReadFileBytes(path, kMaxFileBytes, bytes, error)) return false;
  if (IsPngData(bytes.data(), bytes.size())) {
    return ReadPngData(bytes.data(), bytes.size(), purpose, limits, image, error, target);
  }
  // Whatever is not PNG lands here, and the JPEG reader refuses data that is not its own.
  if (!ReadJpegData(bytes.data(), bytes.size(), purpose, limits, image, error)) return false;
  if (target == nullptr || purpose != ReadPurpose::Grey) return true;
  // The JPEG reader decodes into the samples; they are handed on from there.
  if (!target->start(image.width, image.height, image.bits)) {
    image = DecodedImage{};
    error = "the depth map does not fit in memory";
    return false;
  }
  for (std::uint32_t y = 0; y < image.height; ++y) {
    // Grey has one sample per pixel, so rows lie exactly `width` samples apart.
    const std::uint16_t* in = image.samples.data() + std::size_t{y} * image.width;
    void* out = target->row(y);
    if (image.bits == 16) {
      std::copy_n(in, image.width, static_cast<std::uint16_t*>(out));
    } else {
      // Levels of an 8-bit image are at most 255, so the narrowing loses nothing.
      std::transform(in, in + image.width, static_cast<std::uint8_t*>(out),
                     [](std::uint16_t v) { return static_cast<std::uint8_t>(v); });
    }
  }
  image.samples = {};
  return true;
}

bool DecodeDib(const BYTE* dib, ReadPurpose purpose, const ReadLimits& limits, DecodedImage& image,
               std::string& error) {
  image = DecodedImage{};
  const std::uint32_t width = DibWidth(dib);
  const std::uint32_t height = DibHeight(dib);
  // Sides up to 65535 reach the 16-bit coordinates of the render core as negative values,
  // and 16-bit samples of a 1-bit file take 16 times its size.
  if (std::string size = CheckImageSize(width, height, limits); !size.empty()) {
    error = size;
    return false;
  }
  const int bitCount = DibBitCount(dib);
  image.width = width;
  image.height = height;
  image.bits = 8;

  // The colour table, as many entries as the pixel values can name; missing ones black.
  const bool core = DibHeaderSize(dib) == 12;
  // After a 12-byte header the table entries are three bytes; after longer ones a fourth, unused
  // here, follows the colour.
  const std::size_t entrySize = core ? 3 : 4;
  // 2, 16 or 256 entries for 1, 4 or 8 bits, and none for 24. Since the table always has this full
  // length, no pixel value can index past it: a 4-bit image storing 10 colours shows indices 10 to
  // 15 as black.
  const std::size_t entries = bitCount <= 8 ? std::size_t{1} << bitCount : 0;
  const std::size_t stored = std::min<std::size_t>(DibNumColors(dib), entries);
  std::vector<RgbColour> table(entries, RgbColour{0, 0, 0});
  const BYTE* colours = dib + DibHeaderSize(dib);
  for (std::size_t i = 0; i < stored; ++i) {
    const BYTE* e = colours + i * entrySize;  // blue, green, red
    table[i] = RgbColour{e[2], e[1], e[0]};
  }

  const bool grey = purpose == ReadPurpose::Grey;
  if (bitCount == 24) {
    image.layout = grey ? ImageLayout::Grey : ImageLayout::Rgb;
  } else {
    image.layout = grey ? ImageLayout::Grey : ImageLayout::Indexed;
    // The padded table is passed on, not just the stored colours, which keeps every index inside
    // the palette as DecodedImage requires.
    if (!grey) image.palette = table;
  }
  const std::size_t perPixel = image.layout == ImageLayout::Rgb ? 3 : 1;
  try {
    image.samples.assign(static_cast<std::size_t>(width) * height * perPixel, 0);
  } catch (const std::bad_alloc&) {
    image = DecodedImage{};
    error = "not enough memory to read the image";
    return false;
  }
  const BYTE* bits = DibBits(dib);
  for (std::uint32_t y = 0; y < height; ++y) {
    // DIB rows run from the bottom, so y = 0 takes the last stored row and the samples come out
    // top first.
    const BYTE* row = bits + static_cast<std::size_t>(height - 1 - y) * DibRowBytes(dib);
    std::uint16_t* out = image.samples.data() + static_cast<std::size_t>(y) * width * perPixel;
    for (std::uint32_t x = 0; x < width; ++x) {
      if (bitCount == 24) {
        const BYTE* p = row + 3 * x;  // blue, green, red
        if (grey) {
          out[x] = Luminance(p[2], p[1], p[0]);
        } else {
          out[3 * x] = p[2];
          out[3 * x + 1] = p[1];
          out[3 * x + 2] = p[0];
        }
        continue;
      }
      const int perByte = 8 / bitCount;
      // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 2 is in byte 1
      // with shift 4 and x = 3 in the same byte with shift 0; at 8 bits the shift is always 0 and
      // the mask 255.
      const int shift = 8 - bitCount * (1 + static_cast<int>(x) % perByte);
      const unsigned index = (row[x / perByte] >> shift) & ((1u << bitCount) - 1);
      if (grey) {
        out[x] = Luminance(table[index].red, table[index].green, table[index].blue);
      } else {
        out[x] = static_cast<std::uint16_t>(index);
      }
    }
  }
  return true;
}
