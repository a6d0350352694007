/*
 * Builds small PNG, JPEG and BMP images from raw samples for tests. The PNG and JPEG writers go
 * through libpng and libjpeg to a file, while the BMP is assembled byte by byte into a string. All
 * three take rows from the top and expect the sample vector to cover the whole image, as its size
 * is not checked. Where samples are narrower than a byte, the code packs them itself.
 */
#include "image_fixtures.h"

#include <png.h>

#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace tool_testing {

bool WriteTestPng(const std::string& path, int width, int height, int channels, int bits,
                  const std::vector<std::uint16_t>& samples,
                  const std::vector<std::uint8_t>& palette) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, where setjmp then returns nonzero.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  // A palette takes precedence over the channel count, but the row size below still uses channels,
  // so indexed images need channels to be 1.
  const int type = !palette.empty() ? PNG_COLOR_TYPE_PALETTE
                   : channels == 1  ? PNG_COLOR_TYPE_GRAY
                   : channels == 2  ? PNG_COLOR_TYPE_GRAY_ALPHA
                   : channels == 3  ? PNG_COLOR_TYPE_RGB
                                    : PNG_COLOR_TYPE_RGB_ALPHA;
  png_set_IHDR(png, info, width, height, bits, type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> entries;
  // Colours come as triples; an incomplete one at the end is dropped.
  for (std::size_t i = 0; i + 2 < palette.size(); i += 3) {
    entries.push_back({palette[i], palette[i + 1], palette[i + 2]});
  }
  if (!entries.empty()) png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
  png_write_info(png, info);
  // Samples packed as the file holds them: below 8 bits several to a byte, 16 big-endian.
  std::vector<png_byte> row;
  for (int y = 0; y < height; ++y) {
    // Rounded up to whole bytes: 5 samples of 2 bits take (10 + 7) / 8 = 2. The zero fill matters
    // because narrow samples are merged in with OR.
    row.assign((static_cast<std::size_t>(width) * channels * bits + 7) / 8, 0);
    for (int i = 0; i < width * channels; ++i) {
      const std::uint16_t v = samples[static_cast<std::size_t>(y) * width * channels + i];
      if (bits == 16) {
        row[2 * i] = static_cast<png_byte>(v >> 8);
        row[2 * i + 1] = static_cast<png_byte>(v);
      } else if (bits == 8) {
        row[i] = static_cast<png_byte>(v);
      } else {
        const int bit = i * bits;
        // The leftmost sample takes the highest bits: at 2 bits, sample 1 is shifted by 8 - 2 - 2
        // = 4. A value too large for its width would spill into its neighbour.
        row[bit / 8] |= static_cast<png_byte>(v << (8 - bits - bit % 8));
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only at closing, so a failure there counts as well.
  return std::fclose(file) == 0;
}

bool WriteTestJpeg(const std::string& path, int width, int height, int components,
                   const std::vector<std::uint8_t>& samples, int quality) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  // The error manager must be in place before jpeg_create_compress, which may already report
  // through it. The standard one exits the process on a fatal error instead of returning.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space, so it is set first; they also reset the quality, so
  // that is set afterwards.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(
        samples.data() + static_cast<std::size_t>(cinfo.next_scanline) * width * components);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(file) == 0;
}

std::string TestBmp(int width, int height, int bits, const std::vector<std::uint8_t>& pixels,
                    const std::vector<std::uint8_t>& colours) {
  std::string out;
  // Appends the low bytes of v, least significant first: 40 in 4 bytes gives 28 00 00 00 in hex.
  auto put = [&out](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  };
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits need 15 and take 16.
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * bits + 31) / 32 * 4;
  const std::uint32_t tableBytes = static_cast<std::uint32_t>(colours.size() / 3 * 4);
  // The pixels follow the 14-byte file header, the 40-byte info header and the colour table; with
  // 2 colours they start at 62.
  const std::uint32_t offset = 14 + 40 + tableBytes;
  out = "BM";
  put(offset + rowBytes * height, 4);
  put(0, 4);
  put(offset, 4);
  put(40, 4);
  put(width, 4);
  // A positive height declares the rows bottom first, matching the loop below.
  put(height, 4);
  put(1, 2);
  put(bits, 2);
  put(0, 4);
  put(0, 4);
  put(0, 4);
  put(0, 4);
  put(static_cast<std::uint32_t>(colours.size() / 3), 4);
  put(0, 4);
  for (std::size_t i = 0; i + 2 < colours.size(); i += 3) {
    out.push_back(static_cast<char>(colours[i + 2]));  // blue, green, red, 0
    out.push_back(static_cast<char>(colours[i + 1]));
    out.push_back(static_cast<char>(colours[i]));
    out.push_back(0);
  }
  const int perPixel = bits == 24 ? 3 : 1;
  for (int y = height - 1; y >= 0; --y) {  // rows bottom first
    std::string row(rowBytes, '\0');
    for (int x = 0; x < width; ++x) {
      if (bits == 24) {
        for (int c = 0; c < 3; ++c) {
          // Bytes are copied in the order given, without the reversal done for the colour table.
          row[3 * x + c] =
              static_cast<char>(pixels[(static_cast<std::size_t>(y) * width + x) * 3 + c]);
        }
        continue;
      }
      // Indexed pixels come one per byte whatever the depth. At 4 bits, x = 3 starts at bit 12 and
      // fills the low half of byte 1.
      const int v = pixels[static_cast<std::size_t>(y) * width * perPixel + x];
      const int bit = x * bits;
      row[bit / 8] = static_cast<char>(row[bit / 8] | (v << (8 - bits - bit % 8)));
    }
    out += row;
  }
  return out;
}

}  // namespace tool_testing
