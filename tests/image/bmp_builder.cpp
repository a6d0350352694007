#include "bmp_builder.h"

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
void put_field(std::vector<std::uint8_t>& out, const BmpSpec& spec, std::size_t offset,
               std::size_t width, std::uint32_t v) {
  if (offset + width > spec.header_size) return;
  if (width == 2) {
    put16(out, 14 + offset, v);
  } else {
    put32(out, 14 + offset, v);
  }
}

}  // namespace

std::uint64_t palette_bytes_for(const BmpSpec& spec) {
  const bool core = spec.header_size == 12;
  std::uint64_t colours = spec.bit_count >= 24 ? 0 : (std::uint64_t{1} << spec.bit_count);
  if (!core && spec.header_size >= 36 && spec.clr_used != 0) colours = spec.clr_used;
  return colours * (core ? 3 : 4);
}

std::uint64_t pixel_bytes_for(const BmpSpec& spec) {
  const std::uint64_t width = static_cast<std::uint32_t>(spec.width) & 0xFFFF;
  const std::uint64_t height = static_cast<std::uint32_t>(spec.height) & 0xFFFF;
  return ((width * spec.bit_count + 31) / 32) * 4 * height;
}

std::vector<std::uint8_t> make_bmp(const BmpSpec& spec) {
  const std::uint64_t palette = spec.palette_bytes.value_or(palette_bytes_for(spec));
  const std::uint64_t pixels = spec.pixel_bytes.value_or(pixel_bytes_for(spec));
  const std::uint64_t stored_header = spec.header_size < 4 ? 4 : spec.header_size;
  std::vector<std::uint8_t> out(14 + stored_header + palette + pixels);

  out[0] = 'B';
  out[1] = 'M';
  put32(out, 2, spec.bf_size.value_or(static_cast<std::uint32_t>(out.size())));
  put32(out, 10, static_cast<std::uint32_t>(14 + stored_header + palette));
  put32(out, 14, spec.header_size);
  if (spec.header_size == 12) {
    put16(out, 18, static_cast<std::uint32_t>(spec.width));
    put16(out, 20, static_cast<std::uint32_t>(spec.height));
    put16(out, 22, 1);
    put16(out, 24, spec.bit_count);
  } else {
    put_field(out, spec, 4, 4, static_cast<std::uint32_t>(spec.width));
    put_field(out, spec, 8, 4, static_cast<std::uint32_t>(spec.height));
    put_field(out, spec, 12, 2, 1);
    put_field(out, spec, 14, 2, spec.bit_count);
    put_field(out, spec, 16, 4, spec.compression);
    put_field(out, spec, 24, 4, 2835);
    put_field(out, spec, 28, 4, 2835);
    put_field(out, spec, 32, 4, spec.clr_used);
  }
  // Distinct bytes in the colour table and the rows, so a copy that moves or drops any
  // byte shows.
  for (std::size_t i = 14 + stored_header; i < out.size(); ++i) {
    out[i] = static_cast<std::uint8_t>(i * 7 + 3);
  }
  out.insert(out.end(), spec.trailing.begin(), spec.trailing.end());
  return out;
}

}  // namespace imagetest
