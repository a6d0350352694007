// The main window's menu commands that do more than one call.
#pragma once

#include "platform/types.h"

// "&Open Surface...", "&Load Pattern...", "&Generate Surface...", "&Save Output...".
void OpenSurfaceCommand(w16::HWND window);
void LoadPatternCommand(w16::HWND window);
void GenerateSurfaceCommand(w16::HWND window);
void SaveOutputCommand(w16::HWND window);

// "&Go!": computes the picture in the computing mode (the menu "STOP", Close greyed,
// WM_CLOSE refused) and returns to the normal mode with a beep, however it ended.
void GoCommand(w16::HWND window);

// "Adjust &Window": a client area of exactly Cols by Rows; the window keeps its place.
void AdjustWindowCommand(w16::HWND window);

// Runs a modal dialog of the program's resources on a procedure instance made for it.
int RunModalDialog(w16::HWND owner, const char* templateName, w16::DialogProc proc);
