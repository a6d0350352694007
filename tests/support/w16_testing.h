// Helpers for UI tests on the headless host: a clean layer per test, input by intent
// (click a point, a window's client point or a control by id; type keys and text), running
// the queue until idle, pixels and PNG screenshots, the virtual clock and the script that
// answers a nested loop waiting for input.
#pragma once

#include <functional>
#include <string>

#include "platform/host/headless.h"
#include "platform/user/user.h"

namespace w16::testing {

// Destroys every window, forgets every class, empties the queue, resets the headless host
// and makes it current, and starts the virtual clock at 0.
void ResetLayer();

// Dispatches (with TranslateMessage) until no message, input or paint is left; returns
// the number of messages handled. A WM_QUIT found on the way is kept for QuitSeen().
int RunUntilIdle();
bool QuitSeen();
int QuitCode();

void SetScript(std::function<bool()> script);
void AdvanceClock(DWORD ms);

// ---- Mouse -----------------------------------------------------------------------------
void MoveMouse(POINT screen);
// Moves there, presses and releases.
void Click(POINT screen, int button = input::kLeft);
void RightClick(POINT screen);
// Two clicks a moment apart on the virtual clock.
void DoubleClick(POINT screen);
POINT ClientPointOnScreen(HWND hwnd, int x, int y);
void ClickClient(HWND hwnd, int x, int y, int button = input::kLeft);
// Clicks the centre of the dialog's control with that id; false when there is none.
bool ClickControl(HWND dialog, int id, int button = input::kLeft);

// ---- Keyboard --------------------------------------------------------------------------
// Presses and releases the key with the modifiers held (also as key events of their own).
void PressKey(UINT vk, unsigned modifiers = 0);
// Types each character as a key press carrying its text, as the desktop does.
void TypeText(const std::string& text, unsigned modifiers = 0);

// ---- Pixels ----------------------------------------------------------------------------
// The pixel the virtual screen shows (topmost visible window there), as a COLORREF;
// kDesktopColor where no window is.
constexpr COLORREF kDesktopColor = RGB(0, 128, 128);
COLORREF ScreenPixel(int x, int y);
// A pixel of the window's client area as its framebuffer holds it; CLR_NONE outside.
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
COLORREF ClientPixel(HWND hwnd, int x, int y);
COLORREF WindowPixel(HWND hwnd, int x, int y);  // window coordinates, frame included
// PNG screenshots of the whole virtual screen or of one window; false on failure.
bool SaveScreenshot(const std::string& path);
bool SaveWindowShot(HWND hwnd, const std::string& path);

}  // namespace w16::testing
