// A full present of a window's client area on the SDL2 host: converting (when the
// display is not 32-bit) and putting the pixels on the X server, synchronously.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/host/host.h"
#include "platform/host/sdl/detail.h"

namespace {

using namespace w16;

void BM_FullPresent(benchmark::State& state) {
  const host::Host* h = host::sdl_host();
  if (!h) {
    state.SkipWithError("no display: run bench/sdl/run_sdl_bench.sh, which starts Xvfb");
    return;
  }
  const int w = static_cast<int>(state.range(0));
  const int ht = static_cast<int>(state.range(1));
  const host::SurfaceId id = h->create_surface(0, 0, w, ht, "sdl_bench", 0, 0);
  if (id == 0) {
    state.SkipWithError("cannot create a window");
    return;
  }
  h->show(id, true, false);
  h->pump(false, 0);
  const gdi::Framebuffer fb = h->framebuffer(id);
  for (int y = 0; y < fb.height; ++y) {
    for (int x = 0; x < fb.width; ++x) {
      fb.pixels[y * fb.pitch + x] = static_cast<std::uint32_t>((x * 7) ^ (y * 13)) & 0xFFFFFF;
    }
  }
  const RECT all{0, 0, w, ht};
  std::uint32_t frame = 0;
  for (auto _ : state) {
    fb.pixels[0] = ++frame & 0xFFFFFF;
    h->present(id, &all, 1);
    // Past the frame-rate limit, which would otherwise keep most presents pending.
    host::detail::SdlFlushNow(id);
  }
  state.SetLabel(host::detail::SdlSurfaceConverts(id) ? "converted" : "direct");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(w) * ht * 4);
  h->destroy_surface(id);
}

BENCHMARK(BM_FullPresent)
    ->Args({800, 600})
    ->Args({1024, 768})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();  // the X server does most of the work, outside this process

}  // namespace
