// The renderer's per-pixel mathematics, inline so that the row loop keeps the working
// values in locals. Every function takes the state it reads; the named operations
// (SurfaceDepth, IntersectSightLine, ...) pass the program's RenderState.
//
// 32-bit values are rounded to single precision exactly where they are stored or passed
// (static_cast<float>); the arithmetic in between is double. Results are defined to the
// bit, so the order of operations below is part of the definition.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "render/conversions.h"
#include "render/render_state.h"

namespace render_detail {

// The grey level at centred surface coordinates, clamped to the sampled area. `Level` is
// the surface's sample type (w16::BYTE, or std::uint16_t for a 16-bit surface) and
// `rowBytes` the distance between rows in samples.
template <typename Level = w16::BYTE>
inline int SampleLevel(const RenderStateRecord& s, const Level* bits, std::uint32_t rowBytes,
                       std::int32_t x, std::int32_t y) {
  const std::int32_t width = s.SampleWidth;
  const std::int32_t half = s.SampleHeight / 2;
  std::int32_t cy = std::min(y, half - 1);
  if (cy <= -half) cy = -half;
  std::int32_t cx = std::min(x, width - 1 - width / 2);
  if (cx <= -(width / 2)) cx = -(width / 2);
  const std::size_t row = static_cast<std::size_t>(half - 1 - cy);
  return bits[row * rowBytes + static_cast<std::size_t>(width / 2 + cx)];
}

// A level as a number of 8-bit level steps: itself for an 8-bit surface, v / 257 for a
// 16-bit one.
inline double LevelValue(const RenderStateRecord&, const w16::BYTE*, int level) {
  return level;
}
inline double LevelValue(const RenderStateRecord& s, const std::uint16_t*, int level) {
  return s.DeepLevelValues[level];
}

template <typename Level>
inline const Level* SurfaceSamples(const RenderStateRecord& s) {
  if constexpr (sizeof(Level) == 1) {
    return s.SurfaceBits;
  } else {
    return s.SurfaceLevels;
  }
}

template <typename Level = w16::BYTE>
inline double SurfaceDepthAt(const RenderStateRecord& s, float x, float y) {
  const std::int16_t i = FloorToInt16(static_cast<double>(x) / s.CellWidth);
  const std::int16_t j = FloorToInt16(static_cast<double>(y) / s.CellHeight);
  const Level* samples = SurfaceSamples<Level>(s);
  const std::uint32_t stride = sizeof(Level) == 1 ? s.SurfaceRowBytes : s.SurfaceRowLevels;
  const int level = SampleLevel(s, samples, stride, i, j);
  return LevelValue(s, samples, level) * static_cast<double>(s.DepthScale) + s.DepthOffset;
}

template <typename Level = w16::BYTE>
inline void IntersectSightLineAt(const RenderStateRecord& s, float eyeX, std::int16_t row,
                                 std::int16_t col, float& X, float& Y) {
  const double eyeHeight = s.EyeHeight;
  const double distance = s.PictureDistance;
  const double eye = eyeX;
  const float dx = static_cast<float>((col - s.Cols / 2) * static_cast<double>(s.PixelSize) - eye);
  const float dy = static_cast<float>(-(row - s.Rows / 2) * static_cast<double>(s.PixelSize));
  float tA = s.NearT;
  float tB = s.FarT;
  float xA = static_cast<float>(eye + static_cast<double>(dx) * tA);
  float yA = static_cast<float>(static_cast<double>(dy) * tA);
  float xB = static_cast<float>(eye + static_cast<double>(dx) * tB);
  float yB = static_cast<float>(static_cast<double>(dy) * tB);
  const double stop = s.PixelSize / 4.0;
  for (;;) {
    const double extent = static_cast<double>(xA) - xB;
    if (!(static_cast<float>(extent * extent) > stop)) break;
    const float tM = static_cast<float>((static_cast<double>(tB) + tA) / 2);
    const float xM = static_cast<float>(eye + static_cast<double>(dx) * tM);
    const float yM = static_cast<float>(static_cast<double>(dy) * tM);
    const double depth = SurfaceDepthAt<Level>(s, xM, yM);
    // A step that lands on an end changes nothing and would repeat for ever; that only
    // happens once the ends are neighbouring floats, with settings far outside any scene.
    if (eyeHeight - distance * tM <= depth) {
      if (tM == tB) break;
      tB = tM;
      xB = xM;
      yB = yM;
    } else {
      if (tM == tA) break;
      tA = tM;
      xA = xM;
      yA = yM;
    }
  }
  X = static_cast<float>((static_cast<double>(xA) + xB) / 2);
  Y = static_cast<float>((static_cast<double>(yA) + yB) / 2);
}

template <typename Level = w16::BYTE>
inline std::int16_t ProjectToColumnAt(const RenderStateRecord& s, float eyeX, float X, float Y) {
  const double depth = SurfaceDepthAt<Level>(s, X, Y);
  const double distance = s.PictureDistance;
  const double xp = eyeX + (static_cast<double>(eyeX) - X) * distance / (depth - 2 * distance);
  return FloorToInt16(xp / s.PixelSize + s.Cols / 2 + 0.5);
}

}  // namespace render_detail
