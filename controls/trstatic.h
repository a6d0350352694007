// TrStatic: the program's static text control drawn in relief. Its text is drawn twice,
// in white and in black one pixel apart, so it looks engraved into (or raised from) the
// light grey dialog surface; a border is drawn as a sunken frame. It is transparent to
// the mouse unless TRS_HITTEST is set, and answers WM_GETDLGCODE as the system static
// control does, so that a label's mnemonic moves the focus to the control after it.
#pragma once

#include "platform/types.h"
#include "platform/user/user.h"

// Style bits of the low word (the low two bits are the alignment: SS_LEFT, SS_CENTER,
// SS_RIGHT, given to DrawText as DT_LEFT, DT_CENTER, DT_RIGHT).
constexpr w16::DWORD TRS_RAISED = 0x0100;   // white text with a black copy at (+1, +1)
constexpr w16::DWORD TRS_HITTEST = 0x0200;  // takes the mouse; a right press is a command

// Window extra bytes: the word at this offset holds the font given by WM_SETFONT.
constexpr int kTrStaticFontWord = 4;

// The window procedure of the system class "static", taken when the class is made known.
extern w16::WindowProc SystemStaticProc;

// Takes SystemStaticProc, then makes the global class "TrStatic" known; the class atom,
// 0 on failure.
w16::WORD RegisterTrStaticClass(w16::HINSTANCE instance);

w16::LRESULT TrStaticWndProc(w16::HWND hwnd, w16::UINT message, w16::WPARAM wParam,
                             w16::LPARAM lParam);
