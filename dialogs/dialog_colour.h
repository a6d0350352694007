// The program's one answer to WM_CTLCOLOR: light grey surfaces with text in the
// window-text colour, white fields for edit controls and list boxes, blue on white for the
// Meter. Every dialog procedure, the file-open hook and the main window return its result.
#pragma once

#include "controls/meter.h"  // CTLCOLOR_METER, the Meter's control type
#include "platform/types.h"

// The control id of the Options dialog's check box "Use avg. value as a bias:", the one
// button that is coloured as a field.
constexpr int kWhiteCheckBoxId = 112;

// Sets the device context's text colour, background colour and background mode for the
// control type, and returns the stock brush to paint with (high word 0). The window is
// not consulted; a type the table does not know leaves the device context alone.
w16::LRESULT DialogCtlColor(w16::HWND window, w16::HDC dc, w16::HWND control, w16::WORD type);

// DialogCtlColor for a WM_CTLCOLOR message as a procedure receives it: the device context
// in the 16-bit parameter, the control window and its type in the low and high word of the
// 32-bit one.
w16::LRESULT DialogCtlColorMessage(w16::HWND window, w16::WPARAM wParam, w16::LPARAM lParam);
