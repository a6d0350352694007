/*
 * Finds an image's declared sides without decoding any pixels. ReadImageSize reads the first 26
 * bytes, which hold all it needs from a PNG or BMP header. A JPEG frame header has no fixed place,
 * so for that format JpegSize seeks from segment to segment until it meets one.
 */
#include "image/readers/image_size.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "image/readers/big_endian.h"
#include "image/readers/image_file.h"
#include "image/readers/png_reader.h"
#include "platform/le_bytes.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool Read(std::FILE* file, std::uint8_t* into, std::size_t count) {
  return std::fread(into, 1, count, file) == count;
}

// Walks the markers up to the first start-of-frame; its height and width follow the
// segment length and the sample precision.
bool JpegSize(std::FILE* file, ImageSize& size, std::string& error) {
  // Each turn expects the file to stand on a marker; the caller starts it just past the
  // start-of-image bytes.
  for (;;) {
    std::uint8_t marker[2];
    if (!Read(file, marker, 1)) break;
    if (marker[0] != 0xFF) return error = "the JPEG markers are damaged", false;
    do {  // fill bytes
      if (!Read(file, marker + 1, 1)) return error = "the JPEG file ends early", false;
    } while (marker[1] == 0xFF);
    const std::uint8_t code = marker[1];
    if (code == 0xD8 || (code >= 0xD0 && code <= 0xD7) || code == 0x01) continue;  // no length
    if (code == 0xD9 || code == 0xDA) break;  // end of image, or scan data before a frame
    std::uint8_t length[2];
    if (!Read(file, length, 2)) break;
    // The length counts its own two bytes, so anything below 2 is impossible and would make `bytes
    // - 2` wrap around.
    const std::uint32_t bytes = BigEndian16(length);
    if (bytes < 2) return error = "the JPEG markers are damaged", false;
    // C4, C8 and CC fall inside the range of frame codes but do not start a frame.
    const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
    if (frame) {
      std::uint8_t head[5];
      // Seven is the two length bytes plus the five read here: precision, height, width.
      if (bytes < 7 || !Read(file, head, 5))
        return error = "the JPEG frame header is damaged", false;
      // Height is stored first: 08 01 E0 02 80 gives 640 wide and 480 high.
      size = {BigEndian16(head + 3), BigEndian16(head + 1)};
      return true;
    }
    // A seek past the end succeeds; the next marker read then fails and ends the loop.
    if (std::fseek(file, static_cast<long>(bytes - 2), SEEK_CUR) != 0) break;
  }
  return error = "the JPEG file has no frame header", false;
}

}  // namespace

bool ReadImageSize(const std::string& path, ImageSize& size, std::string& error) {
  size = ImageSize{};
  File file(OpenImageFileToRead(path));
  if (!file && errno == EINVAL) return error = "is not a regular file", false;
  if (!file)
    return error = std::string("file cannot be opened (") + std::strerror(errno) + ")", false;
  std::uint8_t head[26] = {};
  const std::size_t got = std::fread(head, 1, sizeof head, file.get());
  if (IsPngData(head, got)) {
    // The signature takes 8 bytes and the chunk length 4, so the chunk name is at 12, the width at
    // 16 and the height at 20, ending at 24.
    if (got < 24 || std::memcmp(head + 12, "IHDR", 4) != 0) {
      return error = "the PNG file has no image header", false;
    }
    size = {BigEndian32(head + 16), BigEndian32(head + 20)};
    return true;
  }
  if (got >= 2 && head[0] == 0xFF && head[1] == 0xD8) {
    // The read above went past the first markers, so the walk returns to offset 2.
    if (std::fseek(file.get(), 2, SEEK_SET) != 0)
      return error = "the JPEG file cannot be read", false;
    return JpegSize(file.get(), size, error);
  }
  if (got >= 2 && head[0] == 'B' && head[1] == 'M') {
    if (got < 26) return error = "file is too short for a bitmap", false;
    // The DIB header follows a 14-byte file header and opens with its own size; 12 marks the form
    // with 16-bit sides.
    if (w16::detail::get_le32(head + 14) == 12) {
      size = {w16::detail::get_le16(head + 18), w16::detail::get_le16(head + 20)};
    } else {
      // A negative height (rows from the top) is told by its size; the reader decides.
      const auto height = static_cast<std::int32_t>(w16::detail::get_le32(head + 22));
      // Subtracting as unsigned turns -480 into 480 and holds even for the lowest 32-bit value,
      // whose negation would overflow as signed.
      size = {w16::detail::get_le32(head + 18), height < 0 ? 0u - static_cast<std::uint32_t>(height)
                                                           : static_cast<std::uint32_t>(height)};
    }
    return true;
  }
  return error = "not a PNG, JPEG or BMP file", false;
}
