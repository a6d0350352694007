// The main window: its class, its procedure WNDPROC (which owns AppState's images) and the
// keeping of the "&Go!" item.
#pragma once

#include "platform/types.h"

// The main window's class name, title and menu and icon resource names.
inline constexpr const char kMainClassName[] = "Sterex";

// Shows the picture, carries out the menu commands, refuses WM_CLOSE while a picture is
// computed and frees every image at WM_DESTROY.
w16::LRESULT WNDPROC(w16::HWND window, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam);

// Enables "&Go!" exactly while both a pattern and a surface exist.
void UpdateGoItem(w16::HWND window);
