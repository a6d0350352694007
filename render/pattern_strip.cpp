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
  if (pattern == nullptr) return RenderRefusal::NoPattern;
  if (DibBitCount(pattern) != 8) return RenderRefusal::PatternNotEightBit;
  const auto width = static_cast<std::int16_t>(DibWidth(pattern));
  const auto height = static_cast<std::int16_t>(DibHeight(pattern));
  if (width <= 0 || height <= 0) return RenderRefusal::PatternEmpty;
  RenderStateRecord& s = RenderState;
  s.Pattern = pattern;
  s.PatternWidth = width;
  s.PatternHeight = height;
  s.PatternBits = DibBits(pattern);
  s.PatternRowBytes = DibRowBytes(pattern);
  return RenderRefusal::None;
}
