/*
 * Finds the widest strip by tracing column 0 of each row through the shared RenderState, and swaps
 * the pattern fields there that CopyPatternStrip reads.
 */
#include "render/pattern_strip.h"

#include <algorithm>

#include "render/picture_rows.h"
#include "render/render_state.h"

std::int16_t RenderWidestStrip() {
  std::int16_t widest = 0;
  for (int row = 0; row < RenderState.Rows; ++row) {
    widest = std::max(widest, RenderFirstSeparation(static_cast<std::int16_t>(row)));
  }
  return widest;
}

RenderRefusal RenderReplacePattern(const BYTE* pattern) {
  if (RenderRefusal r = RenderCheckPattern(pattern); r != RenderRefusal::None) return r;
  RenderStateRecord& s = RenderState;
  // The state points into the caller's block without copying it, so the block must outlive every
  // later strip copy.
  s.Pattern = pattern;
  s.PatternWidth = static_cast<std::int16_t>(DibWidth(pattern));
  s.PatternHeight = static_cast<std::int16_t>(DibHeight(pattern));
  s.PatternBits = DibBits(pattern);
  s.PatternRowBytes = DibRowBytes(pattern);
  return RenderRefusal::None;
}
