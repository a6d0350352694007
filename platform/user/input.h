// Input into the one message queue: raw mouse and key entries, made messages when the
// queue reaches them. This is the one way native input enters the layer: hosts call these
// as they read native events; tests call the same functions to inject input. Coordinates
// are screen coordinates; the layer hit-tests them to windows.
#pragma once

#include "platform/host/host.h"
#include "platform/types.h"

namespace w16 {

// Virtual-key codes.
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_CANCEL = 0x03;
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_CLEAR = 0x0C;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;  // Alt
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F10 = 0x79;

namespace input {

enum Modifiers : unsigned { kShift = 1u << 0, kControl = 1u << 1, kAlt = 1u << 2 };
enum Button : int { kLeft = 1, kRight = 2, kMiddle = 3 };

void MouseMove(int screenX, int screenY);
// `clicks` 2 marks a double click as the host saw it; the layer also times double clicks
// itself on its virtual clock.
void MouseButton(int screenX, int screenY, int button, bool down, int clicks = 1);
void Key(UINT vk, bool down, unsigned modifiers, bool repeat = false);
// The wheel turned by `delta` (WHEEL_DELTA per notch, positive away from the user) with the
// pointer at the screen point; becomes WM_MOUSEWHEEL for the window under it.
void MouseWheel(int screenX, int screenY, int delta);
// Typed text (UTF-8) as the desktop composed it; becomes WM_CHAR (or WM_SYSCHAR with Alt).
void Text(const char* utf8, unsigned modifiers);
// The host's close button of a surface: arrives as WM_SYSCOMMAND SC_CLOSE.
void CloseRequest(host::SurfaceId surface);
// The desktop moved the focus to or away from a surface.
void FocusChanged(host::SurfaceId surface, bool focused);
// The desktop took the keyboard for a moment (a shortcut of its own, such as Alt+Space for
// its window menu) while the program kept the focus: the keys held meanwhile were not the
// program's alone, so releasing Alt does not enter the menu bar.
void KeyboardTaken();
// The desktop moved or resized a surface (client area, screen coordinates).
void SurfaceMoved(host::SurfaceId surface, int x, int y, int w, int h);
// The desktop minimised the surface's window, or brought it back from its icon.
void SurfaceMinimized(host::SurfaceId surface, bool minimized);
// The surface's pixels were lost (the host had to make its framebuffer anew): the whole
// window, frame and children, is painted again.
void SurfaceLost(host::SurfaceId surface);

}  // namespace input
}  // namespace w16
