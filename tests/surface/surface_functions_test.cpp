/*
 * Checks the five surface functions, ids 201 to 205, first as single values and then as rows
 * written into a DIB. Value feeds centred coordinates to SurfaceFunctionValue: x from -320 to 319,
 * y from -240 to 239, with (0, 0) in the middle. The early tests compare it with worked numbers,
 * axes, grid lines and ranges; the last one uses it as the reference for GenerateSurfaceRow.
 */
#include "surface/surface_functions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

constexpr int kW = kGeneratedSurfaceWidth;
constexpr int kH = kGeneratedSurfaceHeight;

// Lets the tests count in int; the coordinates used here all fit the 16 bits they are narrowed to.
int Value(int id, int x, int y) {
  return SurfaceFunctionValue(id, kW, kH, static_cast<std::int16_t>(x),
                              static_cast<std::int16_t>(y));
}

// The worked values of the five functions on the 640 by 480 surface.
TEST(SurfaceFunctions, WorkedValues) {
  struct Case {
    int x, y;
    int expected[5];  // functions 201 to 205
  } const cases[] = {
      {0, 0, {250, 127, 127, 0, 0}},   {1, 0, {249, 127, 129, 0, 3}},
      {2, 3, {248, 127, 139, 0, 6}},   {10, -7, {233, 123, 134, 5, 29}},
      {40, 30, {63, 176, 251, 4, 81}}, {100, -50, {59, 29, 232, 20, 72}},
      {-17, 45, {71, 94, 193, 2, 32}}, {300, -200, {56, 92, 244, 139, 41}},
  };
  for (const Case& c : cases) {
    for (int f = 0; f < 5; ++f) {
      EXPECT_EQ(Value(201 + f, c.x, c.y), c.expected[f])
          << "function " << 201 + f << " at (" << c.x << ", " << c.y << ")";
    }
  }
}

TEST(SurfaceFunctions, CentreAndAxes) {
  // 201: 250 at the centre, 249 at its four neighbours.
  EXPECT_EQ(Value(201, 0, 0), 250);
  for (auto [x, y] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) EXPECT_EQ(Value(201, x, y), 249);
  // 202: 127 along the row y = 0 and the column x = 0.
  for (int x = -320; x < 320; ++x) EXPECT_EQ(Value(202, x, 0), 127) << x;
  for (int y = -240; y < 240; ++y) EXPECT_EQ(Value(202, 0, y), 127) << y;
  // 204: trunc(|y| * K) along the column x = 0, K = 0.280633 at single precision.
  const double k = static_cast<float>(127.0 / (320 * 1.4142135623730951));
  for (int y = -240; y < 240; ++y)
    EXPECT_EQ(Value(204, 0, y), static_cast<int>((y < 0 ? -y : y) * k)) << y;
  // 240 * 0.280633 is 67.35 and 239 * 0.280633 is 67.07, so both ends truncate to 67.
  EXPECT_EQ(Value(204, 0, -240), 67);
  EXPECT_EQ(Value(204, 0, 239), 67);
}

TEST(SurfaceFunctions, CushionsVanishOnTheGridLinesAndPeakBetween) {
  for (int y = -240; y < 240; ++y) {
    for (int x = -320; x < 320; ++x) {
      // Shifted to start at 0 in the top-left corner, the surface splits into 4 by 3 cells of 160
      // pixels.
      const int u = 320 + x;
      const int v = 240 + y;
      if (u % 160 == 0 || v % 160 == 0) {
        ASSERT_EQ(Value(205, x, y), 0) << x << ", " << y;
      }
    }
  }
  // Here u and v are both 80, the middle of the first cell.
  EXPECT_EQ(Value(205, -240, -160), 127);
}

TEST(SurfaceFunctions, EveryValueStaysInItsRange) {
  struct Range {
    int id, low, high;
  } const ranges[] = {{201, 6, 250}, {202, 0, 254}, {203, 0, 254}, {204, 0, 224}, {205, 0, 127}};
  for (const Range& r : ranges) {
    // Starting from the opposite extremes makes the first value replace both. The checks below
    // only bound the values; they do not require a limit to be reached.
    int low = 255, high = 0;
    for (int y = -240; y < 240; ++y) {
      for (int x = -320; x < 320; ++x) {
        const int v = Value(r.id, x, y);
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
    EXPECT_GE(low, r.low) << r.id;
    EXPECT_LE(high, r.high) << r.id;
  }
}

TEST(SurfaceFunctions, GeneratedRowsMatchTheValuesAndOtherIdsWriteNothing) {
  PackedDib surface = DibCreate(nullptr, kW, kH);
  ASSERT_NE(surface, nullptr);
  for (int y = -240; y < 240; ++y) GenerateSurfaceRow(surface, 200, static_cast<std::int16_t>(y));
  for (int y = -240; y < 240; ++y) GenerateSurfaceRow(surface, 206, static_cast<std::int16_t>(y));
  const BYTE* bits = DibBits(surface);
  // This also relies on DibCreate handing out cleared bits, since nothing here fills them
  // beforehand.
  for (DWORD i = 0; i < DibRowBytes(surface) * kH; ++i) ASSERT_EQ(bits[i], 0) << i;

  for (int y = -240; y < 240; ++y) GenerateSurfaceRow(surface, 203, static_cast<std::int16_t>(y));
  // Every pixel written once, at the centred coordinates: the displayed top-left is
  // (-320, -240), the bottom-right (319, 239).
  for (auto [x, y] : {std::pair{-320, -240}, {319, 239}, {0, 0}, {40, 30}, {-17, 45}}) {
    EXPECT_EQ(DibGetPixel(surface, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)),
              Value(203, x, y));
  }
  // Rows are stored bottom first: the displayed top row, y = -240, is stored row 479, and byte 639
  // ends the bottom row, y = 239.
  EXPECT_EQ(bits[DibRowBytes(surface) * 479], Value(203, -320, -240));
  EXPECT_EQ(bits[639], Value(203, 319, 239));
  DibFree(surface);
}

}  // namespace
