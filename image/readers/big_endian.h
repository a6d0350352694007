// Numbers stored most significant byte first, as PNG and JPEG files hold them.
#pragma once

#include <cstdint>

inline std::uint32_t BigEndian16(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 8 | p[1];
}

inline std::uint32_t BigEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
