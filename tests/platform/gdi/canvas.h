// A small framebuffer with a DC over it, for drawing at and past the edges.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"

namespace gdi_test {

using w16::COLORREF;
using w16::HDC;
using w16::POINT;
using w16::RECT;

// Pixels are COLORREF-comparable through color(); the background starts as `fill`.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = w16::RGB(255, 255, 255));
  // A DC with its logical origin at `origin` and the given clip (framebuffer pixels).
  Canvas(int width, int height, POINT origin, RECT clip, COLORREF fill = w16::RGB(255, 255, 255));
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The pixel at framebuffer position (x, y) as a COLORREF.
  COLORREF color(int x, int y) const;
  // How many pixels have the colour.
  int count(COLORREF c) const;
  // The bounding box of the pixels that differ from the starting fill (empty if none).
  RECT ink_box() const;
  // One character per pixel: '.' for the fill colour, '#' for anything else.
  std::string ascii() const;
  // The rows as strings of '.' and '#' (fill or not), for comparing shapes.
  std::vector<std::string> rows() const;
  // The guard words around the framebuffer are untouched.
  bool guards_intact() const;
  bool save_png(const std::string& path) const;

 private:
  void init(POINT origin, RECT clip);
  int width_;
  int height_;
  COLORREF fill_;
  std::vector<std::uint32_t> storage_;  // guard, pixels, guard
  HDC dc_ = 0;
};

// Builds a packed DIB: header (core when `core`, else a 40-byte information header),
// colour table, bottom-up rows. `pixel(x, y)` gives the value of the pixel in row y
// counted from the top: an index for 1, 4 and 8 bits, 0xRRGGBB for 24 bits.
struct DibSpec {
  int bit_count = 8;
  int width = 1;
  int height = 1;
  bool core = false;
  std::vector<COLORREF> colors;  // the colour table
  std::uint32_t clr_used = 0;    // biClrUsed of an information header
};
std::vector<std::uint8_t> make_dib(const DibSpec& desc,
                                   const std::function<std::uint32_t(int x, int y)>& pixel);
// Offset of the pixel rows in a DIB made by make_dib.
std::size_t dib_bits_offset(const std::vector<std::uint8_t>& dib);

}  // namespace gdi_test
