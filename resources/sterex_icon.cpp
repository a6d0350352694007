// STEREX: the program's icon, 32 by 32. A tiny random-dot stereogram in four colours
// whose middle square repeats one pixel sooner than the rest, so it stands out in depth,
// under a white band with the two black dots that help the eyes converge, in a dark frame.
#include <array>
#include <cstdint>

#include "platform/user/user.h"
#include "resources/program_resources.h"

using namespace w16;

namespace {

constexpr int kSize = 32;
constexpr int kPeriod = 8;    // the background's repeat
constexpr int kBandRows = 6;  // the white band at the top, frame included
constexpr std::uint32_t kFrame = 0xFF202040;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kDot = 0xFF000000;
constexpr std::uint32_t kColours[] = {0xFF0080C0, 0xFF00C0A0, 0xFFF0D000, 0xFFC02080};

std::array<std::uint32_t, kSize * kSize> DrawIcon() {
  std::array<std::uint32_t, kSize * kSize> p{};
  std::uint32_t seed = 0x5713;  // a fixed seed: the same icon every time
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      std::uint32_t& out = p[static_cast<std::size_t>(y * kSize + x)];
      if (x < kPeriod) {
        seed = seed * 1103515245u + 12345u;
        out = kColours[(seed >> 16) & 3];
      } else {
        // Closer in the middle square: a shorter repeat.
        const bool raised = y >= 13 && y < 27 && x >= 12 && x < 24;
        out = p[static_cast<std::size_t>(y * kSize + x - (raised ? kPeriod - 1 : kPeriod))];
      }
    }
  }
  for (int y = 0; y < kBandRows; ++y)
    for (int x = 0; x < kSize; ++x) p[static_cast<std::size_t>(y * kSize + x)] = kWhite;
  for (int dx = 0; dx < 2; ++dx)
    for (int dy = 0; dy < 2; ++dy)
      for (int centre : {12, 19})
        p[static_cast<std::size_t>((2 + dy) * kSize + centre + dx)] = kDot;
  for (int i = 0; i < kSize; ++i) {
    p[static_cast<std::size_t>(i)] = kFrame;
    p[static_cast<std::size_t>((kSize - 1) * kSize + i)] = kFrame;
    p[static_cast<std::size_t>(i * kSize)] = kFrame;
    p[static_cast<std::size_t>(i * kSize + kSize - 1)] = kFrame;
  }
  return p;
}

}  // namespace

IconImage SterexIconImage() {
  static const std::array<std::uint32_t, kSize* kSize> pixels = DrawIcon();
  return IconImage{kSize, kSize, pixels.data()};
}
