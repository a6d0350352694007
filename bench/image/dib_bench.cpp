// Speed of the image paths the program runs per command: filling a whole 640 by 480
// surface through the centre-addressed accessor (as the surface generator does), and
// writing and reading it as a BMP file.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "image/dib.h"
#include "image/dibfile.h"

namespace {

void BM_PutPixelWholeSurface(benchmark::State& state) {
  PackedDib surface = DibCreate(nullptr, 640, 480);
  for (auto _ : state) {
    for (int y = -240; y < 240; ++y) {
      for (int x = -320; x < 320; ++x) DibPutPixel(surface, x, y, x + y);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
  DibFree(surface);
}
BENCHMARK(BM_PutPixelWholeSurface);

struct ScratchFile {
  std::string dir;
  std::string path;
  ScratchFile() {
    std::string templ = (std::filesystem::temp_directory_path() / "dib-bench-XXXXXX").string();
    dir = mkdtemp(templ.data());
    path = dir + "/surface.bmp";
  }
  ~ScratchFile() { std::filesystem::remove_all(dir); }
};

void BM_WriteSurfaceFile(benchmark::State& state) {
  ScratchFile file;
  PackedDib surface = DibCreate(nullptr, 640, 480);
  for (auto _ : state) {
    if (DibWriteFile(file.path.c_str(), surface) != 0) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(state.iterations() * 308278);
  DibFree(surface);
}
BENCHMARK(BM_WriteSurfaceFile);

void BM_ReadSurfaceFile(benchmark::State& state) {
  ScratchFile file;
  PackedDib surface = DibCreate(nullptr, 640, 480);
  DibWriteFile(file.path.c_str(), surface);
  DibFree(surface);
  for (auto _ : state) {
    PackedDib dib = DibReadFile(file.path.c_str());
    if (dib == nullptr) state.SkipWithError("read failed");
    DibFree(dib);
  }
  state.SetBytesProcessed(state.iterations() * 308278);
}
BENCHMARK(BM_ReadSurfaceFile);

}  // namespace

BENCHMARK_MAIN();
