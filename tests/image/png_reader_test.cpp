// The PNG reader on files built byte by byte: 16-bit samples whose two bytes differ (into
// the image and into rows of the caller's), grey maps of every filter decoded in one pass
// against libpng, and chunks whose lengths claim more than the file holds.
#include "image/readers/png_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "image/readers/png_plain_grey.h"

namespace {

std::string BigEndian(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

std::string Chunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  return BigEndian(static_cast<std::uint32_t>(data.size())) + body + BigEndian(crc);
}

// A PNG of one row per entry of `rows` (16-bit samples, big-endian as the format stores
// them); `extra` goes between IHDR and IDAT.
std::string Png16(int width, int colourType, const std::vector<std::vector<std::uint16_t>>& rows,
                  const std::string& extra = "") {
  std::string raw;
  for (const auto& row : rows) {
    raw += '\0';  // no filter
    for (std::uint16_t s : row) raw += {static_cast<char>(s >> 8), static_cast<char>(s & 0xFF)};
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
           reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
  packed.resize(packedSize);
  const std::string ihdr = BigEndian(static_cast<std::uint32_t>(width)) +
                           BigEndian(static_cast<std::uint32_t>(rows.size())) + '\x10' +
                           static_cast<char>(colourType) + std::string(3, '\0');
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + extra + Chunk("IDAT", packed) +
         Chunk("IEND", "");
}

// A grey PNG of 8 or 16 bits of the rows, row y written with filter type
// filters[y % size] (5 and up are written as they are, unfiltered); `extra` goes between
// IHDR and the image data.
std::string GreyPng(int bits, int width, const std::vector<std::vector<std::uint16_t>>& rows,
                    const std::vector<int>& filters, const std::string& extra = "") {
  const int bpp = bits / 8;  // the filters work on bytes, a pixel's width apart
  std::string raw;
  std::vector<std::uint8_t> prior(static_cast<std::size_t>(width * bpp), 0);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    std::vector<std::uint8_t> bytes;
    for (std::uint16_t v : rows[y]) {
      if (bits == 16) bytes.push_back(static_cast<std::uint8_t>(v >> 8));
      bytes.push_back(static_cast<std::uint8_t>(v));
    }
    const int type = filters[y % filters.size()];
    raw += static_cast<char>(type);
    for (std::size_t x = 0; x < bytes.size(); ++x) {
      const int a = x >= std::size_t(bpp) ? bytes[x - bpp] : 0, b = prior[x];
      const int c = x >= std::size_t(bpp) ? prior[x - bpp] : 0;
      int predicted = 0;
      if (type == 1) predicted = a;
      if (type == 2) predicted = b;
      if (type == 3) predicted = (a + b) / 2;
      if (type == 4) {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      raw += static_cast<char>((bytes[x] - predicted) & 0xFF);
    }
    prior = bytes;
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
           reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
  packed.resize(packedSize);
  const std::string ihdr = BigEndian(static_cast<std::uint32_t>(width)) +
                           BigEndian(static_cast<std::uint32_t>(rows.size())) +
                           static_cast<char>(bits) + std::string(4, '\0');
  // The image data in two chunks, as writers often split it.
  const std::size_t half = packed.size() / 2;
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + extra +
         Chunk("IDAT", packed.substr(0, half)) + Chunk("IDAT", packed.substr(half)) +
         Chunk("IEND", "");
}

// Reads the file as a depth map into memory of the caller's, as the batch tool does (8-bit
// rows one by one, a plain 16-bit map laid out bottom first in place); the levels from the
// top row.
bool ReadIntoRows(const std::string& file, std::vector<std::uint16_t>& levels, std::string& error) {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint16_t> bottomUp;
  const GreyRowTarget target{
      [&](std::uint32_t w, std::uint32_t h, int bits) {
        width = w;
        height = h;
        bytes.assign(std::size_t{w} * h * (bits / 8), 0);
        return true;
      },
      [&](std::uint32_t y) -> void* { return bytes.data() + bytes.size() / height * y; },
      [&](std::uint32_t w, std::uint32_t h, std::size_t count) -> std::uint16_t* {
        width = w;
        height = h;
        bottomUp.assign(count, 0);
        return bottomUp.data();
      }};
  DecodedImage image;
  if (!ReadPngData(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(),
                   ReadPurpose::Grey, ReadLimits{}, image, error, &target))
    return false;
  levels.clear();
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      if (!bottomUp.empty()) {
        levels.push_back(bottomUp[std::size_t{height - 1 - y} * width + x]);
      } else if (image.bits == 16) {
        std::uint16_t v;
        std::memcpy(&v, bytes.data() + 2 * (std::size_t{y} * width + x), 2);
        levels.push_back(v);
      } else {
        levels.push_back(bytes[std::size_t{y} * width + x]);
      }
    }
  }
  return true;
}

bool Read(const std::string& file, ReadPurpose purpose, DecodedImage& image, std::string& error) {
  return ReadPngData(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), purpose,
                     ReadLimits{}, image, error);
}

