#include "render/sight_line.h"

#include "render/render_core.h"

void IntersectSightLine(float eyeX, std::int16_t row, std::int16_t col, float& X, float& Y) {
  render_detail::IntersectSightLineAt(RenderState, eyeX, row, col, X, Y);
}

std::int16_t ProjectToColumn(float eyeX, float X, float Y) {
  return render_detail::ProjectToColumnAt(RenderState, eyeX, X, Y);
}
