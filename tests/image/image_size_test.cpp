// The size an image file declares, read from its header: PNG, JPEG with the segments
// that may come before its frame header, BMP of both header kinds, and files that are
// none of them.
#include "image/readers/image_size.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// High byte first, as PNG and JPEG store numbers: 800 becomes 03 20. The Little functions below
// give BMP's order, 20 03.
std::string Big16(unsigned v) {
  return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}
std::string Big32(unsigned v) {
  return Big16(v >> 16) + Big16(v & 0xFFFF);
}
std::string Little16(unsigned v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
std::string Little32(unsigned v) {
  return Little16(v & 0xFFFF) + Little16(v >> 16);
}

const std::string kPngSignature = "\x89PNG\r\n\x1A\n";

std::string Png(unsigned width, unsigned height) {
  // The length 13 is two 4-byte sizes and the five bytes after them. That literal needs its
  // explicit length because it contains zero bytes. The checksum is written as 0, so these cases
  // need a reader that does not verify it.
  return kPngSignature + Big32(13) + "IHDR" + Big32(width) + Big32(height) +
         std::string("\x08\x00\x00\x00\x00", 5) + Big32(0);
}

// A JPEG head: start of image, the given segments, then a baseline frame header.
std::string Jpeg(unsigned width, unsigned height, const std::string& before = "") {
  // Height comes before width here. The length 11 counts itself (2), the precision (1), both sizes
  // (4), the component count (1) and one component (3).
  return std::string("\xFF\xD8", 2) + before + "\xFF\xC0" + Big16(11) + "\x08" + Big16(height) +
         Big16(width) + std::string("\x01\x01\x11\x00", 4);
}

std::string Segment(unsigned char code, std::size_t bytes) {
  // The stored length includes its own two bytes, so 14 bytes of filler are declared as 16.
  return std::string("\xFF", 1) + static_cast<char>(code) + Big16(bytes + 2) +
         std::string(bytes, 'x');
}

std::string Bmp(unsigned header, unsigned width, int height) {
  std::string file = "BM" + Little32(0) + Little32(0) + Little32(0) + Little32(header);
  // The 12-byte header has 16-bit sizes, the 40-byte one 32-bit sizes. There a negative height
  // means rows from the top, so -6 must be read as 6.
  if (header == 12) return file + Little16(width) + Little16(height) + Little16(1) + Little16(8);
  return file + Little32(width) + Little32(static_cast<unsigned>(height)) + Little16(1) +
         Little16(8) + std::string(24, '\0');
}

TEST(ReadImageSize, ReadsTheDeclaredSizeOrSaysWhyNot) {
  struct Case {
    const char* what;
    // In the case with fill, an extra FF stands before the DB marker and must be skipped. The C4
    // segment there lies among the frame header codes but is not one.
    std::string bytes;
    ImageSize size;   // when read
    const char* why;  // else
  } const cases[] = {
      {"png", Png(800, 600), {800, 600}, nullptr},
      {"png large", Png(70000, 3), {70000, 3}, nullptr},
      {"png without header", kPngSignature + Big32(0) + "IEND", {}, "no image header"},
      {"jpeg", Jpeg(640, 480), {640, 480}, nullptr},
      {"jpeg after app segments and fill",
       Jpeg(33, 21,
            Segment(0xE0, 14) + Segment(0xE1, 3000) + "\xFF" + Segment(0xDB, 65) +
                Segment(0xC4, 30)),
       {33, 21},
       nullptr},
      {"progressive jpeg",
       std::string("\xFF\xD8\xFF\xC2", 4) + Big16(11) + "\x08" + Big16(5) + Big16(7) + "xxxx",
       {7, 5},
       nullptr},
      {"jpeg without frame",
       std::string("\xFF\xD8", 2) + Segment(0xE0, 14) + "\xFF\xD9",
       {},
       "no frame header"},
      {"jpeg cut in a segment", std::string("\xFF\xD8\xFF\xE0\x01", 5), {}, "no frame header"},
      {"jpeg damaged", std::string("\xFF\xD8\x12\x34", 4), {}, "damaged"},
      {"bmp info header", Bmp(40, 123, 45), {123, 45}, nullptr},
      {"bmp core header", Bmp(12, 9, 7), {9, 7}, nullptr},
      {"bmp rows from the top", Bmp(40, 5, -6), {5, 6}, nullptr},
      {"bmp too short", "BM1234", {}, "too short"},
      {"text", "just some words in a file", {}, "not a PNG, JPEG or BMP file"},
      {"empty", "", {}, "not a PNG, JPEG or BMP file"},
  };
  const fs::path path =
      fs::temp_directory_path() / ("image_size_" + std::to_string(getpid()) + ".bin");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the read. Opening it again empties the file of the previous case.
    std::ofstream(path, std::ios::binary) << c.bytes;
    ImageSize size;
    std::string error;
    const bool read = ReadImageSize(path.string(), size, error);
    EXPECT_EQ(read, c.why == nullptr) << error;
    if (c.why == nullptr) {
      EXPECT_EQ(size.width, c.size.width);
      EXPECT_EQ(size.height, c.size.height);
    } else {
      EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
  }
  // With the file removed, the same path now serves as one that cannot be opened.
  fs::remove(path);
  ImageSize size;
  std::string error;
  EXPECT_FALSE(ReadImageSize(path.string(), size, error));
  EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

}  // namespace
