// The PNG writer on 8-bit and 24-bit pictures of several compressed segments: the file
// decodes to the picture's pixels and colours, and is the same whatever the number of
// threads.
#include "image/png_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "image/png_segments.h"
#include "image/readers/png_reader.h"

namespace {

std::string WriteToMemory(const BYTE* dib, unsigned threads) {
  std::FILE* file = std::tmpfile();
  std::string error;
  EXPECT_TRUE(WritePngFile(file, dib, error, threads)) << error;
  std::string bytes(static_cast<std::size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
  std::fclose(file);
  return bytes;
}

TEST(PngFile, SegmentedPictureDecodesToItsPixelsForAnyThreadCount) {
  constexpr int kWidth = 1000, kHeight = 700;
  ASSERT_LT(SegmentRows(kWidth), kHeight / 2);  // three segments or more, joined
  PackedDib dib = DibCreate(nullptr, kWidth, kHeight);
  ASSERT_NE(dib, nullptr);
  // Rows that repeat with a period, as stereograms do, and differ from row to row, so
  // that matches reach back across the segments' joins.
  std::uint32_t noise = 12345;
  for (int r = 0; r < kHeight; ++r) {
    BYTE* row = DibBits(dib) + static_cast<std::size_t>(r) * DibRowBytes(dib);
    for (int c = 0; c < kWidth; ++c) {
      noise = noise * 1103515245u + 12345u;
      row[c] = c < 97 ? static_cast<BYTE>(noise >> 24) : row[c - 97 + (r % 3)];
    }
  }
  const std::string file = WriteToMemory(dib, 1);
  for (unsigned threads : {2u, 3u, 8u}) EXPECT_EQ(WriteToMemory(dib, threads), file) << threads;

  DecodedImage image;
  std::string error;
  ASSERT_TRUE(ReadPngData(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(),
                          ReadPurpose::Colour, ReadLimits{}, image, error))
      << error;
  ASSERT_EQ(image.layout, ImageLayout::Indexed);
  ASSERT_EQ(image.width, static_cast<std::uint32_t>(kWidth));
  ASSERT_EQ(image.height, static_cast<std::uint32_t>(kHeight));
  for (int y = 0; y < kHeight; ++y) {  // PNG rows from the top, DIB rows from the bottom
    const BYTE* row = DibBits(dib) + static_cast<std::size_t>(kHeight - 1 - y) * DibRowBytes(dib);
    for (int x = 0; x < kWidth; ++x) {
      ASSERT_EQ(image.samples[static_cast<std::size_t>(y) * kWidth + x], row[x]) << x << ", " << y;
    }
  }
  const BYTE* table = dib + DibHeaderSize(dib);  // blue, green, red, reserved
  ASSERT_GE(image.palette.size(), 256u);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(image.palette[i].red, table[4 * i + 2]) << i;
    EXPECT_EQ(image.palette[i].blue, table[4 * i]) << i;
  }
  DibFree(dib);
}

// A 24-bit picture (blue, green, red) becomes RGB with its rows filtered: repeating with a
// period and blending, as an oversampled stereogram does, over several segments.
TEST(PngFile, SegmentedTrueColourPictureDecodesToItsPixels) {
  constexpr int kWidth = 601, kHeight = 700;  // rows of 1803 bytes, padded to 1804
  ASSERT_LT(SegmentRows(3 * kWidth), kHeight / 3);
  std::uint8_t head[40] = {40};
  head[12] = 1;   // planes
  head[14] = 24;  // bits per pixel
  PackedDib dib = DibCreate(head, kWidth, kHeight);
  ASSERT_NE(dib, nullptr);
  ASSERT_EQ(DibRowBytes(dib), 1804u);
  std::uint32_t noise = 777;
  for (int r = 0; r < kHeight; ++r) {
    BYTE* row = DibBits(dib) + static_cast<std::size_t>(r) * DibRowBytes(dib);
    for (int i = 0; i < 3 * kWidth; ++i) {
      noise = noise * 1103515245u + 12345u;
      row[i] = i < 3 * 83 ? static_cast<BYTE>(noise >> 24)
                          : static_cast<BYTE>((row[i - 3 * 83] + row[i - 3 * 82]) / 2);
    }
  }
  const std::string file = WriteToMemory(dib, 1);
  for (unsigned threads : {2u, 5u}) EXPECT_EQ(WriteToMemory(dib, threads), file) << threads;

  DecodedImage image;
  std::string error;
  ASSERT_TRUE(ReadPngData(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(),
                          ReadPurpose::Colour, ReadLimits{}, image, error))
      << error;
  ASSERT_EQ(image.layout, ImageLayout::Rgb);
  ASSERT_EQ(image.width, static_cast<std::uint32_t>(kWidth));
  ASSERT_EQ(image.height, static_cast<std::uint32_t>(kHeight));
  for (int y = 0; y < kHeight; ++y) {
    const BYTE* row = DibBits(dib) + static_cast<std::size_t>(kHeight - 1 - y) * DibRowBytes(dib);
    for (int x = 0; x < kWidth; ++x) {
      const std::uint16_t* rgb = &image.samples[3 * (static_cast<std::size_t>(y) * kWidth + x)];
      ASSERT_TRUE(rgb[0] == row[3 * x + 2] && rgb[1] == row[3 * x + 1] && rgb[2] == row[3 * x])
          << x << ", " << y;
    }
  }
  DibFree(dib);
}

}  // namespace
