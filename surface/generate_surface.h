// The surface generator: fills the surface in AppState from one of the five built-in
// functions (ids 201 to 205), showing its progress in the modeless dialog "MeterDlg"
// whose Meter advances once per row.
#pragma once

#include <cstdint>

#include "platform/types.h"

// `window` owns the progress dialog. The surface must exist. It handles no messages
// while it runs: the Meter repaints itself synchronously at each row. An id outside 201
// to 205 computes nothing and leaves the surface as it was.
void GenerateSurface(w16::HWND window, std::int16_t id);
