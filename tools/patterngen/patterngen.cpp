// sterex-patterngen: makes the default pattern, a 128 by 128 image of 256 colours with
// fine, colourful detail and no periodic structure inside it, the kind of pattern a
// stereogram needs for the eyes to lock on. Deterministic: a fixed seed and integer
// arithmetic only, so the same file comes out on every machine and library version.
//
// The pixels are value noise at four scales plus a per-pixel jitter, mapped through a
// palette whose hues turn twice round the colour wheel while the brightness swings in
// short waves; the noise lattice wraps at 128 so the pattern tiles without a seam.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "image/dib.h"
#include "image/dibfile.h"

namespace {

constexpr int kSize = 128;
constexpr std::uint64_t kSeed = 0x5374657265780001;  // "Sterex", 1

// splitmix64: a fixed, documented mixing function, so the output never depends on a
// standard library's random engines.
std::uint64_t mix(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
  return z ^ (z >> 31);
}

std::uint32_t hash3(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  return static_cast<std::uint32_t>(
      mix(kSeed ^ mix((std::uint64_t{a} << 40) ^ (std::uint64_t{b} << 20) ^ c)) >> 32);
}

// Smooth fade 3t^2 - 2t^3 on a 0..256 fraction, result 0..256.
std::int64_t fade(std::int64_t t) {
  return (t * t * (768 - 2 * t)) >> 16;
}

// Value noise of one scale, 0..255, on a lattice of `cell` pixels that wraps at kSize.
std::int64_t value_noise(int x, int y, int cell, std::uint32_t octave) {
  const int points = kSize / cell;
  const int ix = x / cell;
  const int iy = y / cell;
  const std::int64_t fx = fade((x % cell) * 256 / cell);
  const std::int64_t fy = fade((y % cell) * 256 / cell);
  auto at = [&](int i, int j) -> std::int64_t {
    return hash3(octave, static_cast<std::uint32_t>(i % points),
                 static_cast<std::uint32_t>(j % points)) &
           0xFF;
  };
  const std::int64_t top = at(ix, iy) * (256 - fx) + at(ix + 1, iy) * fx;
  const std::int64_t bottom = at(ix, iy + 1) * (256 - fx) + at(ix + 1, iy + 1) * fx;
  return (top * (256 - fy) + bottom * fy) >> 16;
}

// Hue 0..1535 (six sectors of 256), saturation and value 0..255, to blue, green, red.
void hsv_to_bgr(int hue, int sat, int val, BYTE* bgr) {
  const int sector = hue / 256;
  const int f = hue % 256;
  const int p = val * (255 - sat) / 255;
  const int q = val * (255 * 256 - sat * f) / (255 * 256);
  const int t = val * (255 * 256 - sat * (256 - f)) / (255 * 256);
  int r = 0, g = 0, b = 0;
  switch (sector) {
    case 0:
      r = val, g = t, b = p;
      break;
    case 1:
      r = q, g = val, b = p;
      break;
    case 2:
      r = p, g = val, b = t;
      break;
    case 3:
      r = p, g = q, b = val;
      break;
    case 4:
      r = t, g = p, b = val;
      break;
    default:
      r = val, g = p, b = q;
      break;
  }
  bgr[0] = static_cast<BYTE>(b);
  bgr[1] = static_cast<BYTE>(g);
  bgr[2] = static_cast<BYTE>(r);
}

void fill_palette(BYTE* table) {
  for (int i = 0; i < 256; ++i) {
    const int hue = (i * 1536 * 2 / 256) % 1536;
    const int wave = i % 32 < 16 ? i % 32 : 31 - i % 32;  // 0..15..0 every 32 entries
    const int val = 100 + wave * 155 / 15;
    const int sat = 190 + static_cast<int>(hash3(99, static_cast<std::uint32_t>(i), 0) % 66);
    BYTE* entry = table + 4 * i;
    hsv_to_bgr(hue, sat, val, entry);
    entry[3] = 0;
  }
}

BYTE pattern_index(int x, int y) {
  std::int64_t sum = 0;
  sum += value_noise(x, y, 32, 1) * 8;
  sum += value_noise(x, y, 16, 2) * 5;
  sum += value_noise(x, y, 8, 3) * 3;
  sum += value_noise(x, y, 4, 4) * 2;
  const std::int64_t jitter =
      static_cast<std::int64_t>(
          hash3(5, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) % 25) -
      12;
  // The weights add up to 18; scaled to wrap the palette about four times.
  return static_cast<BYTE>((sum * 4 / 18 + jitter) & 0xFF);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(argc == 2 ? stdout : stderr,
                 "usage: sterex-patterngen OUTPUT.BMP\n"
                 "Writes the default 128 by 128, 256-colour stereogram pattern.\n");
    return argc == 2 ? 0 : 2;
  }
  PackedDib dib = DibCreate(nullptr, kSize, kSize);
  if (dib == nullptr) {
    std::fprintf(stderr, "sterex-patterngen: out of memory\n");
    return 1;
  }
  fill_palette(dib + DibHeaderSize(dib));
  BYTE* bits = DibBits(dib);
  const DWORD row_bytes = DibRowBytes(dib);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) bits[y * row_bytes + x] = pattern_index(x, y);
  }
  const int result = DibWriteFile(argv[1], dib);
  DibFree(dib);
  if (result != 0) {
    std::fprintf(stderr, "sterex-patterngen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
