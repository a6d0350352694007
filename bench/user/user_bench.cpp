// Costs of the USER core on the headless host: the empty poll a long computation makes
// once per row, a posted message's round trip, a full repaint of an 800 by 600 window,
// and a click hit-tested through a dialog-like tree of controls.
#include <benchmark/benchmark.h>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "tests/support/w16_testing.h"

namespace {

using namespace w16;

LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeWindow(int w, int h, int children) {
  w16::testing::ResetLayer();
  WNDCLASS wc;
  wc.lpfnWndProc = Proc;
  wc.hInstance = 1;
  wc.hbrBackground = GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = "Bench";
  RegisterClass(&wc);
  HWND top = CreateWindow("Bench", "", WS_POPUP | WS_VISIBLE, 0, 0, w, h, 0, 0, 1, nullptr);
  for (int i = 0; i < children; ++i)
    CreateWindow("Bench", "", WS_CHILD | WS_VISIBLE, (i % 10) * 30, (i / 10) * 30, 28, 28, top,
                 static_cast<HMENU>(100 + i), 1, nullptr);
  w16::testing::RunUntilIdle();
  return top;
}

void BM_PeekMessageEmptyQueue(benchmark::State& state) {
  MakeWindow(640, 480, static_cast<int>(state.range(0)));
  MSG msg;
  for (auto _ : state) benchmark::DoNotOptimize(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}
BENCHMARK(BM_PeekMessageEmptyQueue)->Arg(0)->Arg(50);

void BM_PostPeekDispatch(benchmark::State& state) {
  HWND top = MakeWindow(640, 480, 0);
  MSG msg;
  for (auto _ : state) {
    PostMessage(top, WM_USER, 1, 2);
    PeekMessage(&msg, 0, 0, 0, PM_REMOVE);
    DispatchMessage(&msg);
  }
}
BENCHMARK(BM_PostPeekDispatch);

void BM_RepaintWindow800x600(benchmark::State& state) {
  HWND top = MakeWindow(800, 600, 0);
  for (auto _ : state) {
    InvalidateRect(top, nullptr, TRUE);
    UpdateWindow(top);
  }
}
BENCHMARK(BM_RepaintWindow800x600);

void BM_ClickThroughControls(benchmark::State& state) {
  HWND top = MakeWindow(640, 480, 50);
  POINT p = w16::testing::ClientPointOnScreen(top, 4 * 30 + 5, 4 * 30 + 5);
  for (auto _ : state) {
    w16::testing::Click(p);
    w16::testing::RunUntilIdle();
  }
}
BENCHMARK(BM_ClickThroughControls);

}  // namespace
