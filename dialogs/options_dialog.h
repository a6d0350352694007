// The Options dialog "Options": the user edits the scene settings. Opened modally by the
// main window's "&Settings..." with the procedure OPTIONS; its result is always 0.
#pragma once

#include "dialogs/dialog_colour.h"
#include "platform/types.h"

// The template's name as the main window asks for it (names match without regard to case).
inline constexpr const char kOptionsTemplateName[] = "Options";

// Control ids of the settings fields and the check box.
constexpr int kEyeDistanceField = 104;
constexpr int kPictureDistanceField = 105;
constexpr int kMultiplicationField = 106;
constexpr int kBiasField = 107;
constexpr int kColsField = 109;
constexpr int kPixelSizeField = 110;
constexpr int kRowsField = 111;
constexpr int kAverageCheckBox = kWhiteCheckBoxId;

// Fills the fields at WM_INITDIALOG and then disables OK; the first change of a field or
// a click on the check box enables it. The check box sets SceneSettings.Average at once
// and greys or enables the Bias field. OK saves every field and ends with 0; Cancel ends
// with 0 and writes nothing.
w16::BOOL OPTIONS(w16::HWND dialog, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam);
