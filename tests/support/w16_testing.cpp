// Test support for UI tests on the headless host.
#include "tests/support/w16_testing.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/rect_ops.h"
#include "platform/user/user_state.h"
#include "tests/support/png_write.h"

namespace w16::testing {

namespace {

// Both keep their values from one RunUntilIdle to the next until ResetLayer clears them.
bool g_quitSeen = false;
int g_quitCode = 0;

// Far more than any test needs: a procedure that never validates its window would
// otherwise keep the loop busy forever.
constexpr int kMaxMessages = 200000;

// A COLORREF keeps red in its lowest byte, the framebuffer in bits 16 to 23, so 0xFF8000 becomes
// 0x0080FF.
COLORREF ToColorRef(std::uint32_t xrgb) {
  return RGB(static_cast<BYTE>(xrgb >> 16), static_cast<BYTE>(xrgb >> 8), static_cast<BYTE>(xrgb));
}

}  // namespace

void ResetLayer() {
  host::set_current_host(host::headless_host());
  detail::ResetUser();
  host::headless::Reset();
  detail::SetVirtualClock(true, 1000);
  g_quitSeen = false;
  g_quitCode = 0;
}

int RunUntilIdle() {
  MSG msg;
  int count = 0;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    // The message after the 200000th ends the whole test process, since returning would leave the
    // queue still busy.
    if (++count > kMaxMessages) {
      std::fprintf(stderr,
                   "RunUntilIdle: the queue never empties (a window that is never "
                   "validated?)\n");
      std::abort();
    }
    // Unlike a normal message loop, this one goes on after WM_QUIT, so whatever is queued behind
    // it is still dispatched. The message counts towards the result, and a later WM_QUIT
    // overwrites the code.
    if (msg.message == WM_QUIT) {
      g_quitSeen = true;
      g_quitCode = msg.wParam;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return count;
}

bool QuitSeen() {
  return g_quitSeen;
}
int QuitCode() {
  return g_quitCode;
}

void SetScript(std::function<bool()> script) {
  host::headless::SetScript(std::move(script));
}

void AdvanceClock(DWORD ms) {
  detail::AdvanceVirtualClock(ms);
}

void MoveMouse(POINT screen) {
  input::MouseMove(screen.x, screen.y);
}

void Click(POINT screen, int button) {
  input::MouseMove(screen.x, screen.y);
  input::MouseButton(screen.x, screen.y, button, true);
  input::MouseButton(screen.x, screen.y, button, false);
}

void RightClick(POINT screen) {
  Click(screen, input::kRight);
}

void DoubleClick(POINT screen) {
  Click(screen);
  AdvanceClock(50);
  // The second press passes 2 as its last argument to mark it as the second of a pair. The pointer
  // is not moved again, so both clicks fall on the same point.
  input::MouseButton(screen.x, screen.y, input::kLeft, true, 2);
  input::MouseButton(screen.x, screen.y, input::kLeft, false);
}

POINT ClientPointOnScreen(HWND hwnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  return p;
}

void ClickClient(HWND hwnd, int x, int y, int button) {
  Click(ClientPointOnScreen(hwnd, x, y), button);
}

bool ClickControl(HWND dialog, int id, int button) {
  HWND control = GetDlgItem(dialog, id);
  // Without such a control no input is sent at all.
  if (!control) return false;
  RECT r;
  GetWindowRect(control, &r);
  Click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, button);
  return true;
}

// Modifiers go down in the order Shift, Control, Alt and come up in reverse, around the key
// itself. Each press carries the full mask, while each release drops the modifiers already up:
// with all three held, Alt's release still reports Shift and Control, Control's only Shift.
void PressKey(UINT vk, unsigned modifiers) {
  if (modifiers & input::kShift) input::Key(VK_SHIFT, true, modifiers);
  if (modifiers & input::kControl) input::Key(VK_CONTROL, true, modifiers);
  if (modifiers & input::kAlt) input::Key(VK_MENU, true, modifiers);
  input::Key(vk, true, modifiers);
  input::Key(vk, false, modifiers);
  if (modifiers & input::kAlt) input::Key(VK_MENU, false, modifiers & ~input::kAlt);
  if (modifiers & input::kControl)
    input::Key(VK_CONTROL, false, modifiers & ~(input::kAlt | input::kControl));
  if (modifiers & input::kShift) input::Key(VK_SHIFT, false, 0);
}

void TypeText(const std::string& text, unsigned modifiers) {
  for (char ch : text) {
    // The character functions are undefined for negative values, which a plain char above 127 may
    // have.
    auto c = static_cast<unsigned char>(ch);
    UINT vk;
    bool typed = true;
    unsigned mods = modifiers;
    if (std::isalpha(c)) {
      vk = static_cast<UINT>(std::toupper(c));
      // A capital only adds the Shift flag to its events; no Shift key event is sent, unlike in
      // PressKey.
      if (std::isupper(c)) mods |= input::kShift;
    } else if (std::isdigit(c)) {
      vk = c;
    } else if (c == ' ') {
      vk = VK_SPACE;
    } else if (c == '\r' || c == '\n') {
      vk = VK_RETURN;
      // Enter, Tab and Backspace are sent as bare key events, with no text between press and
      // release.
      typed = false;
    } else if (c == '\t') {
      vk = VK_TAB;
      typed = false;
    } else if (c == '\b') {
      vk = VK_BACK;
      typed = false;
    } else {
      // Every remaining character shares this key code, so only the text that follows tells a
      // comma from a plus sign.
      vk = 0xBF;  // a punctuation key
    }
    input::Key(vk, true, mods);
    if (typed) {
      char s[2] = {ch, '\0'};
      input::Text(s, mods);
    }
    input::Key(vk, false, mods);
  }
}

// The first visible window containing the point decides, so topLevels has to run from the top of
// the stack down.
COLORREF ScreenPixel(int x, int y) {
  for (HWND t : detail::state().topLevels) {
    detail::Window* w = detail::Find(t);
    if (!w || !(w->style & WS_VISIBLE) || !detail::Contains(w->rect, POINT{x, y})) continue;
    gdi::Framebuffer fb = host::headless::Pixels(w->surface);
    int fx = x - w->rect.left, fy = y - w->rect.top;
    // A window whose framebuffer does not reach the point shows the desktop colour; windows
    // beneath it are not tried.
    if (!fb.pixels || fx >= fb.width || fy >= fb.height) return kDesktopColor;
    // The pitch counts pixels, not bytes, as it is added directly to a pixel index.
    return ToColorRef(fb.pixels[static_cast<std::size_t>(fy) * fb.pitch + fx]);
  }
  return kDesktopColor;
}

COLORREF WindowPixel(HWND hwnd, int x, int y) {
  detail::Window* w = detail::Find(hwnd);
  if (!w) return CLR_NONE;
  RECT wr = detail::WindowRectInSurface(w);
  if (!detail::Contains(RECT{0, 0, wr.right - wr.left, wr.bottom - wr.top}, POINT{x, y}))
    return CLR_NONE;
  // A child has no surface of its own to read here: its pixels lie in the top-level window's
  // surface, shifted by wr. For a child at (10, 20), its pixel (3, 4) is read at (13, 24).
  detail::Window* top = detail::TopLevelOf(w);
  gdi::Framebuffer fb = host::headless::Pixels(top->surface);
  int fx = wr.left + x, fy = wr.top + y;
  if (!fb.pixels || fx < 0 || fy < 0 || fx >= fb.width || fy >= fb.height) return CLR_NONE;
  return ToColorRef(fb.pixels[static_cast<std::size_t>(fy) * fb.pitch + fx]);
}

COLORREF ClientPixel(HWND hwnd, int x, int y) {
  detail::Window* w = detail::Find(hwnd);
  if (!w || x < 0 || y < 0 || x >= detail::ClientWidth(w) || y >= detail::ClientHeight(w))
    return CLR_NONE;
  // The insets are the frame's thickness on each side; with 4 on the left and 20 on top, client
  // point (0, 0) is window point (4, 20).
  RECT in = detail::NonClientInsets(w);
  return WindowPixel(hwnd, x + in.left, y + in.top);
}

bool SaveScreenshot(const std::string& path) {
  int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) PutRgb(rgb, static_cast<std::size_t>(y) * w + x, ScreenPixel(x, y));
  return WritePng(path, w, h, rgb);
}

bool SaveWindowShot(HWND hwnd, const std::string& path) {
  RECT r;
  GetWindowRect(hwnd, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  if (!IsWindow(hwnd) || w <= 0 || h <= 0) return false;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Reading the window's own surface keeps other top-level windows that cover it out of the
      // picture.
      COLORREF c = WindowPixel(hwnd, x, y);
      // Stored as it is, CLR_NONE would come out as white. No real pixel can be mistaken for it,
      // because RGB leaves the top byte 0.
      PutRgb(rgb, static_cast<std::size_t>(y) * w + x, c == CLR_NONE ? kDesktopColor : c);
    }
  return WritePng(path, w, h, rgb);
}

}  // namespace w16::testing
