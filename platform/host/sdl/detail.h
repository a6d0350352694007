// Internals of the SDL2 host that its tests and benchmarks reach; not part of the host
// contract and not used by the layer.
#pragma once

#include "platform/host/host.h"

namespace w16::host::detail {

// Shows the surface's pending dirty rectangles now, whatever the frame interval says.
void SdlFlushNow(SurfaceId id);
// True while painted rectangles of the surface wait for the frame interval to pass.
bool SdlHasPending(SurfaceId id);
// True when the surface's pixels live in a buffer of the host's own that is converted on
// presentation (the window's pixel format is not 32-bit XRGB).
bool SdlSurfaceConverts(SurfaceId id);
// The shortest time between two presentations of one surface, in milliseconds.
double SdlFrameIntervalMs();
// True when the surface's native window is mapped and on the screen.
bool SdlSurfaceOnScreen(SurfaceId id);
// The surface's native X11 window.
unsigned long SdlNativeWindow(SurfaceId id);
// How many of the surface's pixels have been sent to the server since it was made.
long long SdlShownPixels(SurfaceId id);
// How many times the surface's pixels have been shown since it was made.
int SdlPresentationCount(SurfaceId id);

}  // namespace w16::host::detail
