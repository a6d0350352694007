// The packed DIB: header accessors, creation of grey images and of copies of a template's
// head, release, and centre-addressed pixel access.
#include "image/dib.h"

#include <cstddef>

#include "image/dib_block.h"
#include "platform/kernel/kernel.h"
#include "platform/le_bytes.h"

using w16::detail::get_le16;
using w16::detail::get_le32;
using w16::detail::put_le16;
using w16::detail::put_le32;

namespace {

constexpr DWORD kCoreHeaderSize = 12;
constexpr DWORD kInfoHeaderSize = 40;
// The information header holds biClrUsed (offset 32) only when it is at least this long.
constexpr DWORD kHeaderWithClrUsed = 36;
constexpr DWORD kGreyHead = kInfoHeaderSize + 256 * 4;
constexpr std::int32_t kGreyPelsPerMeter = 75;

bool is_core(const BYTE* dib) {
  return DibHeaderSize(dib) == kCoreHeaderSize;
}

DWORD row_bytes_for(DWORD width, DWORD bit_count) {
  return ((width * bit_count + 31) / 32) * 4;
}

// Byte offset of pixel (x, y) from DibBits, addressed from the image's centre.
std::ptrdiff_t centre_offset(const BYTE* dib, std::int16_t x, std::int16_t y) {
  const std::ptrdiff_t half_width = DibWidth(dib) / 2;
  const std::ptrdiff_t half_height = DibHeight(dib) / 2;
  const std::ptrdiff_t row = half_height - 1 - y;
  return row * static_cast<std::ptrdiff_t>(DibRowBytes(dib)) + half_width + x;
}

}  // namespace

namespace w16::detail {

BYTE* alloc_dib_block(std::uint64_t bytes) {
  if (bytes == 0 || bytes > 0xFFFFFFFFu) return nullptr;
  const HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(bytes));
  if (mem == 0) return nullptr;
  auto* block = static_cast<BYTE*>(GlobalLock(mem));
  if (block == nullptr) GlobalFree(mem);
  return block;
}

}  // namespace w16::detail

DWORD DibHeaderSize(const BYTE* dib) {
  return get_le32(dib);
}

WORD DibWidth(const BYTE* dib) {
  return get_le16(dib + 4);
}

WORD DibHeight(const BYTE* dib) {
  return get_le16(dib + (is_core(dib) ? 6 : 8));
}

BYTE DibBitCount(const BYTE* dib) {
  return dib[is_core(dib) ? 10 : 14];
}

DWORD DibNumColors(const BYTE* dib) {
  if (!is_core(dib) && DibHeaderSize(dib) >= kHeaderWithClrUsed) {
    const DWORD used = get_le32(dib + 32);
    if (used != 0) return used;
  }
  const BYTE bits = DibBitCount(dib);
  if (bits == 24) return 0;
  // Bit counts of 32 and more are outside the model (the reader refuses them); giving no
  // table keeps the shift defined.
  return bits < 32 ? (DWORD{1} << bits) : 0;
}

DWORD DibPaletteSize(const BYTE* dib) {
  return DibNumColors(dib) * (is_core(dib) ? 3 : 4);
}

BYTE* DibBits(BYTE* dib) {
  return dib + DibHeaderSize(dib) + DibPaletteSize(dib);
}

const BYTE* DibBits(const BYTE* dib) {
  return dib + DibHeaderSize(dib) + DibPaletteSize(dib);
}

BYTE* DibRowFromTop(BYTE* dib, int y) {
  return DibBits(dib) + static_cast<std::size_t>(DibHeight(dib) - 1 - y) * DibRowBytes(dib);
}

const BYTE* DibRowFromTop(const BYTE* dib, int y) {
  return DibBits(dib) + static_cast<std::size_t>(DibHeight(dib) - 1 - y) * DibRowBytes(dib);
}

DWORD DibRowBytes(const BYTE* dib) {
  return row_bytes_for(DibWidth(dib), DibBitCount(dib));
}

PackedDib DibCreate(const BYTE* templ, std::int16_t width, std::int16_t height) {
  // Callers pass positive sizes; refuse anything else rather than size a block from it.
  if (width <= 0 || height <= 0) return nullptr;

  if (templ == nullptr) {
    const DWORD row_bytes = row_bytes_for(static_cast<DWORD>(width), 8);
    BYTE* dib = w16::detail::alloc_dib_block(kGreyHead + std::uint64_t{row_bytes} * height);
    if (dib == nullptr) return nullptr;
    put_le32(dib + 0, kInfoHeaderSize);
    put_le32(dib + 4, static_cast<DWORD>(static_cast<std::int32_t>(width)));
    put_le32(dib + 8, static_cast<DWORD>(static_cast<std::int32_t>(height)));
    put_le16(dib + 12, 1);  // planes
    put_le16(dib + 14, 8);  // bit count
    put_le32(dib + 16, 0);  // uncompressed
    put_le32(dib + 20, 0);  // image size
    put_le32(dib + 24, kGreyPelsPerMeter);
    put_le32(dib + 28, kGreyPelsPerMeter);
    put_le32(dib + 32, 0);  // colours used: the full 256
    put_le32(dib + 36, 0);  // colours important
    BYTE* entry = dib + kInfoHeaderSize;
    for (int i = 0; i < 256; ++i, entry += 4) {
      entry[0] = entry[1] = entry[2] = static_cast<BYTE>(i);
      entry[3] = 0;
    }
    return dib;
  }

  const std::uint64_t head = static_cast<std::uint64_t>(DibBits(templ) - templ);
  const DWORD row_bytes = row_bytes_for(static_cast<DWORD>(width), DibBitCount(templ));
  BYTE* dib = w16::detail::alloc_dib_block(head + std::uint64_t{row_bytes} * height);
  if (dib == nullptr) return nullptr;
  w16::hmemcpy(dib, templ, static_cast<long>(head));
  if (is_core(dib)) {
    put_le16(dib + 4, static_cast<WORD>(width));
    put_le16(dib + 6, static_cast<WORD>(height));
  } else {
    put_le32(dib + 4, static_cast<DWORD>(static_cast<std::int32_t>(width)));
    put_le32(dib + 8, static_cast<DWORD>(static_cast<std::int32_t>(height)));
  }
  return dib;
}

void DibFree(PackedDib dib) {
  if (dib == nullptr) return;
  const w16::HGLOBAL mem = w16::GlobalHandle(dib);
  w16::GlobalUnlock(mem);
  w16::GlobalFree(mem);
}

void DibPutPixel(PackedDib dib, std::int16_t x, std::int16_t y, int value) {
  DibBits(dib)[centre_offset(dib, x, y)] = static_cast<BYTE>(value & 0xFF);
}

BYTE DibGetPixel(const BYTE* dib, std::int16_t x, std::int16_t y) {
  return DibBits(dib)[centre_offset(dib, x, y)];
}
