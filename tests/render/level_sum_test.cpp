// The surface statistics worked row by row on threads against the one addition after the
// other: 8- and 16-bit levels, sums that pass 2^24 and several binades after it, rows that
// do not fill their stride, and sums that sit at a binade's edge for a while.
#include "render/level_sum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace {

// A test image of 8- or 16-bit levels stored row by row; level (c, r) sits at stride * r + c, so
// width must not exceed stride.
template <typename Level>
struct Surface {
  const char* what;
  int width, height;
  // Counted in levels, not bytes.
  std::uint32_t stride;
  std::vector<Level> levels;
};

template <typename Level>
Surface<Level> Make(const char* what, int width, int height, std::uint32_t stride,
                    const std::function<int(int, int)>& level) {
  // The vector starts zeroed, so the padding between width and stride stays 0. Reading it would
  // not change the sum, but would pull the lowest level to 0 where all real levels are higher, as
  // in "one column" (7 and 8).
  Surface<Level> s{what, width, height, stride, std::vector<Level>(std::size_t{stride} * height)};
  for (int r = 0; r < height; ++r) {
    // Levels are asked for row by row, left to right, so a callback drawing from a seeded
    // generator builds the same surface on each run.
    for (int c = 0; c < width; ++c)
      s.levels[std::size_t{stride} * r + c] = static_cast<Level>(level(c, r));
  }
  return s;
}

// The design's accumulator: the double sum rounded to single precision at every step.
template <typename Level>
LevelStatistics OneAfterTheOther(const Surface<Level>& s, const double* values) {
  // Seeding both extremes with the first level is harmless though the loop visits it again; the
  // surface must have at least one level.
  LevelStatistics expected{s.levels[0], s.levels[0], 0};
  for (int r = 0; r < s.height; ++r) {
    for (int c = 0; c < s.width; ++c) {
      const int level = s.levels[std::size_t{s.stride} * r + c];
      const double value = values != nullptr ? values[level] : level;
      // Rounding at every step makes the result depend on the order: at 2^24 floats lie 2 apart,
      // so 16777216 + 1 falls back to 16777216. Partial sums added up later would not reproduce
      // that.
      expected.sum = static_cast<float>(static_cast<double>(expected.sum) + value);
      expected.lowest = std::min(expected.lowest, level);
      expected.highest = std::max(expected.highest, level);
    }
  }
  return expected;
}

void ExpectSame(const LevelStatistics& got, const LevelStatistics& expected, const char* what,
                unsigned threads) {
  // Exact equality is intended: a tolerance would hide a changed rounding order.
  EXPECT_EQ(got.sum, expected.sum) << what << ", " << threads << " threads";
  EXPECT_EQ(got.lowest, expected.lowest) << what;
  EXPECT_EQ(got.highest, expected.highest) << what;
}

TEST(RenderLevelSum, EightBitRowsOnThreadsGiveTheSequentialSum) {
  std::mt19937 random(41);
  std::uniform_int_distribution<int> any(0, 255);
  std::uniform_int_distribution<int> bright(240, 255);
  // The cases share one generator and are built in list order, so inserting one changes the levels
  // of those after it.
  const std::vector<Surface<std::uint8_t>> cases = {
      Make<std::uint8_t>("uniform 255", 640, 480, 640, [](int, int) { return 255; }),
      Make<std::uint8_t>("random", 1499, 1201, 1500, [&](int, int) { return any(random); }),
      Make<std::uint8_t>("bright, past 2^30", 3000, 2000, 3000,
                         [&](int, int) { return bright(random); }),
      // Dark rows, then bright ones: the sum passes 2^24 and three binades within a few rows.
      Make<std::uint8_t>("dark then bright", 4001, 300, 4004,
                         [&](int, int r) { return r < 150 ? any(random) % 3 : any(random); }),
      Make<std::uint8_t>("one column", 1, 2, 4, [](int, int r) { return 7 + r; }),
  };
  for (const auto& s : cases) {
    const LevelStatistics expected = OneAfterTheOther(s, nullptr);
    // With "one column", 3 and 16 threads are more than its two rows.
    for (unsigned threads : {1u, 3u, 16u}) {
      ExpectSame(MeasureLevelRows(s.levels.data(), s.stride, s.width, s.height, threads), expected,
                 s.what, threads);
    }
  }
  // Pins the reference itself: the exact total is 307200 * 255 = 78336000, but past 2^24 nearly
  // every 255 is rounded to a step of 256.
  EXPECT_EQ(OneAfterTheOther(cases[0], nullptr).sum, 78577400.0f);
}

TEST(RenderLevelSum, SixteenBitRowsOnThreadsGiveTheSequentialSum) {
  std::vector<double> values(65536);
  // Level 65535 maps to 255; most values are fractions, while multiples of 257 give whole numbers.
  for (std::size_t v = 0; v < values.size(); ++v) values[v] = static_cast<double>(v) / 257.0;
  std::mt19937 random(43);
  std::uniform_int_distribution<int> any(0, 65535);
  const std::vector<Surface<std::uint16_t>> cases = {
      Make<std::uint16_t>("random", 1203, 907, 1203, [&](int, int) { return any(random); }),
      Make<std::uint16_t>("bright", 2000, 1500, 2001,
                          [&](int, int) { return 65535 - any(random) % 300; }),
      Make<std::uint16_t>("steps of 257", 700, 700, 700,
                          [&](int, int) { return 257 * (any(random) % 256); }),
      Make<std::uint16_t>("dark then bright", 3000, 200, 3000,
                          [&](int, int r) { return r < 100 ? any(random) % 500 : any(random); }),
  };
  for (const auto& s : cases) {
    const LevelStatistics expected = OneAfterTheOther(s, values.data());
    for (unsigned threads : {1u, 3u, 16u}) {
      ExpectSame(
          MeasureLevelRows(s.levels.data(), s.stride, s.width, s.height, values.data(), threads),
          expected, s.what, threads);
    }
  }
}

}  // namespace
