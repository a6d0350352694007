// The pattern against the strips of a set-up picture: how wide the widest strip is, and a
// pattern put in place of the one set up (one widened to that strip).
#pragma once

#include <cstdint>

#include "image/dib.h"
#include "render/render_refusal.h"

// The widest first strip of the picture set up (RenderSetup or RenderSetupOversampled), in
// its columns: the largest first separation of its rows, 0 when no row has a strip. A
// pattern narrower than this repeats inside the strip of some row. At or above the strip
// limit Cols / 4, some row will be refused.
std::int16_t RenderWidestStrip();

// Makes `pattern` the pattern of the picture set up, as RenderSetup would have taken it
// (an 8-bit image of positive size; NoPattern, PatternNotEightBit or PatternEmpty
// otherwise, the state unchanged). Its colour table must be the one the picture was made
// with; the strips do not depend on the pattern, so nothing else changes.
RenderRefusal RenderReplacePattern(const BYTE* pattern);
