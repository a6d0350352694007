// The standard icons, drawn by the layer as 32 by 32 pixel tables: the stop sign for
// IDI_HAND, the warning triangle for IDI_EXCLAMATION, the question mark, the "i" of
// IDI_ASTERISK and a small window for IDI_APPLICATION; and DrawIcon for any icon.
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/user.h"

namespace w16 {
namespace {

// Paints five pictures in code into 32 by 32 tables of 32-bit pixels, stored row by row with alpha
// in the top byte. Each table starts as zeros, which means transparent, and shapes and glyphs then
// write opaque pixels over it, later ones covering earlier ones. The tables are built once, on the
// first request for a standard icon, and callers get pointers into that static storage. Drawing
// prefers an icon's own image and falls back to these tables.
constexpr int kSize = 32;
using Pixels = std::array<std::uint32_t, kSize * kSize>;

// Alpha is fixed at 255, so whatever is painted with these colours counts as opaque in DrawIcon:
// Argb(128, 0, 0) is 0xFF800000.
constexpr std::uint32_t Argb(BYTE r, BYTE g, BYTE b) {
  return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) |
         (static_cast<std::uint32_t>(g) << 8) | b;
}

constexpr std::uint32_t kWhite = Argb(255, 255, 255);
constexpr std::uint32_t kBlack = Argb(0, 0, 0);

// Glyphs painted on the icons, one string per row, '#' for ink.
constexpr const char* kQuestion[] = {
    "..######..", ".########.", "###....###", "##......##", "........##",
    ".......###", ".....####.", "....####..", "....###...", "....##....",
    "....##....", "..........", "....##....", "....##....",
};
constexpr const char* kInfo[] = {
    ".##.", ".##.", "....", "....", "###.", ".##.", ".##.",
    ".##.", ".##.", ".##.", ".##.", ".##.", "####",
};
constexpr const char* kBang[] = {
    ".##.", "####", "####", "####", "####", ".##.", ".##.", ".##.", "....", ".##.", ".##.",
};

template <std::size_t N>
void Stamp(Pixels& p, const char* const (&rows)[N], int x0, int y0, std::uint32_t ink) {
  // Each row is read up to its terminator, and cells other than '#' keep the pixel beneath. Ink
  // falling outside the table is dropped.
  for (std::size_t j = 0; j < N; ++j)
    for (int i = 0; rows[j][i]; ++i)
      if (rows[j][i] == '#') {
        int x = x0 + i, y = y0 + static_cast<int>(j);
        if (x >= 0 && x < kSize && y >= 0 && y < kSize)
          p[static_cast<std::size_t>(y * kSize + x)] = ink;
      }
}

template <std::size_t N>
void StampCentred(Pixels& p, const char* const (&rows)[N], std::uint32_t ink) {
  // The width comes from the first row alone, so the rows of a glyph must be equally long to be
  // centred. kQuestion, 10 wide and 14 high, lands at (11, 9).
  int w = 0;
  while (rows[0][w]) ++w;
  Stamp(p, rows, (kSize - w) / 2, (kSize - static_cast<int>(N)) / 2, ink);
}

void Disc(Pixels& p, std::uint32_t fill, std::uint32_t rim) {
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // The centre lies between pixels 15 and 16, which keeps the disc symmetrical on an
      // even-sized grid.
      double dx = x - 15.5, dy = y - 15.5;
      double d = std::sqrt(dx * dx + dy * dy);
      // Along row 15, column 0 is outside, column 1 (distance about 14.5) is rim and column 2
      // (about 13.5) is fill.
      if (d <= 15.2) p[static_cast<std::size_t>(y * kSize + x)] = d > 13.9 ? rim : fill;
    }
}

Pixels Hand() {
  Pixels p{};
  Disc(p, Argb(255, 0, 0), Argb(128, 0, 0));
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      double dx = x - 15.5, dy = y - 15.5;
      // Limits the two diagonal strokes of the cross to rows and columns 8 to 23, inside the rim.
      bool inside = std::fabs(dx) <= 7.5 && std::fabs(dy) <= 7.5;
      if (inside && (std::fabs(dx - dy) <= 1.6 || std::fabs(dx + dy) <= 1.6))
        p[static_cast<std::size_t>(y * kSize + x)] = kWhite;
    }
  return p;
}

Pixels Exclamation() {
  Pixels p{};
  // A triangle standing on the bottom rows, its apex at the top centre.
  const double apex = 1.0, base = 30.0, half = 15.0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      double cy = y + 0.5, cx = x + 0.5;
      if (cy < apex || cy > base) continue;
      // Half the triangle's width at this row, growing evenly from the apex down. Row 15 gives
      // 14.5 / 29 * 15 = 7.5, so columns 8 to 23 are painted, the outer two on each side black.
      double w = (cy - apex) / (base - apex) * half;
      double dx = std::fabs(cx - 16.0);
      if (dx > w) continue;
      bool edge = dx > w - 1.8 || cy > base - 1.5;
      p[static_cast<std::size_t>(y * kSize + x)] = edge ? kBlack : Argb(255, 255, 0);
    }
  // Placed by hand at rows 12 to 22, lower than StampCentred would put it, where the triangle is
  // wide enough.
  Stamp(p, kBang, 14, 12, kBlack);
  return p;
}

Pixels Question() {
  Pixels p{};
  Disc(p, Argb(0, 0, 255), Argb(0, 0, 128));
  StampCentred(p, kQuestion, kWhite);
  return p;
}

Pixels Asterisk() {
  Pixels p{};
  Disc(p, Argb(0, 0, 255), Argb(0, 0, 128));
  StampCentred(p, kInfo, kWhite);
  return p;
}

Pixels Application() {
  Pixels p{};
  for (int y = 3; y < 29; ++y)
    for (int x = 2; x < 30; ++x) {
      bool border = y == 3 || y == 28 || x == 2 || x == 29;
      std::uint32_t c = border ? kBlack : (y < 9 ? Argb(0, 0, 128) : kWhite);
      p[static_cast<std::size_t>(y * kSize + x)] = c;
    }
  return p;
}

}  // namespace

const IconImage* StandardIconImage(WORD idi) {
  // Static because the image table below keeps pointers into these arrays.
  static const Pixels hand = Hand(), exclamation = Exclamation(), question = Question(),
                      asterisk = Asterisk(), application = Application();
  // The order here must follow the ids from 32512 up, not the order of the declarations above:
  // 32513 picks index 1, the stop sign.
  static const IconImage images[] = {
      {kSize, kSize, application.data()}, {kSize, kSize, hand.data()},
      {kSize, kSize, question.data()},    {kSize, kSize, exclamation.data()},
      {kSize, kSize, asterisk.data()},
  };
  if (idi < 32512 || idi > 32516) return nullptr;
  return &images[idi - 32512];
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  const IconImage* image = GetIconImage(icon);
  if (!image) image = StandardIconImage(StandardIconId(icon));
  if (!image || !image->pixels) return FALSE;
  for (int j = 0; j < image->height; ++j)
    for (int i = 0; i < image->width; ++i) {
      std::uint32_t c = image->pixels[static_cast<std::size_t>(j * image->width + i)];
      // Alpha is a plain threshold, with no blending: a pixel is either skipped or drawn in full
      // colour.
      if ((c >> 24) < 0x80) continue;  // transparent: the background shows
      SetPixel(dc, x + i, y + j,
               RGB(static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c)));
    }
  return TRUE;
}

}  // namespace w16
