// The statistics of a surface's levels: the lowest, the highest and the single-precision
// running sum, visiting the rows in order and each row from its first level, with the sum
// rounded to single precision after every addition. The rows are worked on several
// threads, and the sum comes out bit for bit as the one addition after the other gives it.
#pragma once

#include <cstdint>

struct LevelStatistics {
  int lowest = 0;
  int highest = 0;
  float sum = 0;
};

// An 8-bit surface: each level adds itself.
LevelStatistics MeasureLevelRows(const std::uint8_t* levels, std::uint32_t rowStride, int width,
                                 int height, unsigned threads);

// A 16-bit surface: level v adds values[v] (a double), the sum then rounded to single
// precision.
LevelStatistics MeasureLevelRows(const std::uint16_t* levels, std::uint32_t rowStride, int width,
                                 int height, const double* values, unsigned threads);
