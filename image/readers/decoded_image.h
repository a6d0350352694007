// An image read from a PNG, JPEG or BMP file, in the one form the batch tool works with:
// grey levels (8 or 16 bits), RGB colours, or indices into a palette. Rows run from the
// top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct RgbColour {
  std::uint8_t red, green, blue;
};

enum class ImageLayout {
  Grey,     // one level per pixel, 8 or 16 bits
  Rgb,      // red, green and blue per pixel, 8 bits each
  Indexed,  // one palette index per pixel
};

struct DecodedImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  ImageLayout layout = ImageLayout::Grey;
  int bits = 8;                        // per sample: 16 only for Grey
  std::vector<std::uint16_t> samples;  // width x height x (3 for Rgb, else 1), top row first
  std::vector<RgbColour> palette;      // Indexed only; every index lies inside it
};

// What the caller is going to do with the image, which decides its layout:
// - Grey: a depth map. Colours become grey by luminance; 16-bit levels are kept.
// - Colour: a pattern. A palette stays a palette, grey becomes a palette of greys, and
//   true colour becomes Rgb at 8 bits.
// The alpha channel is ignored in both.
enum class ReadPurpose { Grey, Colour };

// Where a depth map's rows go when the caller keeps them in memory of its own instead of
// DecodedImage::samples (which then stays empty): `start` learns the size and the depth of
// the levels (8 or 16 bits) before any row is decoded, and returns false when it cannot
// hold them; `row` gives the memory for row y counted from the top, `width` levels of one
// byte at 8 bits, of std::uint16_t at 16.
struct GreyRowTarget {
  std::function<bool(std::uint32_t width, std::uint32_t height, int bits)> start;
  std::function<void*(std::uint32_t y)> row;
  // Optional, for a 16-bit map of the plain kind: memory of `levels` levels (a little more
  // than the image's) that the reader inflates the whole file into and then lays out as the
  // image's levels, rows bottom first and `width` apart from its start; null when it cannot
  // be had. Start and row are then not called.
  std::function<std::uint16_t*(std::uint32_t width, std::uint32_t height, std::size_t levels)>
      bottomUp16 = nullptr;
};

// What a file may claim. Sizes are checked against these before anything is allocated
// for the pixels. The render core addresses surfaces and patterns with 16-bit coordinates.
// ReadLimits::maxPixels for a check of the sides alone.
constexpr std::uint64_t kAnyPixelCount = ~std::uint64_t{0};

struct ReadLimits {
  std::uint32_t maxSide = 32767;
  std::uint64_t maxPixels = std::uint64_t{1} << 26;  // 8192 x 8192
};

// The refusal for a size past the limits, or empty when it is within them.
std::string CheckImageSize(std::uint64_t width, std::uint64_t height, const ReadLimits& limits);

// Luminance with the ITU-R BT.601 weights (0.299 red, 0.587 green, 0.114 blue), rounded to
// the nearest level, on a scale of 0 to `maximum` (255 or 65535) that the inputs share.
std::uint16_t Luminance(std::uint32_t red, std::uint32_t green, std::uint32_t blue);
