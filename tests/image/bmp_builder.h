// Builds BMP files byte by byte for the reader's tests: a valid file by default, and any
// field overridden to make the broken ones.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace imagetest {

struct BmpLayout {
  std::uint32_t header_size = 40;  // 12 writes a core header
  std::int32_t width = 5;
  std::int32_t height = 3;
  std::uint16_t bit_count = 8;
  std::uint32_t compression = 0;
  std::uint32_t clr_used = 0;
  // How many bytes of colour table and of pixel rows the file holds; by default exactly
  // what the header calls for.
  std::optional<std::uint64_t> palette_bytes = std::nullopt;
  std::optional<std::uint64_t> pixel_bytes = std::nullopt;
  std::optional<std::uint32_t> bf_size = std::nullopt;  // by default the file's true length
  std::vector<std::uint8_t> trailing = {};              // bytes after bfSize
  std::uint32_t gap = 0;  // bytes between the colour table and the rows
  std::optional<std::uint32_t> off_bits = std::nullopt;  // by default where the rows start
};

// The colour table length and the pixel area length that the desc's header calls for.
std::uint64_t palette_bytes_for(const BmpLayout& desc);
std::uint64_t pixel_bytes_for(const BmpLayout& desc);

std::vector<std::uint8_t> make_bmp(const BmpLayout& desc);

// Writes make_bmp(desc) to the file at `path`; false when it cannot be written.
bool write_bmp(const std::string& path, const BmpLayout& desc);

}  // namespace imagetest
