// Picture generation in the main window: the rows of the render core from the top down,
// with the refusals shown in message boxes, a stop request looked for between each row's
// strip and its rest, and the window repainted after every row.
#pragma once

#include "platform/types.h"

// Fills AppState.Picture (fresh, all 0, Cols by Rows) from the pattern and the surface.
// `window` owns the message boxes, is polled for a stop and is repainted after each row.
// Returns when the picture is complete, stopped or refused; the caller cannot tell which.
void RenderPicture(w16::HWND window);
