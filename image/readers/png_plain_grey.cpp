#include "image/readers/png_plain_grey.h"

#include <libdeflate.h>
#include <sys/mman.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "image/readers/big_endian.h"

namespace {

// The chunk's CRC (of its type and data) as stored after it.
bool CrcHolds(const std::uint8_t* chunk, std::uint32_t length) {
  const uLong crc = crc32_z(crc32(0, nullptr, 0), chunk + 4, std::size_t{length} + 4);
  return crc == BigEndian32(chunk + 8 + length);
}

struct Decompressor {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

struct Freer {
  void operator()(std::uint8_t* block) const { std::free(block); }
};

// A block of `bytes` for the rows as inflated, not zeroed (the inflate writes every byte,
// and the check after it makes sure it did), in whole huge pages that the system is asked
// to back it with: the rows of a large map then take a few page faults instead of
// thousands, about a tenth of the whole run on all cores.
std::uint8_t* HugeBlock(std::size_t bytes) {
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  const std::size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
  void* block = std::aligned_alloc(kHuge, rounded);
  if (block != nullptr) madvise(block, rounded, MADV_HUGEPAGE);  // a hint: failing is harmless
  return static_cast<std::uint8_t*>(block);
}

int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes the filter of a row of `in` (kBytes bytes per pixel, kBytes = 1 or 2) into `out`,
// which may be `in` itself; `prior` is the row above as undone (zeros above the first).
// The pixel to the left is kept in locals, not read back. False for a filter type the
// format does not have.
template <int kBytes>
bool Unfilter(int type, const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* prior,
              std::size_t bytes) {
  std::uint8_t left[kBytes] = {};
  std::uint8_t upLeft[kBytes] = {};
  switch (type) {
    case 0:
      if (out != in) std::memcpy(out, in, bytes);
      return true;
    case 1:
      for (std::size_t i = 0; i < bytes; i += kBytes) {
#pragma GCC unroll 2
        for (int k = 0; k < kBytes; ++k)
          out[i + k] = left[k] = static_cast<std::uint8_t>(in[i + k] + left[k]);
      }
      return true;
    case 2:
      for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(in[i] + prior[i]);
      return true;
    case 3:
      for (std::size_t i = 0; i < bytes; i += kBytes) {
#pragma GCC unroll 2
        for (int k = 0; k < kBytes; ++k) {
          out[i + k] = left[k] =
              static_cast<std::uint8_t>(in[i + k] + ((left[k] + prior[i + k]) >> 1));
        }
      }
      return true;
    case 4:
      for (std::size_t i = 0; i < bytes; i += kBytes) {
#pragma GCC unroll 2
        for (int k = 0; k < kBytes; ++k) {
          const std::uint8_t up = prior[i + k];
          out[i + k] = left[k] =
              static_cast<std::uint8_t>(in[i + k] + Paeth(left[k], up, upLeft[k]));
          upLeft[k] = up;
        }
      }
      return true;
    default:
      return false;
  }
}

// 16-bit rows inflated into `block` (each after its filter type, big-endian levels) laid
// out in place as the levels of the image, rows bottom first without filter types, in
// this machine's order. False for a filter type the format does not have.
bool LayOutSixteenBitRows(std::uint8_t* block, std::uint32_t width, std::uint32_t height) {
  const std::size_t levelBytes = std::size_t{width} * 2;
  const std::size_t rowBytes = levelBytes + 1;
  const std::vector<std::uint8_t> zeros(levelBytes, 0);
  const std::uint8_t* prior = zeros.data();
  for (std::uint32_t y = 0; y < height; ++y) {
    std::uint8_t* row = block + std::size_t{y} * rowBytes;
    if (!Unfilter<2>(row[0], row + 1, row + 1, prior, levelBytes)) return false;
    prior = row + 1;
  }
  // Each row moves down over the filter types before it: never onto a row still to move.
  for (std::uint32_t y = 0; y < height; ++y) {
    std::memmove(block + std::size_t{y} * levelBytes, block + std::size_t{y} * rowBytes + 1,
                 levelBytes);
  }
  const auto levels = [&](std::uint32_t y) {
    return reinterpret_cast<std::uint16_t*>(block + std::size_t{y} * levelBytes);
  };
  const auto native = [](std::uint16_t v) {
    if constexpr (std::endian::native == std::endian::little) {
      return static_cast<std::uint16_t>(v >> 8 | v << 8);
    } else {
      return v;
    }
  };
  // The rows turned bottom first, and the levels into this machine's order.
  for (std::uint32_t y = 0; y < height / 2; ++y) {
    std::uint16_t* top = levels(y);
    std::uint16_t* bottom = levels(height - 1 - y);
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint16_t t = native(top[x]);
      top[x] = native(bottom[x]);
      bottom[x] = t;
    }
  }
  if (height % 2 != 0) {
    std::uint16_t* middle = levels(height / 2);
    for (std::uint32_t x = 0; x < width; ++x) middle[x] = native(middle[x]);
  }
  return true;
}

}  // namespace

