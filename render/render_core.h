// The renderer's per-pixel mathematics, inline so that the row loop keeps the working
// values in locals. Every function takes the state it reads; the named operations
// (SurfaceDepth, IntersectSightLine, ...) pass the program's RenderState.
//
// 32-bit values are rounded to single precision exactly where they are stored or passed
// (static_cast<float>); the arithmetic in between is double. Results are defined to the
// bit, so the order of operations below is part of the definition.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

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

// The height (mm) of a level.
template <typename Level>
inline double LevelDepth(const RenderStateRecord& s, int level) {
  return LevelValue(s, SurfaceSamples<Level>(s), level) * static_cast<double>(s.DepthScale) +
         s.DepthOffset;
}

template <typename Level = w16::BYTE>
inline double SurfaceDepthAt(const RenderStateRecord& s, float x, float y) {
  const std::int16_t i = FloorToInt16(static_cast<double>(x) / s.CellWidth);
  const std::int16_t j = FloorToInt16(static_cast<double>(y) / s.CellHeight);
  const Level* samples = SurfaceSamples<Level>(s);
  const std::uint32_t stride = sizeof(Level) == 1 ? s.SurfaceRowBytes : s.SurfaceRowLevels;
  const int level = SampleLevel(s, samples, stride, i, j);
  return LevelDepth<Level>(s, level);
}

// The bracket's midpoint parameter, (tB + tA) / 2 rounded to single precision.
inline float MidpointOf(float tA, float tB) {
  return static_cast<float>((static_cast<double>(tB) + tA) / 2);
}

// The same in single precision, which takes half as long. It equals MidpointOf when both
// ends lie from 2^-100 to 2^100 and the larger is less than 2^28 times the smaller: the
// double sum is then exact (their exponents differ by at most 28) and halving it is exact,
// and rounding the exact sum to single precision and then halving it gives the same float
// as halving it first, since no step overflows or leaves the normal range.
inline float FloatMidpointOf(float tA, float tB) {
  return (tA + tB) * 0.5f;
}

