// Keeping the main window alive during a computation: the queue is emptied once per row.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Dispatches every waiting message. A WM_CLOSE for `window` beeps and is dropped; the
// command "&Stop!" for it asks "Abort picture computing?". Either ends the poll at once,
// leaving later messages queued. Returns 1 when the user answered Yes, otherwise 0.
std::int16_t PollAbort(w16::HWND window);
