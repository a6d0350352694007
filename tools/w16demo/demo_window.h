// The frame the demos share: a main window of its own class, shown, then the message loop
// until it is destroyed.
#pragma once

#include "platform/user/user.h"

struct DemoWindow {
  const char* className;
  const char* title;  // also how the end-to-end tests find the window
  w16::WindowProc proc;
  w16::UINT classStyle = 0;
  const char* menuName = nullptr;  // a registered menu template for the class
  w16::HMENU menu = 0;             // or a menu built in code
  int x = 0, y = 0, cx = 0, cy = 0;
};

// DefWindowProc, and the end of the loop when the window is destroyed: what every demo
// window's procedure leaves to it.
w16::LRESULT DemoDefaultProc(w16::HWND hwnd, w16::UINT message, w16::WPARAM wParam,
                             w16::LPARAM lParam);

// Registers the class, creates and shows the window and runs the loop; the program's exit
// status. `started`, when given, runs once the window is shown.
int RunDemoWindow(const DemoWindow& window, void (*started)(w16::HWND) = nullptr);

// The demos: each registers what it needs and runs its window.
int RunDrawingDemo();
int RunMenuDemo();
int RunDialogDemo();
