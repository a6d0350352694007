// The SDL host on a 16-bit display: the window's pixels are not 32-bit XRGB, so the host
// keeps a buffer of its own and converts what it presents.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/host.h"
#include "platform/host/sdl/detail.h"
#include "tests/platform/host/recording_input.h"
#include "tests/platform/host/sdl_display.h"

namespace {

using namespace w16;

// Channels survive 5 or 6 bits of precision.
bool Near(std::uint32_t got, std::uint32_t want) {
  for (int shift : {0, 8, 16}) {
    const int a = static_cast<int>((got >> shift) & 0xFF);
    const int b = static_cast<int>((want >> shift) & 0xFF);
    if (std::abs(a - b) > 8) return false;
  }
  return true;
}

TEST(SdlHostDepth16, PresentConvertsToTheWindowFormat) {
  std::string why;
  const host::Host* h = sdltest::StartHostOnXvfb(16, &why);
  if (!h) GTEST_SKIP() << why;
  if (!sdltest::HaveProgram("import")) GTEST_SKIP() << "ImageMagick's import is needed";

  const host::SurfaceId id = h->create_surface(40, 30, 64, 48, "sdlhost-16", 0, 0);
  ASSERT_GT(id, 0);
  h->show(id, true, true);
  ASSERT_TRUE(host::detail::SdlSurfaceOnScreen(id));
  EXPECT_TRUE(host::detail::SdlSurfaceConverts(id));

  const gdi::Framebuffer fb = h->framebuffer(id);
  ASSERT_EQ(fb.width, 64);
  ASSERT_EQ(fb.height, 48);
  for (int y = 0; y < fb.height; ++y) {
    for (int x = 0; x < fb.width; ++x) {
      fb.pixels[y * fb.pitch + x] = x < 32 ? 0xFF8000 : (y < 24 ? 0x3060C0 : 0xFFFFFF);
    }
  }
  // Two rectangles, converted one by one.
  const RECT rects[] = {{0, 0, 32, 48}, {32, 0, 64, 48}};
  h->present(id, rects, 2);
  ASSERT_TRUE(sdltest::PumpUntil(h, [id] { return !host::detail::SdlHasPending(id); }));
  const auto shot = sdltest::Screenshot(sdltest::Server());
  ASSERT_FALSE(shot.empty());
  EXPECT_TRUE(Near(sdltest::PixelAt(shot, 40 + 1, 30 + 1), 0xFF8000));
  EXPECT_TRUE(Near(sdltest::PixelAt(shot, 40 + 31, 30 + 47), 0xFF8000));
  EXPECT_TRUE(Near(sdltest::PixelAt(shot, 40 + 40, 30 + 5), 0x3060C0));
  EXPECT_TRUE(Near(sdltest::PixelAt(shot, 40 + 63, 30 + 47), 0xFFFFFF));
  h->destroy_surface(id);
}

}  // namespace
