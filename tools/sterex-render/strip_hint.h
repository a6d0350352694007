// What to change when a row's first strip is too wide for the picture: the render core
// refuses a strip of a quarter of the picture's columns or more, and the strip's width
// comes from the scene's settings, not from the picture's width.
#pragma once

#include <string>

#include "render/inputs/surface_input.h"

// One line for the scene set up for `surface` (SceneSettings as they are): how wide its
// widest strip is, the settings that make it so, and the smallest --cols that leaves every
// row's strip under a quarter of the picture. Sets the render core up again on the way.
std::string StripWidthHint(const SurfaceInput& surface);