// Samples whose high and low bytes differ, so that a swapped pair shows.
TEST(PngReader, SixteenBitSamplesKeepTheirByteOrder) {
  const std::vector<std::uint16_t> levels = {0x0102, 0xFF00, 0x00FF, 0x1234};
  const struct {
    const char* name;
    int colourType;
    int channels;  // as stored; the last of 2 or 4 is alpha
  } cases[] = {{"grey", 0, 1}, {"grey+alpha", 4, 2}, {"rgb", 2, 3}, {"rgba", 6, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Pixel x has level levels[x] in every channel but alpha; in the second row the first
    // channel (grey, or red) is its complement.
    std::vector<std::uint16_t> same, mixed;
    for (std::uint16_t level : levels) {
      for (int ch = 0; ch < c.channels; ++ch) {
        const bool alpha = ch == c.channels - 1 && (c.channels == 2 || c.channels == 4);
        same.push_back(alpha ? std::uint16_t{0x8001} : level);
        mixed.push_back(alpha ? std::uint16_t{0x8001} : ch == 0 ? std::uint16_t(~level) : level);
      }
    }
    const std::string file = Png16(4, c.colourType, {same, mixed});

    DecodedImage grey;
    std::string error;
    ASSERT_TRUE(Read(file, ReadPurpose::Grey, grey, error)) << error;
    ASSERT_EQ(grey.bits, 16);
    ASSERT_EQ(grey.samples.size(), 8u);
    for (std::size_t x = 0; x < levels.size(); ++x) {
      EXPECT_EQ(grey.samples[x], levels[x]) << x;
      const auto first = std::uint16_t(~levels[x]);
      EXPECT_EQ(grey.samples[4 + x],
                c.channels >= 3 ? Luminance(first, levels[x], levels[x]) : first)
          << x;
    }

    // The same levels decoded into rows of the caller's.
    std::vector<std::uint16_t> target(8, 0);
    int startedBits = 0;
    const GreyRowTarget rows{[&](std::uint32_t w, std::uint32_t h, int bits) {
                               startedBits = bits;
                               return w == 4 && h == 2;
                             },
                             [&](std::uint32_t y) -> void* { return target.data() + 4 * y; }};
    DecodedImage direct;
    ASSERT_TRUE(ReadPngData(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(),
                            ReadPurpose::Grey, ReadLimits{}, direct, error, &rows))
        << error;
    EXPECT_EQ(startedBits, 16);
    EXPECT_TRUE(direct.samples.empty());
    EXPECT_EQ(target, grey.samples);

    if (c.channels < 3) continue;  // grey patterns are not made from 16-bit files here
    DecodedImage colour;
    ASSERT_TRUE(Read(file, ReadPurpose::Colour, colour, error)) << error;
    ASSERT_EQ(colour.layout, ImageLayout::Rgb);
    for (std::size_t x = 0; x < levels.size(); ++x) {
      EXPECT_EQ(colour.samples[3 * x], levels[x] >> 8) << x;
      EXPECT_EQ(colour.samples[3 * x + 1], levels[x] >> 8) << x;
      EXPECT_EQ(colour.samples[12 + 3 * x], std::uint16_t(~levels[x]) >> 8) << x;
    }
  }
}

// A chunk that claims gigabytes in a file of a few dozen bytes is refused before anything
// is allocated for it, whatever its type, with the chunk named.
TEST(PngReader, ChunkLongerThanTheFileIsRefusedUnread) {
  const std::string good = Png16(1, 0, {{7}});
  const std::string ihdrEnd = good.substr(0, 8 + 25);
  for (const char* type : {"tEXt", "zTXt", "iTXt", "pCAL", "sCAL", "sPLT", "iCCP", "IDAT"}) {
    SCOPED_TRACE(type);
    const std::string file =
        ihdrEnd + BigEndian(0x7FFFFFF0) + type + std::string("some text\0more", 14);
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(Read(file, ReadPurpose::Grey, image, error));
    EXPECT_EQ(error, std::string("the file is truncated: ") + type +
                         " chunk of 2147483632 bytes, 10 left");
  }
  DecodedImage image;
  std::string error;
  EXPECT_FALSE(Read(good.substr(0, good.size() - 4), ReadPurpose::Grey, image, error));
  EXPECT_EQ(error, "the file is truncated: IEND chunk of 0 bytes, 0 left");
}

// Text, profiles and suggested palettes are skipped, even broken ones: the image reads.
TEST(PngReader, AncillaryChunksAreSkipped) {
  std::string badText = Chunk("tEXt", "Comment\0hello");
  badText[badText.size() - 1] ^= 1;  // its CRC
  const std::string extra = Chunk("gAMA", BigEndian(45455)) + badText +
                            Chunk("zTXt", std::string("Title\0\0\x78\x9c\x03\0\0\0\0\1", 15)) +
                            Chunk("iCCP", std::string("x\0\0garbage", 10));
  DecodedImage image;
  std::string error;
  ASSERT_TRUE(Read(Png16(2, 0, {{0x0102, 0xFF00}}, extra), ReadPurpose::Grey, image, error))
      << error;
  EXPECT_EQ(image.samples, (std::vector<std::uint16_t>{0x0102, 0xFF00}));
}

// Grey depth maps of 8 and 16 bits into memory of the caller's (decoded in one pass) and
// into the image (through libpng) give the same levels for every filter type, and a file
// that is not of the plain kind or is broken gives the same result and reason either way.
TEST(PngReader, GreyIntoRowsMatchesTheImageForEveryFilterAndFault) {
  for (int bits : {8, 16}) {
    SCOPED_TRACE(bits);
    std::vector<std::vector<std::uint16_t>> rows(9, std::vector<std::uint16_t>(37));
    std::uint32_t noise = 99;
    for (auto& row : rows) {
      for (std::uint16_t& v : row) {
        noise = noise * 69069 + 1;
        v = static_cast<std::uint16_t>(noise >> (bits == 8 ? 24 : 16));
      }
    }
    const std::string good = GreyPng(bits, 37, rows, {0, 1, 2, 3, 4});
    std::string badCrc = good;
    badCrc[good.size() - 12 - 5] ^= 1;  // the last IDAT's CRC
    std::string cut = GreyPng(bits, 37, {rows.begin(), rows.end() - 1}, {0, 1, 2, 3, 4});
    cut.replace(16 + 4, 4, BigEndian(9));  // IHDR claims a row more than the data holds
    const std::string ihdrPart = cut.substr(8, 25);
    cut.replace(8, 25, Chunk("IHDR", ihdrPart.substr(8, 13)));  // with its CRC mended
    const struct {
      const char* what;
      std::string file;
      bool reads;
      bool plain;  // decoded in one pass, not left to libpng
    } cases[] = {
        {"every filter", good, true, true},
        {"text between", GreyPng(bits, 37, rows, {4, 3}, Chunk("tEXt", std::string("a\0b", 3))),
         true, true},
        // libpng reads past a palette in a grey file; the one-pass decoder leaves it to libpng.
        {"palette chunk", GreyPng(bits, 37, rows, {2}, Chunk("PLTE", std::string(3, '\0'))), true,
         false},
        {"filter type 5", GreyPng(bits, 37, rows, {1, 5}), false, false},
        {"idat crc", badCrc, false, false},
        {"a row short", cut, false, false},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      DecodedImage image;
      std::string imageError;
      const bool viaImage = Read(c.file, ReadPurpose::Grey, image, imageError);
      std::vector<std::uint16_t> levels;
      std::string rowsError;
      const bool viaRows = ReadIntoRows(c.file, levels, rowsError);
      EXPECT_EQ(viaRows, viaImage);
      EXPECT_EQ(viaRows, c.reads) << rowsError;
      EXPECT_EQ(rowsError, imageError);
      std::vector<std::uint16_t> plain(37 * 9 + 5);
      const GreyRowTarget into{
          [](std::uint32_t, std::uint32_t, int) { return true; },
          [&](std::uint32_t y) -> void* { return plain.data() + 37 * y; },
          [&](std::uint32_t, std::uint32_t, std::size_t count) -> std::uint16_t* {
            plain.resize(count);
            return plain.data();
          }};
      DecodedImage unused;
      EXPECT_EQ(DecodePlainGreyPng(reinterpret_cast<const std::uint8_t*>(c.file.data()),
                                   c.file.size(), ReadLimits{}, unused, into),
                c.plain);
      if (!viaImage || !viaRows) continue;
      ASSERT_EQ(levels.size(), 37u * 9u);
      for (std::size_t i = 0; i < levels.size(); ++i) {
        ASSERT_EQ(levels[i], rows[i / 37][i % 37]) << i;
        ASSERT_EQ(image.samples[i], levels[i]) << i;
      }
    }
  }
}

}  // namespace
