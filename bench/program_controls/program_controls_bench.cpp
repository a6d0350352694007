// The Meter repaints itself at every position and the generator sets one position per
// row: what that costs next to the rows' own work.
#include <benchmark/benchmark.h>

#include "app/state/app_state.h"
#include "controls/meter.h"
#include "controls/trstatic.h"
#include "dialogs/meter_dialog.h"
#include "image/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/dialogs.h"
#include "resources/program_resources.h"
#include "surface/generate_surface.h"
#include "surface/surface_functions.h"
#include "tests/support/w16_testing.h"

namespace {

using namespace w16;

constexpr HINSTANCE kInstance = 1;

HWND SetUpLayer() {
  w16::testing::ResetLayer();
  RegisterMeterClass(kInstance);
  RegisterTrStaticClass(kInstance);
  RegisterProgramResources();
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.hInstance = kInstance;
  wc.hbrBackground = GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = "BenchMain";
  RegisterClass(&wc);
  HWND main = CreateWindow("BenchMain", "main", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0,
                           kInstance, nullptr);
  w16::testing::RunUntilIdle();
  return main;
}

// One MTR_SETPOS on the progress dialog's Meter: store, paint, present.
void BM_MeterSetPos(benchmark::State& state) {
  HWND main = SetUpLayer();
  HWND dialog = CreateDialog(kInstance, "MeterDlg", main, METERDLGPROC);
  MeterSetRange(dialog, kProgressMeterId, 480);
  WORD pos = 0;
  for (auto _ : state) {
    MeterSetPos(dialog, kProgressMeterId, pos);
    pos = static_cast<WORD>((pos + 1) % 480);
  }
  DestroyWindow(dialog);
  w16::testing::ResetLayer();
}
BENCHMARK(BM_MeterSetPos);

// A whole generation with its progress dialog, and the same rows without it.
void BM_GenerateSurface(benchmark::State& state) {
  HWND main = SetUpLayer();
  AppState.Instance = kInstance;
  AppState.Surface = DibCreate(nullptr, 640, 480);
  const auto id = static_cast<std::int16_t>(state.range(0));
  for (auto _ : state) GenerateSurface(main, id);
  DibFree(AppState.Surface);
  AppState = AppStateRecord{};
  w16::testing::ResetLayer();
}
BENCHMARK(BM_GenerateSurface)->Arg(201)->Arg(203)->Arg(205)->Unit(benchmark::kMillisecond);

void BM_SurfaceRowsOnly(benchmark::State& state) {
  PackedDib surface = DibCreate(nullptr, 640, 480);
  const auto id = static_cast<int>(state.range(0));
  for (auto _ : state)
    for (int y = -240; y < 240; ++y) GenerateSurfaceRow(surface, id, static_cast<std::int16_t>(y));
  DibFree(surface);
}
BENCHMARK(BM_SurfaceRowsOnly)->Arg(201)->Arg(203)->Arg(205)->Unit(benchmark::kMillisecond);

}  // namespace
