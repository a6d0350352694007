// The program's layout "OpenSaveDlg" for the common file-open dialog and its hook
// OFHOOKFN, installed through the dialog record (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE).
#pragma once

#include "platform/types.h"

inline constexpr const char kOpenSaveTemplateName[] = "OpenSaveDlg";

// Gives the dialog its colours (DialogCtlColor) on WM_CTLCOLOR; returns 0 for every other
// message, which leaves it to the common dialog.
w16::UINT OFHOOKFN(w16::HWND dialog, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam);
