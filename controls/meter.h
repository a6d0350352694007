// The Meter: the program's progress bar control. It shows a position within a range as a
// bar filled from the left with the percentage centred across the whole control, the
// figures drawn in the colour of the part of the control they do not lie on. Its state
// lives in three words of window extra bytes; its colours come from the parent's answer
// to WM_CTLCOLOR with the control type CTLCOLOR_METER.
#pragma once

#include "platform/types.h"
#include "platform/user/user.h"

// The control's own messages. Each takes its value in the 16-bit parameter and answers
// with a 32-bit result whose high word is 0.
constexpr w16::UINT MTR_SETRANGE = w16::WM_USER + 0;  // new range; previous range
constexpr w16::UINT MTR_GETRANGE = w16::WM_USER + 1;  // range
constexpr w16::UINT MTR_SETPOS = w16::WM_USER + 2;    // new position; previous position
constexpr w16::UINT MTR_GETPOS = w16::WM_USER + 3;    // position

// The control type a Meter sends its parent in WM_CTLCOLOR.
constexpr w16::WORD CTLCOLOR_METER = 100;

// Offsets of the three words in the window extra bytes.
constexpr int kMeterRangeWord = 0;
constexpr int kMeterPosWord = 2;
constexpr int kMeterFontWord = 4;

// Makes the global class "Meter" known; the class atom, 0 on failure.
w16::WORD RegisterMeterClass(w16::HINSTANCE instance);

w16::LRESULT MeterWndProc(w16::HWND hwnd, w16::UINT message, w16::WPARAM wParam,
                          w16::LPARAM lParam);

// The messages above sent to control `id` of `dialog` (lParam 0); their results.
w16::LRESULT MeterSetRange(w16::HWND dialog, int id, w16::WORD range);
w16::LRESULT MeterSetPos(w16::HWND dialog, int id, w16::WORD position);
w16::LRESULT MeterGetRange(w16::HWND dialog, int id);
w16::LRESULT MeterGetPos(w16::HWND dialog, int id);
