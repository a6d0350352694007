/*
 * Gives each control test a clean window layer and a parent window whose procedure writes down
 * what its controls send. SetUp resets the layer and the log before creating the parent; Make then
 * adds children to it, and their messages reach ParentProc, which stores them in the one log that
 * Log() returns. Tests steer its answers through the same log, by setting a brush or a measure
 * height before the control asks. TearDown resets the layer first and frees the brush afterwards.
 */
#include "tests/platform/user/controls/control_fixture.h"

namespace control_test {

ParentLog& Log() {
  static ParentLog log;
  return log;
}

namespace {

// Asks the control for the text while it is drawing. 0xFFFF stands for no item, so there is
// nothing to fetch. The get-text messages pass no buffer size, so test items must stay under 256
// characters.
std::string ItemText(const DRAWITEMSTRUCT& d) {
  if (d.itemID == 0xFFFF) return "";
  UINT get = d.CtlType == ODT_COMBOBOX ? CB_GETLBTEXT : LB_GETTEXT;
  char buffer[256] = {};
  SendMessage(d.hwndItem, get, static_cast<WPARAM>(d.itemID), reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

// Owner drawing the tests can see: selected items blue, others yellow.
void DrawOwnerItem(const DRAWITEMSTRUCT& d) {
  if (d.itemID == 0xFFFF) return;
  HBRUSH b = CreateSolidBrush((d.itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(255, 255, 0));
  FillRect(d.hDC, &d.rcItem, b);
  DeleteObject(b);
}

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ParentLog& log = Log();
  switch (message) {
    case WM_COMMAND:
      // The low word of lParam is the control and the high word the notice code; wParam is the
      // control's id.
      log.notices.push_back({static_cast<HWND>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                             static_cast<int>(wParam),
                             HIWORD(static_cast<std::uintptr_t>(lParam))});
      return 0;
    case WM_CTLCOLOR: {
      log.colorAsks.emplace_back(static_cast<HWND>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                                 HIWORD(static_cast<std::uintptr_t>(lParam)));
      // With no brush set, the question is still logged but goes on to DefWindowProc for the
      // default colours.
      if (!log.brush) break;
      SetTextColor(wParam, log.text);
      SetBkColor(wParam, log.back);
      SetBkMode(wParam, TRANSPARENT);
      return log.brush;
    }
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // Copied before the height is changed, so the log keeps what the control proposed.
      log.measures.push_back(*m);
      if (log.measureHeight) m->itemHeight = log.measureHeight;
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      log.draws.push_back({*d, ItemText(*d)});
      DrawOwnerItem(*d);
      return TRUE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Here the low word is the position and the high word the bar, the reverse of WM_COMMAND,
      // where the control is in the low word.
      log.scrolls.push_back({message, wParam, LOWORD(static_cast<std::uintptr_t>(lParam)),
                             static_cast<HWND>(HIWORD(static_cast<std::uintptr_t>(lParam)))});
      return 0;
    case WM_DELETEITEM:
      log.deletes.push_back(*reinterpret_cast<const DELETEITEMSTRUCT*>(lParam));
      return TRUE;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void ControlTest::SetUp() {
  w16::testing::ResetLayer();
  // Comes after the reset, so nothing sent while old windows go away is left in the new test's
  // log.
  Log() = ParentLog();
  WNDCLASS wc;
  wc.lpfnWndProc = ParentProc;
  wc.hInstance = kInstance;
  // A system colour is passed as its index plus one, which keeps 0 free to mean no brush.
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kParentClass;
  ASSERT_NE(RegisterClass(&wc), 0);
  m_parent = CreateWindow(kParentClass, "controls", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, 0, 0,
                          kInstance, nullptr);
  ASSERT_NE(m_parent, 0);
  w16::testing::RunUntilIdle();
}

void ControlTest::TearDown() {
  w16::testing::ResetLayer();
  // The handle must be freed before the log is replaced, since the log holds it.
  if (Log().brush) DeleteObject(Log().brush);
  Log() = ParentLog();
}

// For a child window the menu argument carries the control id. A failed creation is reported but
// does not stop the test, which then gets 0.
HWND ControlTest::Make(const char* cls, const char* text, DWORD style, int id, int x, int y, int w,
                       int h) {
  HWND c = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, m_parent,
                        static_cast<HMENU>(id), kInstance, nullptr);
  EXPECT_NE(c, 0) << cls;
  return c;
}

void ControlTest::UseParentColors() {
  Log().brush = CreateSolidBrush(kParentBrushColor);
  Log().text = kParentTextColor;
  Log().back = kParentBrushColor;
}

// In screen coordinates: an 80 by 24 button at (10, 10) in the parent at (100, 100) spans 110 to
// 190 and 110 to 134, giving (150, 122).
POINT ControlTest::Center(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT ControlTest::OnScreen(HWND hwnd, int x, int y) {
  return w16::testing::ClientPointOnScreen(hwnd, x, y);
}

std::string ControlTest::Text(HWND hwnd) {
  char buffer[1024] = {};
  GetWindowText(hwnd, buffer, sizeof buffer);
  return buffer;
}

// The right and bottom edges are excluded, so an empty rectangle gives false.
bool ControlTest::AnyPixel(HWND hwnd, const RECT& r, COLORREF color) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (w16::testing::ClientPixel(hwnd, x, y) == color) return true;
  return false;
}

bool ControlTest::AnyPixel(HWND hwnd, COLORREF color) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return AnyPixel(hwnd, rc, color);
}

}  // namespace control_test
