// SetDIBitsToDevice: device-independent bitmaps (1, 4, 8 and 24 bits per pixel, core or
// information headers, bottom-up rows, colour tables of RGB values) copied 1:1 onto a DC.
//
// The source rectangle (srcX, srcY, width, height) is in DIB coordinates, row 0 being the
// bottom row; `bits` holds the rows startScan .. startScan + numScans - 1. The visible
// part is found first (source bounds, supplied rows, DC clip), and only that part is
// converted. Run-length compressed DIBs, top-down DIBs (negative height) and palette-index
// colour tables are refused with 0.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"
#include "platform/le_bytes.h"

namespace w16 {
namespace {

using i64 = std::int64_t;

struct DibFormat {
  i64 width = 0;
  i64 height = 0;
  int bit_count = 0;
  const BYTE* colors = nullptr;
  int color_size = 0;  // 3 (RGBTRIPLE) or 4 (RGBQUAD)
  i64 color_count = 0;
  i64 row_bytes = 0;
};

bool parse_header(const BYTE* info, DibFormat* f) {
  const DWORD size = detail::get_le32(info);
  if (size == 12) {  // core header: WORD width, height, planes, bit count
    f->width = detail::get_le16(info + 4);
    f->height = detail::get_le16(info + 6);
    f->bit_count = detail::get_le16(info + 10);
    f->color_size = 3;
  } else if (size >= 16) {  // information header: LONG width, height, WORD planes, bits
    f->width = static_cast<LONG>(detail::get_le32(info + 4));
    f->height = static_cast<LONG>(detail::get_le32(info + 8));
    f->bit_count = detail::get_le16(info + 14);
    f->color_size = 4;
    if (size >= 20 && detail::get_le32(info + 16) != 0) return false;  // compressed
  } else {
    return false;
  }
  if (f->width <= 0 || f->height <= 0) return false;
  if (f->bit_count != 1 && f->bit_count != 4 && f->bit_count != 8 && f->bit_count != 24)
    return false;
  if (f->bit_count <= 8) {
    f->color_count = i64{1} << f->bit_count;
    if (size >= 36) {
      const DWORD used = detail::get_le32(info + 32);
      if (used != 0) f->color_count = std::min<i64>(used, f->color_count);
    }
  }
  f->colors = info + size;
  f->row_bytes = (f->width * f->bit_count + 31) / 32 * 4;
  return true;
}

// The full table for every pixel value the bit count allows; values beyond the DIB's
// colour table show black.
std::array<std::uint32_t, 256> color_table(const DibFormat& f) {
  std::array<std::uint32_t, 256> table{};
  for (i64 i = 0; i < f.color_count; ++i) {
    const BYTE* c = f.colors + i * f.color_size;  // blue, green, red
    table[static_cast<std::size_t>(i)] =
        (static_cast<std::uint32_t>(c[2]) << 16) | (static_cast<std::uint32_t>(c[1]) << 8) | c[0];
  }
  return table;
}

// The 8-bit path, the one the program's pictures take: four lookups per step, so the
// loads of one group overlap.
void convert_row8(const BYTE* __restrict s, const std::uint32_t* __restrict table, int count,
                  std::uint32_t* __restrict out) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const std::uint32_t a = table[s[i]], b = table[s[i + 1]], c = table[s[i + 2]],
                        d = table[s[i + 3]];
    out[i] = a;
    out[i + 1] = b;
    out[i + 2] = c;
    out[i + 3] = d;
  }
  for (; i < count; ++i) out[i] = table[s[i]];
}

// Converts the source columns [col, col + count) of one row.
void convert_row(const DibFormat& f, const std::array<std::uint32_t, 256>& table, const BYTE* row,
                 i64 col, int count, std::uint32_t* out) {
  switch (f.bit_count) {
    case 8:
      convert_row8(row + col, table.data(), count, out);
      break;
    case 24: {
      const BYTE* s = row + col * 3;
      for (int i = 0; i < count; ++i, s += 3)
        out[i] = (static_cast<std::uint32_t>(s[2]) << 16) |
                 (static_cast<std::uint32_t>(s[1]) << 8) | s[0];
      break;
    }
    case 4:
      for (int i = 0; i < count; ++i) {
        const i64 c = col + i;
        const BYTE b = row[c >> 1];
        out[i] = table[(c & 1) ? (b & 0x0F) : (b >> 4)];
      }
      break;
    case 1:
      for (int i = 0; i < count; ++i) {
        const i64 c = col + i;
        out[i] = table[(row[c >> 3] >> (7 - (c & 7))) & 1];
      }
      break;
  }
}

// The last 8-bit display, kept so that the same picture drawn again at the same place
// converts only the rows whose source bytes changed: a picture repainted after every
// computed row then costs a comparison of its visible part and one converted row. The
// copy is of the visible source bytes only, at most a quarter of the framebuffer's size.
struct LastDisplay {
  bool valid = false;
  gdi::Framebuffer target;
  const BYTE* bits = nullptr;
  i64 row_bytes = 0;
  i64 first_col = 0;
  i64 dy_of_row0 = 0;
  i64 start_scan = 0;
  RECT visible;
  std::array<std::uint32_t, 256> table{};
  std::uint64_t writes = 0;  // framebuffer_writes() just after it was drawn
  std::vector<BYTE> source;  // the visible source bytes, top row first
};

