// The About box "About", opened modally by the main window's "&About..." with the
// procedure ABOUTPROC; its result is 0 and is ignored.
#pragma once

#include "platform/types.h"

inline constexpr const char kAboutTemplateName[] = "About";

// The product line's control id; a right press on it sends this command, which is ignored.
constexpr int kAboutProductLine = 333;

// Ends only on OK (the button, Enter or Space on it); Escape's IDCANCEL is ignored.
w16::BOOL ABOUTPROC(w16::HWND dialog, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam);
