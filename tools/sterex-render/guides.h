// Fusion guides: a band above the picture with two marks as far apart as the scene's far
// plane repeats, which a viewer fuses into one before looking at the picture.
#pragma once

#include <string>

#include "image/dib_handle.h"

// The horizontal distance in pixels between the two eyes' views of the surface's lowest
// point, in picture pixels, from the render core's state after set-up (oversampled or
// not).
double FarPlaneSeparation();

// A copy of the picture with the band on top (the picture's rows unchanged below it): a
// background of the picture's brightest colour and two squares of its darkest, centred
// `separation` pixels apart: of its colour table for an 8-bit picture, of its pixels for a
// 24-bit one. Null with a reason in `error` when it would be too high.
Dib AddGuides(const BYTE* picture, double separation, std::string& error);
