// The program's start-up function, called once by the platform's start-up code, which
// turns its result into the exit code.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Makes the window classes known (first copy only), loads the settings and the default
// pattern, creates and shows the main window with the show command, fetches the menu
// "STOP" and the system menu, and runs the message loop until the main window is gone.
// Returns the quit message's code (0), or 1 when a class or the main window cannot be
// made.
std::int16_t WinMain(w16::HINSTANCE instance, w16::HINSTANCE previous, w16::LPSTR commandLine,
                     int show);

// The steps before the message loop; the main window, or 0 when a class or the window
// cannot be made. Then RunMessageLoop runs the loop and tidies the menus.
w16::HWND StartSterex(w16::HINSTANCE instance, w16::HINSTANCE previous, int show);
std::int16_t RunMessageLoop(w16::HWND window);
