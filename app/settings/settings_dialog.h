// Moving SceneSettings into the Options dialog's fields and back, writing each value to
// the settings file as the user typed it.
#pragma once

#include "platform/types.h"

// Fills the seven fields ("%d" for Rows and Cols, "%.6f" for PixelSize, "%.2f" for the
// other lengths), ticks the check box when Average is nonzero and greys the Bias field
// while it is ticked.
void ShowSettingsInDialog(w16::HWND dialog);

// Reads every field into SceneSettings (atol for Rows and Cols, keeping the low 16 bits;
// atof for the others) and writes the typed text, unconverted, to its key; Average is
// written as "1" or "0". The greyed Bias field is read and written too.
void SaveSettingsFromDialog(w16::HWND dialog);