LastDisplay& last_display() {
  static LastDisplay last;
  return last;
}

bool repeats(const LastDisplay& last, const detail::DeviceContext& d, const BYTE* bits,
             const DibFormat& f, i64 first_col, i64 dy_of_row0, i64 start_scan, const RECT& visible,
             const std::array<std::uint32_t, 256>& table) {
  return last.valid && last.writes == detail::framebuffer_writes() &&
         last.target.pixels == d.target.pixels && last.target.width == d.target.width &&
         last.target.height == d.target.height && last.target.pitch == d.target.pitch &&
         last.bits == bits && last.row_bytes == f.row_bytes && last.first_col == first_col &&
         last.dy_of_row0 == dy_of_row0 && last.start_scan == start_scan &&
         last.visible.left == visible.left && last.visible.top == visible.top &&
         last.visible.right == visible.right && last.visible.bottom == visible.bottom &&
         last.table == table;
}

// Draws the visible part of an 8-bit DIB; returns the rectangle actually changed.
RECT display8(detail::DeviceContext& d, const DibFormat& f, const BYTE* base, i64 first_col,
              i64 dy_of_row0, i64 start_scan, const RECT& visible,
              const std::array<std::uint32_t, 256>& table) {
  LastDisplay& last = last_display();
  const int count = visible.right - visible.left;
  const bool again = repeats(last, d, base, f, first_col, dy_of_row0, start_scan, visible, table);
  if (!again) {
    last.valid = false;
    last.source.assign(static_cast<std::size_t>(count) * (visible.bottom - visible.top), 0);
  }
  RECT changed{};
  for (int y = visible.top; y < visible.bottom; ++y) {
    const BYTE* row = base + (dy_of_row0 - y - start_scan) * f.row_bytes + first_col;
    BYTE* kept = last.source.data() + static_cast<std::size_t>(y - visible.top) * count;
    if (again && std::memcmp(kept, row, static_cast<std::size_t>(count)) == 0) continue;
    std::memcpy(kept, row, static_cast<std::size_t>(count));
    convert_row8(row, table.data(), count, detail::row_at(d, visible.left, y));
    changed = detail::Bound(changed, RECT{visible.left, y, visible.right, y + 1});
  }
  if (!detail::Empty(changed)) detail::mark_dirty(d, changed);
  last.valid = true;
  last.target = d.target;
  last.bits = base;
  last.row_bytes = f.row_bytes;
  last.first_col = first_col;
  last.dy_of_row0 = dy_of_row0;
  last.start_scan = start_scan;
  last.visible = visible;
  last.table = table;
  last.writes = detail::framebuffer_writes();
  return changed;
}

}  // namespace

int SetDIBitsToDevice(HDC dc, int destX, int destY, int width, int height, int srcX, int srcY,
                      UINT startScan, UINT numScans, const void* bits, const void* info,
                      UINT colorUse) {
  detail::DeviceContext* d = detail::dc_of(dc);
  if (!d || !bits || !info || colorUse != DIB_RGB_COLORS) return 0;
  DibFormat f;
  if (!parse_header(static_cast<const BYTE*>(info), &f)) return 0;
  if (startScan >= f.height) return 0;
  const i64 scans = std::min<i64>(numScans, f.height - startScan);
  if (scans <= 0 || width <= 0 || height <= 0) return static_cast<int>(std::max<i64>(scans, 0));

  // Source rows (counted from the bottom) that are both asked for and supplied.
  const i64 row_lo = std::max<i64>({srcY, 0, startScan});
  const i64 row_hi = std::min<i64>({i64{srcY} + height, f.height, i64{startScan} + scans});
  const i64 col_lo = std::max<i64>(srcX, 0);
  const i64 col_hi = std::min<i64>(i64{srcX} + width, f.width);
  if (row_lo >= row_hi || col_lo >= col_hi) return static_cast<int>(scans);

  // Source column c lands on destination x = destX + (c - srcX); source row r on
  // destination y = destY + (srcY + height - 1 - r), the top row being the highest.
  const i64 dx0 = i64{destX} - srcX + d->origin.x;
  const i64 dy_of_row0 = i64{destY} + srcY + height - 1 + d->origin.y;
  const RECT visible = detail::clip_wide(detail::WideRect{dx0 + col_lo, dy_of_row0 - (row_hi - 1),
                                                          dx0 + col_hi, dy_of_row0 - row_lo + 1},
                                         d->clip);
  if (detail::Empty(visible)) return static_cast<int>(scans);

  const std::array<std::uint32_t, 256> table = color_table(f);
  const BYTE* base = static_cast<const BYTE*>(bits);
  const i64 first_col = visible.left - dx0;
  if (f.bit_count == 8) {
    display8(*d, f, base, first_col, dy_of_row0, startScan, visible, table);
    return static_cast<int>(scans);
  }
  const int count = visible.right - visible.left;
  for (int y = visible.top; y < visible.bottom; ++y) {
    const i64 src_row = dy_of_row0 - y;
    const BYTE* row = base + (src_row - startScan) * f.row_bytes;
    convert_row(f, table, row, first_col, count, detail::row_at(*d, visible.left, y));
  }
  detail::mark_dirty(*d, visible);
  return static_cast<int>(scans);
}

}  // namespace w16
