// The render core on one thread: every row of a default picture (800 by 600, the
// settings' defaults with Average set) on each of the five function surfaces, from the
// 8-bit surface and from the same surface at 16 bits (levels x 257, the same picture), so
// that the cost of 16-bit depth maps shows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/settings/scene_settings.h"
#include "image/dib.h"
#include "render/picture_rows.h"
#include "surface/surface_functions.h"

namespace {

void RenderDefaultPicture(benchmark::State& state) {
  const int id = static_cast<int>(state.range(0));
  const bool deep = state.range(1) != 0;
  SceneSettings = SceneSettingsRecord{800, 600, 0.0f, 1.0f, 0.5f, 300.0f, 90.0f, 1};
  PackedDib pattern = DibCreate(nullptr, 128, 128);
  BYTE* bits = DibBits(pattern);
  for (int i = 0; i < 128 * 128; ++i) bits[i] = static_cast<BYTE>(1 + i * 7 % 255);
  PackedDib surface = DibCreate(nullptr, kGeneratedSurfaceWidth, kGeneratedSurfaceHeight);
  for (int y = -240; y < 240; ++y) GenerateSurfaceRow(surface, id, static_cast<std::int16_t>(y));
  std::vector<std::uint16_t> levels;
  for (int r = 0; r < kGeneratedSurfaceHeight; ++r) {
    for (int c = 0; c < kGeneratedSurfaceWidth; ++c) {
      levels.push_back(
          static_cast<std::uint16_t>(DibBits(surface)[r * DibRowBytes(surface) + c] * 257));
    }
  }
  PackedDib picture = DibCreate(pattern, 800, 600);
  const RenderRefusal refusal =
      deep ? RenderSetupDeep(pattern,
                             DeepSurface{kGeneratedSurfaceWidth, kGeneratedSurfaceHeight,
                                         levels.data(), kGeneratedSurfaceWidth},
                             picture)
           : RenderSetup(pattern, surface, picture);
  if (refusal != RenderRefusal::None) {
    state.SkipWithError("the default scene was refused");
    return;
  }
  for (auto _ : state) {
    for (int row = 599; row >= 0; --row) {
      std::int16_t c0 = 0;
      RenderRowStrip(static_cast<std::int16_t>(row), c0);
      RenderRowRest(static_cast<std::int16_t>(row), c0);
    }
    benchmark::DoNotOptimize(DibBits(picture)[0]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 800 * 600);
  state.SetLabel("pixels/s as items/s");
  DibFree(picture);
  DibFree(surface);
  DibFree(pattern);
}

BENCHMARK(RenderDefaultPicture)
    ->ArgNames({"function", "bits16"})
    ->ArgsProduct({benchmark::CreateDenseRange(kFirstSurfaceFunction, kLastSurfaceFunction, 1),
                   {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
