/*
 * Routes both solver calls into the render_detail templates with the shared RenderState. A set
 * SurfaceLevels pointer selects the instantiation for 16-bit levels; otherwise the template's
 * default level type is used.
 */
#include "render/sight_line.h"

#include "render/render_core.h"

void IntersectSightLine(float eyeX, std::int16_t row, std::int16_t col, float& X, float& Y) {
  if (RenderState.SurfaceLevels != nullptr) {
    render_detail::IntersectSightLineAt<std::uint16_t>(RenderState, eyeX, row, col, X, Y);
  } else {
    render_detail::IntersectSightLineAt(RenderState, eyeX, row, col, X, Y);
  }
}

std::int16_t ProjectToColumn(float eyeX, float X, float Y) {
  if (RenderState.SurfaceLevels != nullptr) {
    return render_detail::ProjectToColumnAt<std::uint16_t>(RenderState, eyeX, X, Y);
  }
  return render_detail::ProjectToColumnAt(RenderState, eyeX, X, Y);
}
