/*
 * Times an edit field and a list box, each the child of a plain popup window. Each benchmark
 * resets the test layer, fills its control and runs the layer until idle, which keeps setup
 * repaints out of the timed loop. Inside the loop each change is followed by another run to idle,
 * so its repaint is measured too.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/w16.h"
#include "tests/support/w16_testing.h"

namespace {

using namespace w16;

HWND MakeParent() {
  w16::testing::ResetLayer();
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.hInstance = 1;
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "BenchParent";
  RegisterClass(&wc);
  return CreateWindow("BenchParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 1, nullptr);
}

// One character typed at the end of an edit field holding `range(0)` characters, and
// deleted again, each with its repaint.
void BM_EditTypeIntoLongText(benchmark::State& state) {
  HWND parent = MakeParent();
  HWND edit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10,
                           200, 20, parent, 1, 1, nullptr);
  std::string text(static_cast<std::size_t>(state.range(0)), 'm');
  SetWindowText(edit, text.c_str());
  SetFocus(edit);
  // Both positions lie past the longest text, 29999 characters, so the caret goes to the end with
  // nothing selected.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0xFFFE, 0xFFFF));
  w16::testing::RunUntilIdle();
  for (auto _ : state) {
    SendMessage(edit, WM_CHAR, 'x', 1);
    w16::testing::RunUntilIdle();
    // Character 8 is backspace: it restores the length, so the field does not grow from one
    // iteration to the next.
    SendMessage(edit, WM_CHAR, 8, 1);
    w16::testing::RunUntilIdle();
  }
  w16::testing::ResetLayer();
}
BENCHMARK(BM_EditTypeIntoLongText)->Arg(100)->Arg(29999);

// A list box of `range(0)` items scrolled by one line and repainted.
void BM_ListBoxScrollLine(benchmark::State& state) {
  HWND parent = MakeParent();
  HWND list = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_SORT,
                           10, 10, 200, 200, parent, 1, 1, nullptr);
  for (int i = 0; i < state.range(0); ++i) {
    std::string s = "file" + std::to_string(i) + ".bmp";
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
  }
  w16::testing::RunUntilIdle();
  int top = 0;
  for (auto _ : state) {
    // The top index runs 1 to 49, then 0, so one step in fifty jumps back 49 lines.
    top = (top + 1) % 50;
    SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    w16::testing::RunUntilIdle();
  }
  w16::testing::ResetLayer();
}
BENCHMARK(BM_ListBoxScrollLine)->Arg(100)->Arg(5000);

}  // namespace
