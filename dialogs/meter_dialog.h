// The progress dialog: the modeless dialog "MeterDlg" with one Meter, made and destroyed
// by the surface generator around its work.
#pragma once

#include "platform/types.h"

// The Meter's control id in the template METERDLG.
constexpr int kProgressMeterId = 113;

// Gives the dialog and its Meter their colours (DialogCtlColor); leaves every other
// message, WM_INITDIALOG included, to the dialog manager.
w16::BOOL METERDLGPROC(w16::HWND dialog, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam);
