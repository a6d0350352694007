// GDI speed: showing an 800 by 600 8-bit picture in a 1024 by 768 window, as the main
// window's paint does, and drawing dialog text.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"

using namespace w16;

namespace {

// An off-screen window: a pixel buffer and a device context that draws straight into it. The
// buffer gets its full size before its address is handed over and must not be resized afterwards.
// The destructor's body runs before the vector is freed, so the context goes first.
struct Window {
  std::vector<std::uint32_t> pixels;
  HDC dc;
  Window(int w, int h, RECT clip) : pixels(static_cast<std::size_t>(w) * h) {
    dc = gdi::CreateSurfaceDC(gdi::Framebuffer{pixels.data(), w, h, w}, POINT{0, 0}, clip);
  }
  ~Window() { gdi::DestroySurfaceDC(dc); }
};

// A packed 8-bit DIB with a 40-byte header and a full colour table.
std::vector<std::uint8_t> picture(int w, int h) {
  const std::size_t header = 40 + 256 * 4;
  // DIB rows are padded to a multiple of 4 bytes: a width of 800 stays 800, 801 would take 804.
  const std::size_t row = (static_cast<std::size_t>(w) + 3) / 4 * 4;
  std::vector<std::uint8_t> dib(header + row * h);
  // A positive height makes the DIB bottom-up. The header fields not set here stay zero, which
  // means uncompressed pixels and a table of all 256 colours.
  const std::uint32_t fields[] = {40, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
  std::memcpy(dib.data(), fields, sizeof fields);
  dib[12] = 1;  // planes
  dib[14] = 8;  // bits per pixel
  // Entries are stored blue, green, red, reserved. Entry 100 gets blue 100, green 155 and red 300
  // - 256 = 44.
  for (int i = 0; i < 256; ++i) {
    dib[40 + i * 4] = static_cast<std::uint8_t>(i);
    dib[40 + i * 4 + 1] = static_cast<std::uint8_t>(255 - i);
    dib[40 + i * 4 + 2] = static_cast<std::uint8_t>(i * 3);
  }
  for (std::size_t i = header; i < dib.size(); ++i) dib[i] = static_cast<std::uint8_t>(i * 7);
  return dib;
}

void show_picture(benchmark::State& state, RECT clip) {
  Window window(1024, 768, clip);
  const std::vector<std::uint8_t> dib = picture(800, 600);
  SetStretchBltMode(window.dc, COLORONCOLOR);
  for (auto _ : state) {
    // All 600 scans are passed from scan 0, whatever the clip. The bits begin after the 40-byte
    // header and the 1024-byte colour table.
    const int scans = SetDIBitsToDevice(window.dc, 0, 0, 800, 600, 0, 0, 0, 600,
                                        dib.data() + 40 + 256 * 4, dib.data(), DIB_RGB_COLORS);
    benchmark::DoNotOptimize(scans);
    benchmark::ClobberMemory();
  }
  // Pixels actually converted: the picture's part inside the clip.
  const std::int64_t visible = std::int64_t{std::min(clip.right, 800) - std::max(clip.left, 0)} *
                               (std::min(clip.bottom, 600) - std::max(clip.top, 0));
  // With the full clip this is 800 * 600 = 480000 pixels per call, with the 100 by 100 clip 10000,
  // so the two rates can be compared.
  state.SetItemsProcessed(state.iterations() * visible);
}

void BM_SetDIBitsToDevice_800x600_8bit(benchmark::State& state) {
  show_picture(state, RECT{0, 0, 1024, 768});
}
BENCHMARK(BM_SetDIBitsToDevice_800x600_8bit)->Unit(benchmark::kMillisecond);

// Repainting a 100 by 100 invalid strip costs only that strip.
void BM_SetDIBitsToDevice_800x600_8bit_clipped_100x100(benchmark::State& state) {
  show_picture(state, RECT{300, 200, 400, 300});
}
BENCHMARK(BM_SetDIBitsToDevice_800x600_8bit_clipped_100x100)->Unit(benchmark::kMicrosecond);

void BM_TextOut_dialog_font(benchmark::State& state) {
  Window window(400, 40, RECT{0, 0, 400, 40});
  HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  SelectObject(window.dc, font);
  SetBkMode(window.dc, OPAQUE);
  const char text[] = "Distance between the eyes (mm): 64.0";
  // The terminating zero is left out: 36 characters are drawn, and they are the items of the
  // reported rate.
  const int n = static_cast<int>(sizeof text - 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(TextOut(window.dc, 4, 4, text, n));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
  // A font must not be deleted while it is selected, so the stock font takes its place first.
  SelectObject(window.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}
BENCHMARK(BM_TextOut_dialog_font)->Unit(benchmark::kMicrosecond);

void BM_DrawText_wordbreak_label(benchmark::State& state) {
  Window window(400, 80, RECT{0, 0, 400, 80});
  HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  SelectObject(window.dc, font);
  SetBkMode(window.dc, TRANSPARENT);
  const char text[] = "Use the &Options dialog to set the scene before you press Go!";
  for (auto _ : state) {
    // 150 pixels is too narrow for the sentence on one line, which forces the word breaking. The
    // -1 makes DrawText find the length itself, and the ampersand underlines the O.
    RECT r{0, 0, 150, 80};
    benchmark::DoNotOptimize(DrawText(window.dc, text, -1, &r, DT_WORDBREAK | DT_CENTER));
    benchmark::ClobberMemory();
  }
  SelectObject(window.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}
BENCHMARK(BM_DrawText_wordbreak_label)->Unit(benchmark::kMicrosecond);

}  // namespace
