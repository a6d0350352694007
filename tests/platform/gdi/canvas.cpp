/*
 * Gives drawing tests a block of memory to paint on and ways to read the result back. Both
 * constructors end in init(), which lays out guard words, pixels and guard words in one vector and
 * makes a DC over the pixel part. Tests draw through that DC; the counting, shape and PNG
 * functions then read the pixels through color(). Apart from that, make_dib() packs bitmaps byte
 * by byte, and dib_bits_offset() finds their pixel rows from the header alone.
 */
#include "canvas.h"

#include <cstring>

#include "tests/support/png_write.h"

namespace gdi_test {
namespace {

// The top byte is not zero, while to_pixel() leaves it zero, so no pixel value in that form can
// pass for an untouched guard.
constexpr std::uint32_t kGuard = 0xDEADBEEF;
constexpr int kGuardWords = 16;

// COLORREF keeps red in the low byte and the framebuffer keeps blue there, so RGB(1, 2, 3), which
// is 0x030201, becomes 0x010203.
std::uint32_t to_pixel(COLORREF c) {
  return (static_cast<std::uint32_t>(w16::GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(w16::GetGValue(c)) << 8) | w16::GetBValue(c);
}

void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
  v.push_back(static_cast<std::uint8_t>(x));
  v.push_back(static_cast<std::uint8_t>(x >> 8));
}

}  // namespace

Canvas::Canvas(int width, int height, COLORREF fill)
    : Canvas(width, height, POINT{0, 0}, RECT{0, 0, width, height}, fill) {}

Canvas::Canvas(int width, int height, POINT origin, RECT clip, COLORREF fill)
    : width_(width), height_(height), fill_(fill) {
  init(origin, clip);
}

void Canvas::init(POINT origin, RECT clip) {
  const std::size_t n = static_cast<std::size_t>(width_) * height_;
  // Everything starts as guard and the middle is then overwritten with the fill. A 10 by 10 canvas
  // takes 132 words, with its pixels at 16 to 115. The DC draws straight into this memory, so the
  // vector must not be resized afterwards.
  storage_.assign(n + 2 * kGuardWords, kGuard);
  std::fill(storage_.begin() + kGuardWords, storage_.begin() + kGuardWords + n, to_pixel(fill_));
  w16::gdi::Framebuffer fb{storage_.data() + kGuardWords, width_, height_, width_};
  dc_ = w16::gdi::CreateSurfaceDC(fb, origin, clip);
}

Canvas::~Canvas() {
  w16::gdi::DestroySurfaceDC(dc_);
}

// The position is not checked and must lie inside the canvas. In a canvas 10 wide, (3, 2) is word
// 16 + 2 * 10 + 3 = 39.
COLORREF Canvas::color(int x, int y) const {
  const std::uint32_t p = storage_[kGuardWords + static_cast<std::size_t>(y) * width_ + x];
  return w16::RGB(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                  static_cast<std::uint8_t>(p));
}

int Canvas::count(COLORREF c) const {
  int n = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) n += color(x, y) == c;
  return n;
}

RECT Canvas::ink_box() const {
  // The box starts inside out so that the first differing pixel sets all four sides. Right and
  // bottom are exclusive: a lone pixel at (3, 2) gives {3, 2, 4, 3}. With no such pixel the
  // inverted box is replaced by an empty one.
  RECT r{width_, height_, 0, 0};
  bool any = false;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (color(x, y) != fill_) {
        any = true;
        r.left = std::min(r.left, x);
        r.top = std::min(r.top, y);
        r.right = std::max(r.right, x + 1);
        r.bottom = std::max(r.bottom, y + 1);
      }
  return any ? r : RECT{};
}

std::vector<std::string> Canvas::rows() const {
  std::vector<std::string> out;
  for (int y = 0; y < height_; ++y) {
    std::string row;
    for (int x = 0; x < width_; ++x) row += color(x, y) == fill_ ? '.' : '#';
    out.push_back(row);
  }
  return out;
}

std::string Canvas::ascii() const {
  std::string s;
  for (const std::string& row : rows()) s += row + "\n";
  return s;
}