bool DecodePlainGreyPng(const std::uint8_t* data, std::size_t size, const ReadLimits& limits,
                        DecodedImage& image, const GreyRowTarget& target) {
  // The signature, then IHDR: 13 bytes of data.
  if (size < 8 + 25 || BigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0 ||
      !CrcHolds(data + 8, 13))
    return false;
  const std::uint8_t* header = data + 16;
  const std::uint32_t width = BigEndian32(header);
  const std::uint32_t height = BigEndian32(header + 4);
  // 8 bits (or 16 where the levels have somewhere to be laid out), grey, deflate, the
  // adaptive filters, no interlacing.
  const bool sixteen = header[8] == 16 && target.bottomUp16 != nullptr;
  if ((header[8] != 8 && !sixteen) || header[9] != 0 || header[10] != 0 || header[11] != 0 ||
      header[12] != 0)
    return false;
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu ||
      !CheckImageSize(width, height, limits).empty())
    return false;

  // The chunks after IHDR: the image data gathered, ancillary ones passed over unread.
  std::vector<std::uint8_t> compressed;
  bool inData = false, dataEnded = false, ended = false;
  for (std::size_t offset = 8 + 25; !ended;) {
    if (size - offset < 12) return false;
    const std::uint32_t length = BigEndian32(data + offset);
    if (length > size - offset - 12) return false;
    const std::uint8_t* type = data + offset + 4;
    if (!IsPngChunkType(type)) return false;
    if (std::memcmp(type, "IDAT", 4) == 0) {
      if (dataEnded || !CrcHolds(data + offset, length)) return false;
      inData = true;
      compressed.insert(compressed.end(), type + 4, type + 4 + length);
    } else {
      dataEnded = inData;
      if (std::memcmp(type, "IEND", 4) == 0) {
        if (length != 0 || !CrcHolds(data + offset, length)) return false;
        ended = true;
      } else if ((type[0] & 0x20) == 0) {
        return false;  // another critical chunk (PLTE, an unknown one): libpng's to judge
      }
    }
    offset += 12 + std::size_t{length};
  }
  if (!inData) return false;

  // The filter type, then the levels.
  const std::size_t rowBytes = std::size_t{width} * (sixteen ? 2 : 1) + 1;
  const std::size_t rawBytes = rowBytes * height;
  const std::unique_ptr<libdeflate_decompressor, Decompressor> inflater(
      libdeflate_alloc_decompressor());
  // The stream must fill the rows exactly and end with the image data.
  const auto inflate = [&](std::uint8_t* into) {
    std::size_t consumed = 0;
    std::size_t produced = 0;
    return inflater &&
           libdeflate_zlib_decompress_ex(inflater.get(), compressed.data(), compressed.size(), into,
                                         rawBytes, &consumed, &produced) == LIBDEFLATE_SUCCESS &&
           consumed == compressed.size() && produced == rawBytes;
  };
  if (sixteen) {
    std::uint16_t* block = target.bottomUp16(width, height, (rawBytes + 1) / 2);
    if (block == nullptr || !inflate(reinterpret_cast<std::uint8_t*>(block)) ||
        !LayOutSixteenBitRows(reinterpret_cast<std::uint8_t*>(block), width, height))
      return false;
    image.width = width;
    image.height = height;
    image.layout = ImageLayout::Grey;
    image.bits = 16;
    return true;
  }
  const std::unique_ptr<std::uint8_t, Freer> raw(HugeBlock(rawBytes));
  if (!raw || !inflate(raw.get())) return false;
  compressed = {};

  if (!target.start(width, height, 8)) return false;
  const std::vector<std::uint8_t> zeros(width, 0);
  const std::uint8_t* prior = zeros.data();
  // Straight into the target's rows, each the prior of the next.
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* row = raw.get() + std::size_t{y} * rowBytes;
    auto* out = static_cast<std::uint8_t*>(target.row(y));
    if (!Unfilter<1>(row[0], row + 1, out, prior, width)) return false;
    prior = out;
  }
  image.width = width;
  image.height = height;
  image.layout = ImageLayout::Grey;
  image.bits = 8;
  return true;
}
