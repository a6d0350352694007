#include "image/dib_info_header.h"

#include <cstdint>
#include <cstring>

#include "image/dib_block.h"
#include "platform/le_bytes.h"

using w16::detail::get_le32;
using w16::detail::put_le16;
using w16::detail::put_le32;

namespace {

constexpr DWORD kCoreHeaderSize = 12;
constexpr DWORD kInfoHeaderSize = 40;
// The resolution fields (offsets 24 and 28) exist only in a header this long.
constexpr DWORD kHeaderWithResolution = 32;

}  // namespace

PackedDib DibWithInfoHeader(const BYTE* dib) {
  const DWORD colours = DibNumColors(dib);
  const std::uint64_t rows = std::uint64_t{DibRowBytes(dib)} * DibHeight(dib);
  BYTE* out = w16::detail::alloc_dib_block(kInfoHeaderSize + std::uint64_t{colours} * 4 + rows);
  if (out == nullptr) return nullptr;

  const DWORD size = DibHeaderSize(dib);
  put_le32(out + 0, kInfoHeaderSize);
  put_le32(out + 4, DibWidth(dib));
  put_le32(out + 8, DibHeight(dib));
  put_le16(out + 12, 1);  // planes
  put_le16(out + 14, DibBitCount(dib));
  // Compression (16) and image size (20) stay 0: the rows are uncompressed.
  if (size >= kHeaderWithResolution) {
    put_le32(out + 24, get_le32(dib + 24));
    put_le32(out + 28, get_le32(dib + 28));
  }
  put_le32(out + 32, colours);
  // Colours important (36) stays 0: all of them.

  const BYTE* table = dib + size;
  BYTE* entry = out + kInfoHeaderSize;
  for (DWORD i = 0; i < colours; ++i, entry += 4) {
    if (size == kCoreHeaderSize) {
      std::memcpy(entry, table + 3 * i, 3);  // blue, green, red; the fourth byte stays 0
    } else {
      std::memcpy(entry, table + 4 * i, 4);
    }
  }
  std::memcpy(entry, DibBits(dib), rows);
  return out;
}