bool Canvas::guards_intact() const {
  for (int i = 0; i < kGuardWords; ++i)
    if (storage_[i] != kGuard || storage_[storage_.size() - 1 - i] != kGuard) return false;
  return true;
}

bool Canvas::save_png(const std::string& path) const {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width_) * height_ * 3);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      w16::testing::PutRgb(rgb, static_cast<std::size_t>(y) * width_ + x, color(x, y));
  return w16::testing::WritePng(path, width_, height_, rgb);
}

std::vector<std::uint8_t> make_dib(const DibSpec& desc,
                                   const std::function<std::uint32_t(int x, int y)>& pixel) {
  std::vector<std::uint8_t> dib;
  if (desc.core) {
    put32(dib, 12);
    put16(dib, static_cast<std::uint16_t>(desc.width));
    put16(dib, static_cast<std::uint16_t>(desc.height));
    put16(dib, 1);
    put16(dib, static_cast<std::uint16_t>(desc.bit_count));
  } else {
    put32(dib, 40);
    put32(dib, static_cast<std::uint32_t>(desc.width));
    put32(dib, static_cast<std::uint32_t>(desc.height));
    put16(dib, 1);
    put16(dib, static_cast<std::uint16_t>(desc.bit_count));
    put32(dib, 0);  // BI_RGB
    put32(dib, 0);
    put32(dib, 0);
    put32(dib, 0);
    put32(dib, desc.clr_used);
    put32(dib, 0);
  }
  for (COLORREF c : desc.colors) {
    dib.push_back(w16::GetBValue(c));
    dib.push_back(w16::GetGValue(c));
    dib.push_back(w16::GetRValue(c));
    if (!desc.core) dib.push_back(0);
  }
  // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
  // * 4 = 16 bytes, one of them padding.
  const std::size_t row_bytes =
      (static_cast<std::size_t>(desc.width) * desc.bit_count + 31) / 32 * 4;
  for (int r = 0; r < desc.height; ++r) {
    const int y = desc.height - 1 - r;  // bottom row first
    std::vector<std::uint8_t> row(row_bytes, 0);
    for (int x = 0; x < desc.width; ++x) {
      const std::uint32_t v = pixel(x, y);
      switch (desc.bit_count) {
        case 1:
          // The leftmost pixel is the highest bit, so x = 9 lands in byte 1, bit 6.
          row[x / 8] |= static_cast<std::uint8_t>((v & 1) << (7 - x % 8));
          break;
        case 4:
          row[x / 2] |= static_cast<std::uint8_t>((v & 15) << (x % 2 ? 0 : 4));
          break;
        case 8:
          row[x] = static_cast<std::uint8_t>(v);
          break;
        case 24:
          row[x * 3] = static_cast<std::uint8_t>(v);
          row[x * 3 + 1] = static_cast<std::uint8_t>(v >> 8);
          row[x * 3 + 2] = static_cast<std::uint8_t>(v >> 16);
          break;
      }
    }
    dib.insert(dib.end(), row.begin(), row.end());
  }
  return dib;
}

// The bit count follows the size, width, height and planes: 4 + 2 + 2 + 2 = 10 in a core header, 4
// + 4 + 4 + 2 = 14 in the longer one. The table length comes from the header, not from the colours
// stored, so DibSpec::colors must hold clr_used entries, or the full 2, 16 or 256 when that is 0.
// A core header with 4 bits gives 12 + 16 * 3 = 60.
std::size_t dib_bits_offset(const std::vector<std::uint8_t>& dib) {
  std::uint32_t size;
  std::memcpy(&size, dib.data(), 4);
  std::uint16_t bits;
  std::memcpy(&bits, dib.data() + (size == 12 ? 10 : 14), 2);
  std::uint32_t colors = bits <= 8 ? (1u << bits) : 0;
  if (size >= 36) {
    std::uint32_t used;
    std::memcpy(&used, dib.data() + 32, 4);
    if (used) colors = used;
  }
  return size + colors * (size == 12 ? 3 : 4);
}

}  // namespace gdi_test
