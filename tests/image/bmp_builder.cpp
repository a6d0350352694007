/*
 * Lays out a BMP file in a byte vector from a BmpLayout and can save it to disk. make_bmp sizes
 * the buffer once, from the overrides or from the two length helpers, then stores the fields at
 * fixed offsets, fills what follows the header with a pattern and appends the trailing bytes. An
 * overridden field is stored as given even when it contradicts the buffer, which is how the broken
 * files come about.
 */
#include "bmp_builder.h"

#include <fstream>

namespace imagetest {
namespace {

void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  put16(out, at, v & 0xFFFF);
  put16(out, at + 2, v >> 16);
}

// Writes a field only when the header is long enough to hold it.
void put_field(std::vector<std::uint8_t>& out, const BmpLayout& desc, std::size_t offset,
               std::size_t width, std::uint32_t v) {
  // Offsets count from the start of the info header, 14 bytes into the file. A 16-byte header
  // keeps the bit count (14 + 2 = 16) and drops the compression (16 + 4 = 20), so nothing spills
  // into the colour table.
  if (offset + width > desc.header_size) return;
  if (width == 2) {
    put16(out, 14 + offset, v);
  } else {
    put32(out, 14 + offset, v);
  }
}

}  // namespace

std::uint64_t palette_bytes_for(const BmpLayout& desc) {
  const bool core = desc.header_size == 12;
  std::uint64_t colours = desc.bit_count >= 24 ? 0 : (std::uint64_t{1} << desc.bit_count);
  // The colours-used field ends at byte 36 of the header, so a shorter header falls back to the
  // full table.
  if (!core && desc.header_size >= 36 && desc.clr_used != 0) colours = desc.clr_used;
  return colours * (core ? 3 : 4);
}

std::uint64_t pixel_bytes_for(const BmpLayout& desc) {
  // Keeping 16 bits bounds the buffer for absurd sizes: a width of 0x10001 counts as 1, a height
  // of -3 as 65533.
  const std::uint64_t width = static_cast<std::uint32_t>(desc.width) & 0xFFFF;
  const std::uint64_t height = static_cast<std::uint32_t>(desc.height) & 0xFFFF;
  // Rows are padded to 4 bytes: 5 pixels of 8 bits give (40 + 31) / 32 = 2 words, so 8 bytes a
  // row.
  return ((width * desc.bit_count + 31) / 32) * 4 * height;
}

std::vector<std::uint8_t> make_bmp(const BmpLayout& desc) {
  const std::uint64_t palette = desc.palette_bytes.value_or(palette_bytes_for(desc));
  const std::uint64_t pixels = desc.pixel_bytes.value_or(pixel_bytes_for(desc));
  // The four-byte size field is stored even for a declared size of 0, so it needs its room.
  const std::uint64_t stored_header = desc.header_size < 4 ? 4 : desc.header_size;
  std::vector<std::uint8_t> out(14 + stored_header + palette + desc.gap + pixels);

  out[0] = 'B';
  out[1] = 'M';
  // Taken before the trailing bytes are appended, so the default length leaves them out.
  put32(out, 2, desc.bf_size.value_or(static_cast<std::uint32_t>(out.size())));
  put32(
      out, 10,
      desc.off_bits.value_or(static_cast<std::uint32_t>(14 + stored_header + palette + desc.gap)));
  put32(out, 14, desc.header_size);
  if (desc.header_size == 12) {
    put16(out, 18, static_cast<std::uint32_t>(desc.width));
    put16(out, 20, static_cast<std::uint32_t>(desc.height));
    put16(out, 22, 1);
    put16(out, 24, desc.bit_count);
  } else {
    put_field(out, desc, 4, 4, static_cast<std::uint32_t>(desc.width));
    put_field(out, desc, 8, 4, static_cast<std::uint32_t>(desc.height));
    put_field(out, desc, 12, 2, 1);
    put_field(out, desc, 14, 2, desc.bit_count);
    put_field(out, desc, 16, 4, desc.compression);
    put_field(out, desc, 24, 4, 2835);
    put_field(out, desc, 28, 4, 2835);
    put_field(out, desc, 32, 4, desc.clr_used);
  }
  // Distinct bytes in the colour table, the gap and the rows, so a copy that moves or
  // drops any byte shows.
  for (std::size_t i = 14 + stored_header; i < out.size(); ++i) {
    out[i] = static_cast<std::uint8_t>(i * 7 + 3);
  }
  out.insert(out.end(), desc.trailing.begin(), desc.trailing.end());
  return out;
}

bool write_bmp(const std::string& path, const BmpLayout& desc) {
  const std::vector<std::uint8_t> bytes = make_bmp(desc);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace imagetest
