/*
 * Sets the scene the control tests run in and draws the reference pixels they compare with. SetUp
 * resets the layer, registers the window classes and creates the parent, in that order because a
 * window needs its class first; tests then add children and pump messages. The parent's procedure
 * writes what it receives into one static record, which tests read back through Parent(), so it is
 * cleared before and after each test.
 */
#include "tests/controls/controls_fixture.h"

#include "controls/meter.h"
#include "controls/trstatic.h"
#include "dialogs/dialog_colour.h"

namespace progctl_test {

namespace wt = w16::testing;

ParentRecord& Parent() {
  static ParentRecord record;
  return record;
}

int Mask::Count() const {
  int n = 0;
  for (bool b : ink) n += b ? 1 : 0;
  return n;
}

namespace {

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ParentRecord& r = Parent();
  switch (message) {
    case WM_CTLCOLOR: {
      // The low word of lParam is the control's window and the high word its type; the type is
      // noted before the answer is chosen, so an ignored question still shows in the record.
      const auto l = static_cast<std::uintptr_t>(lParam);
      r.ctlColorTypes.push_back(HIWORD(l));
      if (r.programColours) return DialogCtlColor(hwnd, wParam, LOWORD(l), HIWORD(l));
      return static_cast<LRESULT>(GetStockObject(WHITE_BRUSH));  // colours left alone
    }
    case WM_LBUTTONDOWN:
      r.leftClicks.push_back(MAKEPOINT(lParam));
      return 0;
    case WM_RBUTTONDOWN:
      r.rightClicks.push_back(MAKEPOINT(lParam));
      return 0;
    case WM_COMMAND:
      r.commands.emplace_back(wParam, lParam);
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

WORD RegisterPlainClass(const char* name, WindowProc proc, HBRUSH brush) {
  WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = kInstance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = brush;
  wc.lpszClassName = name;
  return RegisterClass(&wc);
}

HBRUSH g_green = 0;

}  // namespace

void ControlsTest::SetUp() {
  wt::ResetLayer();
  Parent() = ParentRecord{};
  // Registering a class twice answers 0, so these checks rely on the reset above having dropped
  // the classes of the test before.
  ASSERT_NE(RegisterMeterClass(kInstance), 0);
  ASSERT_NE(RegisterTrStaticClass(kInstance), 0);
  g_green = CreateSolidBrush(kParentGreen);
  ASSERT_NE(RegisterPlainClass("ProgParent", ParentProc, g_green), 0);
  ASSERT_NE(RegisterPlainClass("ProgScratch", DefWindowProc, GetStockObject(WHITE_BRUSH)), 0);
  parent = CreateWindow("ProgParent", "parent", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, 0, 0,
                        kInstance, nullptr);
  ASSERT_NE(parent, 0);
  wt::RunUntilIdle();
}

void ControlsTest::TearDown() {
  wt::ResetLayer();
  if (g_green) DeleteObject(g_green);
  g_green = 0;
  Parent() = ParentRecord{};
}

HWND ControlsTest::Child(const char* cls, int id, DWORD style, int x, int y, int w, int h,
                         const char* text) {
  // For a child window the menu argument carries the control id.
  HWND c = CreateWindow(cls, text, style | WS_CHILD, x, y, w, h, parent, static_cast<HMENU>(id),
                        kInstance, nullptr);
  EXPECT_NE(c, 0) << cls;
  ShowWindow(c, SW_SHOWNA);
  return c;
}

Mask ControlsTest::DrawnMask(int w, int h, const std::function<void(HDC)>& draw) {
  // Far from everything else on the virtual screen, so nothing covers it.
  HWND scratch = CreateWindow("ProgScratch", "", WS_POPUP | WS_VISIBLE, 700, 600, w, h, 0, 0,
                              kInstance, nullptr);
  wt::RunUntilIdle();
  HDC dc = GetDC(scratch);
  SetTextColor(dc, kBlack);
  SetBkMode(dc, TRANSPARENT);
  draw(dc);
  ReleaseDC(scratch, dc);
  Mask m;
  m.width = w;
  m.height = h;
  m.ink.resize(static_cast<std::size_t>(w * h));
  // Only exact black counts as ink. Rows follow each other, so with w = 110 pixel (3, 2) is entry
  // 2 * 110 + 3 = 223. The window must live until the last pixel is read.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      m.ink[static_cast<std::size_t>(y * w + x)] = wt::ClientPixel(scratch, x, y) == kBlack;
  DestroyWindow(scratch);
  wt::RunUntilIdle();
  return m;
}

}  // namespace progctl_test
