/*
 * Computes the grey levels of a surface one row at a time. GenerateSurfaceRow walks the centred
 * columns, SurfaceFunctionValue picks the formula by id, and TruncateLevel cuts the formula's
 * result to a whole number. Functions 201 to 203 divide both x and y by the width, so their shapes
 * keep their proportions when the surface is not square.
 */
#include "surface/surface_functions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Truncates toward zero; the value is clamped first so that no input is out of range
// for the conversion. NaN cannot arise from the formulas but converts to 0 all the same.
int TruncateLevel(double value) {
  if (!(value == value)) return 0;
  value = std::clamp(value, -2147483648.0, 2147483647.0);
  return static_cast<int>(value);
}

// 4*pi*c / width, computed as (4c * pi) / width and rounded to single precision.
float ScaledCoordinate(int c, int width) {
  // At width 640, c = -320 gives -2 pi and c = 319 just under 2 pi, so a row spans two periods.
  return static_cast<float>(static_cast<double>(4 * c) * kPi / width);
}

int SincRipple(int width, int x, int y) {  // 201
  // The limit of sin(r) / r at 0 is 1, so the centre is (1 + 0.25) * 200 = 250; the formula itself
  // would divide 0 by 0.
  if (x == 0 && y == 0) return 250;
  const double sx = ScaledCoordinate(x, width);
  const double sy = ScaledCoordinate(y, width);
  const double r = static_cast<float>(std::sqrt(sx * sx + sy * sy) * 3.0);
  return TruncateLevel((std::sin(r) / r + 0.25) * 200.0);
}

int EggCrate(int width, int x, int y) {  // 202
  const double sx = ScaledCoordinate(x, width);
  const double sy = ScaledCoordinate(y, width);
  return TruncateLevel((std::sin(sx) * std::sin(sy) + 1.0) * 127.0);
}

int DiagonalWaves(int width, int x, int y) {  // 203
  const double sx = ScaledCoordinate(x, width);
  const double sy = ScaledCoordinate(y, width);
  return TruncateLevel((std::sin(sx + sy) + 1.0) * 127.0);
}

int SixLobes(int width, int height, int x, int y) {  // 204
  const int half = std::max(height / 2, width / 2);
  // Chosen so that 2 * k * radius is 254 at the corner of a square with this half side; a half of
  // 320 gives k of about 0.28.
  const double k = static_cast<float>(127.0 / (half * std::sqrt(2.0)));
  double angle;
  if (x != 0) {
    angle = std::sin(6.0 * std::atan(static_cast<double>(y) / x));
  } else {
    // atan(y / x) tends to plus or minus pi / 2 as x nears 0, and six times that is 3 pi.
    angle = std::sin(y > 0 ? 3.0 * kPi : -3.0 * kPi);
  }
  const double factor = (angle + 1.0) * k;
  const double radius = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y);
  return TruncateLevel(factor * radius);
}

int Cushions(int width, int height, int x, int y) {  // 205
  const std::int32_t c = width / 4;
  // Below width 4 the remainders would divide by zero.
  if (c == 0) return 0;
  const std::int32_t u = width / 2 + x;
  const std::int32_t v = height / 2 + y;
  // The width stands for both the column and the row term, as the function is defined.
  const std::int64_t p =
      static_cast<std::int64_t>(u % c) * ((width - u) % c) * (v % c) * ((width - v) % c);
  // At 640 by 480, c is 160 and each pair of remainders peaks at 80 * 80, so p reaches 40960000
  // and the level 40960000 * 127 / 160^4 * 16 = 127.
  double value = static_cast<double>(p) * 127.0;
  value = value / c / c / c / c;
  return TruncateLevel(value * 16.0);
}

}  // namespace

bool IsSurfaceFunction(int id) {
  return id >= kFirstSurfaceFunction && id <= kLastSurfaceFunction;
}

int SurfaceFunctionValue(int id, int width, int height, std::int16_t x, std::int16_t y) {
  switch (id) {
    case 201:
      return SincRipple(width, x, y);
    case 202:
      return EggCrate(width, x, y);
    case 203:
      return DiagonalWaves(width, x, y);
    case 204:
      return SixLobes(width, height, x, y);
    case 205:
      return Cushions(width, height, x, y);
    default:
      return 0;
  }
}

void GenerateSurfaceRow(PackedDib surface, int id, std::int16_t y) {
  if (!IsSurfaceFunction(id)) return;
  const int width = DibWidth(surface);
  const int height = DibHeight(surface);
  for (int x = -(width / 2); x <= width / 2 - 1; ++x) {
    DibPutPixel(surface, static_cast<std::int16_t>(x), y,
                SurfaceFunctionValue(id, width, height, static_cast<std::int16_t>(x), y));
  }
}