// The bisection of IntersectSightLine. `belowSurface(tM, xM, yM)` tells whether the line's
// height at tM, eyeHeight - distance x tM, is at or below the surface height at (xM, yM);
// `midpoint(tA, tB)` is MidpointOf or a function equal to it for these ends.
template <typename BelowSurface, typename Midpoint = float (*)(float, float)>
inline void BisectSightLine(const RenderStateRecord& s, BelowSurface belowSurface, float eyeX,
                            std::int16_t row, std::int16_t col, float& X, float& Y,
                            Midpoint midpoint = MidpointOf) {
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
    const float tM = midpoint(tA, tB);
    const float xM = static_cast<float>(eye + static_cast<double>(dx) * tM);
    const float yM = static_cast<float>(static_cast<double>(dy) * tM);
    // A step that lands on an end changes nothing and would repeat for ever; that only
    // happens once the ends are neighbouring floats, with settings far outside any scene.
    if (belowSurface(tM, xM, yM)) {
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
inline void IntersectSightLineAt(const RenderStateRecord& s, float eyeX, std::int16_t row,
                                 std::int16_t col, float& X, float& Y) {
  const double eyeHeight = s.EyeHeight;
  const double distance = s.PictureDistance;
  const auto belowSurface = [&s, eyeHeight, distance](float tM, float xM, float yM) {
    return eyeHeight - distance * tM <= SurfaceDepthAt<Level>(s, xM, yM);
  };
  BisectSightLine(s, belowSurface, eyeX, row, col, X, Y);
}

// The column at which the eye at eyeX sees the surface point (X, depth).
inline std::int16_t ColumnOfPoint(const RenderStateRecord& s, float eyeX, float X, double depth) {
  const double distance = s.PictureDistance;
  const double xp = eyeX + (static_cast<double>(eyeX) - X) * distance / (depth - 2 * distance);
  return FloorToInt16(xp / s.PixelSize + s.Cols / 2 + 0.5);
}

template <typename Level = w16::BYTE>
inline std::int16_t ProjectToColumnAt(const RenderStateRecord& s, float eyeX, float X, float Y) {
  return ColumnOfPoint(s, eyeX, X, SurfaceDepthAt<Level>(s, X, Y));
}

// The row loop's forms of the operations above: the same results, bit for bit, for every
// input, without the divisions and the depth arithmetic of every bisection step.

// FloorToInt16(double(x) / c) for floats x and c > 0, from inverse = 1.0 / c, without a
// division. The double quotient of two floats floors as their exact quotient v does (it
// is rounded onto no integer it does not equal). Where |v| is at least 1, or v lies in
// [0, 1), v keeps at least 2^-25 from the integer above it: x and c have 24-bit
// significands, and then the ulp of x is at least half that of c. x x inverse lies within
// 2^-36 of v below 32000 in magnitude, so adding 2^-30 (and 32768, which rounds at 2^-37,
// so that truncation floors) lands at or above floor(v) and below floor(v) + 1, even when v
// is an integer. Only a negative v closer than that to 0 can come out 0 instead of -1.
// Larger values, infinities and NaN take the division.
inline std::int16_t FloorOfQuotient(float x, float c, double inverse) {
  const double estimate = static_cast<double>(x) * inverse;
  if (!(estimate > -32000.0 && estimate < 32000.0)) [[unlikely]]
    return FloorToInt16(static_cast<double>(x) / c);
  const int n = static_cast<int>(estimate + (32768.0 + 0x1p-30)) - 32768;
  return static_cast<std::int16_t>(x < 0 && n > -1 ? -1 : n);
}

// The smallest float t (NaN if there is none) at which the sight line's height,
// eyeHeight - distance x t, is at or below `depth`. With distance > 0 that height falls as
// t grows (distance x t is exact in double, and rounding keeps the order), so
// "tM >= threshold" decides a bisection step exactly as comparing the heights does. This
// form searches all floats in order, 64 steps.
inline float LevelThresholdBySearch(double eyeHeight, double distance, double depth) {
  const auto below = [=](float t) { return eyeHeight - distance * t <= depth; };
  // Floats in order as integers: the negative ones mirrored below 0.
  const auto key = [](float v) {
    const std::int32_t bits = std::bit_cast<std::int32_t>(v);
    return bits < 0 ? -(bits & 0x7fffffff) : bits;
  };
  const auto value = [](std::int32_t k) {
    return std::bit_cast<float>(k < 0 ? static_cast<std::int32_t>(-k | 0x80000000u) : k);
  };
  // 64-bit, so that the difference of the two ends cannot overflow.
  std::int64_t low = key(-std::numeric_limits<float>::infinity());
  std::int64_t high = key(std::numeric_limits<float>::infinity());
  if (!below(value(static_cast<std::int32_t>(high))))
    return std::numeric_limits<float>::quiet_NaN();
  // below(value(high)) holds; find the first key where it does.
  while (low < high) {
    const std::int64_t mid = low + (high - low) / 2;
    if (below(value(static_cast<std::int32_t>(mid)))) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return value(static_cast<std::int32_t>(low));
}

// LevelThreshold's answer found from the line's own solution, (eyeHeight - depth) /
// distance rounded to single precision, which lies within a float or two of it: the
// answer is the one float at which the height is at or below `depth` and at the float
// below it is not (the order above makes that float unique). Where no such float is found
// close by (an infinite or NaN depth, no float at all), the search answers. Zero is +0,
// as the search gives it.
inline float LevelThreshold(double eyeHeight, double distance, double depth) {
  const auto below = [=](float t) { return eyeHeight - distance * t <= depth; };
  const double solution = (eyeHeight - depth) / distance;
  if (solution > -0x1p120 && solution < 0x1p120) {
    constexpr float kDown = -std::numeric_limits<float>::infinity();
    constexpr float kUp = std::numeric_limits<float>::infinity();
    float t = static_cast<float>(solution);
    for (int step = 0; step < 8; ++step) {
      if (!below(t)) {
        t = std::nextafter(t, kUp);
      } else if (const float lower = std::nextafter(t, kDown); below(lower)) {
        t = lower;
      } else {
        return t + 0.0f;
      }
    }
  }
  return LevelThresholdBySearch(eyeHeight, distance, depth);
}

// Completes a copy of RenderState for the row loop: the inverses of the stored cell sizes,
// exactly those that FloorOfQuotient needs. (Made from the stored fields, not at set-up,
// where GCC 12 has been seen to divide by the unrounded double instead.)
inline void PrepareRowState(RenderStateRecord& s) {
  s.CellWidthInverse = 1.0 / s.CellWidth;
  s.CellHeightInverse = 1.0 / s.CellHeight;
}

template <typename Level>
inline int SurfaceLevelOfRow(const RenderStateRecord& s, float x, float y) {
  const std::int16_t i = FloorOfQuotient(x, s.CellWidth, s.CellWidthInverse);
  const std::int16_t j = FloorOfQuotient(y, s.CellHeight, s.CellHeightInverse);
  const std::uint32_t stride = sizeof(Level) == 1 ? s.SurfaceRowBytes : s.SurfaceRowLevels;
  return SampleLevel(s, SurfaceSamples<Level>(s), stride, i, j);
}

// IntersectSightLineAt with each level's threshold (LevelThresholds) in place of its height,
// FloorOfQuotient for the cell and FloatMidpointOf, where the settings allow them
// (RowFastPath).
template <typename Level>
inline void IntersectSightLineOfRow(const RenderStateRecord& s, float eyeX, std::int16_t row,
                                    std::int16_t col, float& X, float& Y) {
  const float* thresholds = s.LevelThresholds;
  const auto belowSurface = [&s, thresholds](float tM, float xM, float yM) {
    return tM >= thresholds[SurfaceLevelOfRow<Level>(s, xM, yM)];
  };
  BisectSightLine(s, belowSurface, eyeX, row, col, X, Y, FloatMidpointOf);
}

template <typename Level>
inline std::int16_t ProjectToColumnOfRow(const RenderStateRecord& s, float eyeX, float X, float Y) {
  return ColumnOfPoint(s, eyeX, X, LevelDepth<Level>(s, SurfaceLevelOfRow<Level>(s, X, Y)));
}

}  // namespace render_detail
