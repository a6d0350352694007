#include "render/level_sum.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <system_error>
#include <vector>

#include "image/run_on_threads.h"

// Why the rows can be summed apart. Inside one binade [2^e, 2^(e+1)) the floats lie
// u = 2^(e-23) apart. Adding a level x >= 0 to a sum s there rounds s + x (first to the
// double grid 2^(e-52), of which s is a multiple, then to a multiple of u), so the result is
// s plus an amount that depends on x and, where the rounding ties, on the last bit of s, as
// long as s + x stays below 2^(e+1). A row added to a sum of that binade therefore moves an
// even sum (last bit 0) by what it moves 2^e, and an odd one by what it moves 2^e + u,
// while every sum along the way stays in the binade. Each row's two moves are found on its
// own, on any thread; the rows are then joined in order, and a row whose sum leaves its
// binade, or whose binade was not foreseen, is added level by level.

namespace {

constexpr int kNoBinade = -100000;

template <typename Level>
struct Adder {
  const double* values;  // the 16-bit levels' values; unused for 8 bits

  float operator()(float sum, int level) const {
    if constexpr (sizeof(Level) == 1) {
      // The sum of integers stays an integer below 2^53, so the double sum of the float and
      // the level is exact, and rounding it gives the float sum.
      return sum + static_cast<float>(level);
    } else {
      return static_cast<float>(static_cast<double>(sum) + values[level]);
    }
  }
  double value(int level) const {
    if constexpr (sizeof(Level) == 1) {
      return level;
    } else {
      return values[level];
    }
  }
};

struct RowMove {
  int lowest = 0;
  int highest = 0;
  double total = 0;        // the row's values added exactly (8 bits) or in double (16 bits)
  int binade = kNoBinade;  // e, where the moves below were found
  float evenMove = 0;
  float oddMove = 0;
};

// e for 2^e <= v < 2^(e+1), v positive and finite.
int BinadeOf(double v) {
  int exponent = 0;
  std::frexp(v, &exponent);
  return exponent - 1;
}

// Calls work(first, end) for blocks of rows on up to `threads` threads.
template <typename Work>
void ForRowBlocks(int rows, unsigned threads, const Work& work) {
  constexpr int kBlock = 16;
  std::atomic<int> next{0};
  const auto run = [&] {
    for (int first; (first = next.fetch_add(kBlock)) < rows;) {
      work(first, std::min(rows, first + kBlock));
    }
  };
  RunOnThreads(std::min<unsigned>(threads, static_cast<unsigned>(rows / kBlock + 1)), run);
}

template <typename Level>
void SummarizeRow(const Level* line, int width, const Adder<Level>& add, RowMove& move) {
  int lowest = line[0];
  int highest = line[0];
  std::int64_t whole = 0;
  double total = 0;
  for (int c = 0; c < width; ++c) {
    const int level = line[c];
    lowest = std::min(lowest, level);
    highest = std::max(highest, level);
    if constexpr (sizeof(Level) == 1) {
      whole += level;
    } else {
      total += add.value(level);
    }
  }
  move.lowest = lowest;
  move.highest = highest;
  move.total = sizeof(Level) == 1 ? static_cast<double>(whole) : total;
}

// The moves of up to four rows of the block, each from the sum foreseen before it; four at
// a time so that their chains of additions run side by side.
template <typename Level>
void FindMoves(const Level* const* lines, int count, int width, const Adder<Level>& add,
               const double* before, RowMove* moves) {
  constexpr int kRows = 4;
  float even[kRows];
  float odd[kRows];
  float evenStart[kRows];
  float oddStart[kRows];
  int binade[kRows];
  const Level* line[kRows];
  for (int k = 0; k < kRows; ++k) {
    const int i = std::min(k, count - 1);
    line[k] = lines[i];
    // A binade at least four rows wide, or the row is added level by level.
    binade[k] = before[i] > 4 * moves[i].total && before[i] > 0 ? BinadeOf(before[i]) : kNoBinade;
    const int e = binade[k] == kNoBinade ? 0 : binade[k];
    evenStart[k] = std::ldexp(1.0f, e);
    oddStart[k] = std::nextafter(evenStart[k], 2 * evenStart[k]);
    even[k] = evenStart[k];
    odd[k] = oddStart[k];
  }
  for (int c = 0; c < width; ++c) {
#pragma GCC unroll 4
    for (int k = 0; k < kRows; ++k) {
      const int level = line[k][c];
      even[k] = add(even[k], level);
      odd[k] = add(odd[k], level);
    }
  }
  // Whether the sums stayed in the binade is checked when the rows are joined: a sum there
  // starts at 2^e or above, so it ends at least as high as these.
  for (int k = 0; k < count; ++k) {
    if (binade[k] == kNoBinade) continue;
    moves[k].binade = binade[k];
    moves[k].evenMove = even[k] - evenStart[k];  // exact: both lie in the binade
    moves[k].oddMove = odd[k] - oddStart[k];
  }
}

template <typename Level>
LevelStatistics Measure(const Level* levels, std::uint32_t rowStride, int width, int height,
                        const Adder<Level>& add, unsigned threads) {
  // A thread for every half a million levels or so: on a small surface starting threads
  // costs more than it saves.
  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  threads =
      static_cast<unsigned>(std::min<std::size_t>(threads, cells / (std::size_t{1} << 19) + 1));
  const auto lineOf = [&](int r) { return levels + static_cast<std::size_t>(r) * rowStride; };
  std::vector<RowMove> moves(static_cast<std::size_t>(height));
  ForRowBlocks(height, threads, [&](int first, int end) {
    for (int r = first; r < end; ++r) SummarizeRow(lineOf(r), width, add, moves[r]);
  });
  std::vector<double> before(static_cast<std::size_t>(height));
  double sum = 0;
  for (int r = 0; r < height; ++r) {
    before[r] = sum;
    sum += moves[r].total;
  }
  ForRowBlocks(height, threads, [&](int first, int end) {
    for (int r = first; r < end; r += 4) {
      const Level* lines[4];
      const int count = std::min(4, end - r);
      for (int k = 0; k < count; ++k) lines[k] = lineOf(r + k);
      FindMoves(lines, count, width, add, &before[r], &moves[r]);
    }
  });

  LevelStatistics result;
  result.lowest = moves.empty() ? 0 : moves[0].lowest;
  result.highest = result.lowest;
  float s = 0;
  for (int r = 0; r < height; ++r) {
    const RowMove& move = moves[r];
    result.lowest = std::min(result.lowest, move.lowest);
    result.highest = std::max(result.highest, move.highest);
    // Integers up to 2^24 are exact floats: so is every sum along such a row.
    if (sizeof(Level) == 1 && static_cast<double>(s) + move.total <= 0x1p24) {
      s = static_cast<float>(static_cast<double>(s) + move.total);
      continue;
    }
    if (move.binade != kNoBinade && s > 0 && BinadeOf(s) == move.binade) {
      const bool oddSum = (std::bit_cast<std::uint32_t>(s) & 1) != 0;
      const double next = static_cast<double>(s) + (oddSum ? move.oddMove : move.evenMove);
      const double margin = 2 * std::ldexp(1.0, move.binade - 23);
      if (next + margin < std::ldexp(1.0, move.binade + 1)) {
        s = static_cast<float>(next);  // a float of the binade: exact
        continue;
      }
    }
    const Level* line = lineOf(r);
    for (int c = 0; c < width; ++c) s = add(s, line[c]);
  }
  result.sum = s;
  return result;
}

}  // namespace

LevelStatistics MeasureLevelRows(const std::uint8_t* levels, std::uint32_t rowStride, int width,
                                 int height, unsigned threads) {
  return Measure(levels, rowStride, width, height, Adder<std::uint8_t>{nullptr}, threads);
}

LevelStatistics MeasureLevelRows(const std::uint16_t* levels, std::uint32_t rowStride, int width,
                                 int height, const double* values, unsigned threads) {
  return Measure(levels, rowStride, width, height, Adder<std::uint16_t>{values}, threads);
}
