#include "render/oversampling.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/settings/scene_settings.h"
#include "image/run_on_threads.h"
#include "platform/le_bytes.h"
#include "render/render_state.h"
#include "render/row_vector.h"

namespace {

void SetDibWidth(BYTE* dib, int width) {
  if (DibHeaderSize(dib) == 12) {
    w16::detail::put_le16(dib + 4, static_cast<std::uint16_t>(width));
  } else {
    w16::detail::put_le32(dib + 4, static_cast<std::uint32_t>(width));
  }
}

// Runs `setUp` (RenderSetup or RenderSetupDeep) for the picture the fine one stands for,
// then makes the state's columns the fine ones.
template <typename SetUp>
RenderRefusal SetUpFine(BYTE* fine, int factor, SetUp setUp) {
  if (RenderRefusal r = RenderCheckSettings(); r != RenderRefusal::None) return r;
  const SceneSettingsRecord& settings = SceneSettings;
  const int cols = settings.Cols * factor;
  if (factor < 1 || cols > 32767 || fine == nullptr || DibBitCount(fine) != 8 ||
      DibWidth(fine) != cols || DibHeight(fine) != settings.Rows)
    return RenderRefusal::PictureMismatch;
  // The set-up checks its picture against Cols and keeps only its pixels' address, which
  // does not depend on the width: the fine picture is shown to it as Cols wide.
  SetDibWidth(fine, settings.Cols);
  const RenderRefusal refusal = setUp(fine);
  SetDibWidth(fine, cols);
  if (refusal != RenderRefusal::None) return refusal;

  RenderStateRecord& s = RenderState;
  s.Cols = static_cast<std::int16_t>(cols);
  s.Limit = static_cast<std::int16_t>(cols / 4);
  s.PixelSize = static_cast<float>(static_cast<double>(settings.PixelSize) / factor);
  s.CellHeight = static_cast<float>(static_cast<double>(s.CellHeight) / factor);
  s.PictureRowBytes = DibRowBytes(fine);
  // The vector loop's tables hold the bisection's stop, which depends on PixelSize.
  if (s.RowVector != nullptr) {
    static render_detail::RowVectorTables fineTables;
    fineTables.Prepare(s);
    s.RowVector = fineTables.usable() ? &fineTables : nullptr;
  }
  return RenderRefusal::None;
}

// sRGB's transfer function and its inverse, on values from 0 to 1.
double Linear(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// Linear light of the 8-bit values in units of 2^-24, so that sums of up to eight are
// exact and the mean of equal values is that value.
constexpr double kLinearUnit = 16777216.0;

// The 8-bit values come back from linear means through a table by the mean's top 16 bits,
// corrected against the exact thresholds (a step between two thresholds is wider than one
// table cell, so at most one step either way).
constexpr int kCellShift = 8;

struct LinearTables {
  std::array<std::uint32_t, 256> linear;
  // encoded value k is the rounding of 255 x (the encoding of v) for v from
  // threshold[k - 1] (k above 0) up to below threshold[k]: threshold[k] is the linear
  // value at which the encoding reaches k + 0.5, in the same units.
  std::array<double, 255> threshold;
  std::array<BYTE, (1 << (24 - kCellShift)) + 1> byCell;  // the value at each cell's start
};

const LinearTables& Tables() {
  static const LinearTables tables = [] {
    LinearTables t{};
    for (int i = 0; i < 256; ++i) {
      t.linear[static_cast<std::size_t>(i)] =
          static_cast<std::uint32_t>(std::lround(Linear(i / 255.0) * kLinearUnit));
    }
    for (int k = 0; k < 255; ++k) {
      t.threshold[static_cast<std::size_t>(k)] = Linear((k + 0.5) / 255.0) * kLinearUnit;
    }
    for (std::size_t cell = 0; cell < t.byCell.size(); ++cell) {
      const double start = static_cast<double>(cell << kCellShift);
      t.byCell[cell] = static_cast<BYTE>(
          std::upper_bound(t.threshold.begin(), t.threshold.end(), start) - t.threshold.begin());
    }
    return t;
  }();
  return tables;
}

// The 8-bit value of a mean of `count` linear values whose sum is `sum`.
BYTE Encoded(const LinearTables& t, std::uint32_t sum, int count) {
  const double mean = static_cast<double>(sum) / count;
  int value = t.byCell[static_cast<std::uint32_t>(mean) >> kCellShift];
  if (value < 255 && mean >= t.threshold[static_cast<std::size_t>(value)]) ++value;
  return static_cast<BYTE>(value);
}

}  // namespace

RenderRefusal RenderSetupOversampled(const BYTE* pattern, const BYTE* surface, BYTE* fine,
                                     int factor) {
  return SetUpFine(fine, factor,
                   [&](BYTE* picture) { return RenderSetup(pattern, surface, picture); });
}

RenderRefusal RenderSetupOversampledDeep(const BYTE* pattern, const DeepSurface& surface,
                                         BYTE* fine, int factor) {
  return SetUpFine(fine, factor,
                   [&](BYTE* picture) { return RenderSetupDeep(pattern, surface, picture); });
}

PackedDib DibCreateTrueColour(std::int16_t width, std::int16_t height) {
  // A template head: DibCreate copies a header without a colour table and sizes the rows
  // from its bit count.
  BYTE head[40] = {};
  w16::detail::put_le32(head + 0, 40);
  w16::detail::put_le32(head + 4, 1);
  w16::detail::put_le32(head + 8, 1);
  w16::detail::put_le16(head + 12, 1);   // planes
  w16::detail::put_le16(head + 14, 24);  // bit count
  return DibCreate(head, width, height);
}

PackedDib DibAverageColumns(const BYTE* fine, int factor, unsigned threads) {
  if (factor < 1 || factor > 8 || DibBitCount(fine) != 8) return nullptr;
  const int fineWidth = DibWidth(fine);
  const int rows = DibHeight(fine);
  if (fineWidth == 0 || fineWidth % factor != 0) return nullptr;
  const int width = fineWidth / factor;
  PackedDib out =
      DibCreateTrueColour(static_cast<std::int16_t>(width), static_cast<std::int16_t>(rows));
  if (out == nullptr) return nullptr;

  // Each colour-table entry in linear light; a value past the table is black, as the
  // picture's writers show it.
  const LinearTables& t = Tables();
  std::array<std::array<std::uint32_t, 3>, 256> colour{};  // blue, green, red
  const bool core = DibHeaderSize(fine) == 12;
  const std::size_t entries = std::min<DWORD>(DibNumColors(fine), 256);
  const BYTE* table = fine + DibHeaderSize(fine);
  for (std::size_t i = 0; i < entries; ++i) {
    const BYTE* entry = table + i * (core ? 3 : 4);
    for (int c = 0; c < 3; ++c) colour[i][static_cast<std::size_t>(c)] = t.linear[entry[c]];
  }

  const DWORD fineBytes = DibRowBytes(fine);
  const DWORD outBytes = DibRowBytes(out);
  const auto averageRow = [&](int r) {
    const BYTE* in = DibBits(fine) + static_cast<std::size_t>(r) * fineBytes;
    BYTE* pixel = DibBits(out) + static_cast<std::size_t>(r) * outBytes;
    for (int x = 0; x < width; ++x, in += factor, pixel += 3) {
      std::uint32_t sum[3] = {0, 0, 0};
      for (int k = 0; k < factor; ++k) {
        const auto& c = colour[in[k]];
        sum[0] += c[0];
        sum[1] += c[1];
        sum[2] += c[2];
      }
      for (int c = 0; c < 3; ++c) pixel[c] = Encoded(t, sum[c], factor);
    }
  };
  std::atomic<int> next{0};
  const auto work = [&] {
    for (int r; (r = next.fetch_add(1, std::memory_order_relaxed)) < rows;) averageRow(r);
  };
  RunOnThreads(std::min<unsigned>(threads, static_cast<unsigned>(rows)), work);
  return out;
}
