#include "render/row_vector.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/render_core.h"

namespace render_detail {

bool RowVectorSupported() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported;
}

void RowVectorTables::Clear() {
  usable_ = false;
  depths_.clear();
  cellThresholds_.clear();
}

void RowVectorTables::Prepare(const RenderStateRecord& s, CellTable cellTable) {
  Clear();
  if (!s.RowFastPath) return;
  const std::int32_t width = s.SampleWidth;
  const std::int32_t height = s.SampleHeight;
  if (width < 1 || height < 2 || width > 64000 || height > 64000) return;
  const bool deep = s.SurfaceLevels != nullptr;
  const std::uint64_t stride = deep ? s.SurfaceRowLevels : s.SurfaceRowBytes;
  if (stride < static_cast<std::uint64_t>(width)) return;
  // The index past the last sampled level, which the gathers' 32-bit lanes must hold; and
  // the gathers read whole 32-bit words of levels.
  const std::uint64_t span =
      (static_cast<std::uint64_t>(height) - 1) * stride + static_cast<std::uint64_t>(width);
  if (span > std::uint64_t{1} << 31 || span < (deep ? 2u : 4u)) return;
  // A small surface's threshold by cell saves the level's gather in every bisection
  // step; a large one's would not stay in the caches, and takes 4 bytes a cell.
  if (cellTable == CellTable::kBySize &&
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) <= kMostCellsWithTable) {
    cellThresholds_.assign(static_cast<std::size_t>(span), 0.0f);
    for (std::int32_t r = 0; r < height; ++r) {
      const std::size_t at = static_cast<std::size_t>(r) * stride;
      for (std::int32_t c = 0; c < width; ++c) {
        const int level = deep ? s.SurfaceLevels[at + c] : s.SurfaceBits[at + c];
        cellThresholds_[at + c] = s.LevelThresholds[level];
      }
    }
  }
  depths_.resize(deep ? 65536 : 256);
  for (std::size_t level = 0; level < depths_.size(); ++level) {
    const int l = static_cast<int>(level);
    depths_[level] = deep ? LevelDepth<std::uint16_t>(s, l) : LevelDepth<w16::BYTE>(s, l);
  }
  const double stop = s.PixelSize / 4.0;
  float below = static_cast<float>(stop);
  if (static_cast<double>(below) > stop) below = std::nextafter(below, 0.0f);
  stopBelow_ = below;
  usable_ = true;
}

namespace {

#define STEREX_AVX2 __attribute__((target("avx2"), always_inline))

// Eight floats as two halves of four doubles, and back (rounding to nearest).
STEREX_AVX2 inline __m256d LowHalf(__m256 v) {
  return _mm256_cvtps_pd(_mm256_castps256_ps128(v));
}
STEREX_AVX2 inline __m256d HighHalf(__m256 v) {
  return _mm256_cvtps_pd(_mm256_extractf128_ps(v, 1));
}
STEREX_AVX2 inline __m256 ToFloats(__m256d low, __m256d high) {
  return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(low)), _mm256_cvtpd_ps(high),
                              1);
}
STEREX_AVX2 inline __m256i Join(__m128i low, __m128i high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// NaN as 0, everything else as it is.
STEREX_AVX2 inline __m256d NanAsZero(__m256d v) {
  return _mm256_and_pd(v, _mm256_cmp_pd(v, v, _CMP_ORD_Q));
}

// FloorOfQuotient for four lanes, with quotients beyond ±32000 given as ±32000 instead
// of FloorToInt16 of the division: the sampling clamps both alike, since no sampling size
// exceeds 64000. x is never NaN (the eyes, slopes and bracket ends are finite), and the
// inverse of a positive float is positive and finite, so neither is the estimate.
STEREX_AVX2 inline __m128i FloorOfQuotient4(__m256d x, __m256d inverse) {
  __m256d estimate = _mm256_mul_pd(x, inverse);
  estimate =
      _mm256_min_pd(_mm256_max_pd(estimate, _mm256_set1_pd(-32000.0)), _mm256_set1_pd(32000.0));
  return _mm256_cvttpd_epi32(_mm256_add_pd(estimate, _mm256_set1_pd(32768.0 + 0x1p-30)));
}

STEREX_AVX2 inline __m256i FloorOfQuotient8(__m256 x, __m256d inverse) {
  const __m256i n = _mm256_sub_epi32(
      Join(FloorOfQuotient4(LowHalf(x), inverse), FloorOfQuotient4(HighHalf(x), inverse)),
      _mm256_set1_epi32(32768));
  // A negative quotient closer to 0 than the estimate can tell is -1.
  const __m256i negative = _mm256_castps_si256(_mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_LT_OQ));
  const __m256i notBelowZero = _mm256_cmpgt_epi32(n, _mm256_set1_epi32(-1));
  return _mm256_blendv_epi8(n, _mm256_set1_epi32(-1), _mm256_and_si256(negative, notBelowZero));
}

// FloorToInt16 for four lanes.
STEREX_AVX2 inline __m128i FloorToInt16x4(__m256d v) {
  v = _mm256_min_pd(_mm256_max_pd(NanAsZero(v), _mm256_set1_pd(-32768.0)), _mm256_set1_pd(32767.0));
  const __m128i truncated = _mm256_cvttpd_epi32(v);
  const __m256d above = _mm256_cmp_pd(_mm256_cvtepi32_pd(truncated), v, _CMP_GT_OQ);
  // The mask's lanes are -1 where the truncation lies above v: add it.
  const __m128i adjust = _mm256_cvtpd_epi32(_mm256_and_pd(above, _mm256_set1_pd(-1.0)));
  return _mm_add_epi32(truncated, adjust);
}

// What every lane of a row shares.
struct RowConstants {
  __m256d eye;  // the right eye's x
  __m256d dy;   // the row's sight-line slope in y
  __m256d inverseWidth;
  __m256d inverseHeight;
  __m256 nearT;
  __m256 farT;
  __m256 stopBelow;
  __m256i clampHigh;  // SampleWidth - 1 - SampleWidth / 2
  __m256i clampLow;   // -(SampleWidth / 2)
  __m256i rowHigh;    // half - 1
  __m256i rowLow;     // -half
  __m256i stride;     // levels from one row of the surface to the next
  __m256i base;       // (half - 1) x stride + SampleWidth / 2
  // The last index at which a 32-bit word lies wholly inside the sampled levels.
  __m256i lastWord;
  const void* levels;           // the surface's levels, bottom row first
  const float* thresholds;      // LevelThresholds
  const float* cellThresholds;  // RowVectorTables::cellThresholds, or null
};

// The index of the sampled level at cells (i, j), as SampleLevel clamps them.
STEREX_AVX2 inline __m256i CellIndex(const RowConstants& k, __m256i i, __m256i j) {
  const __m256i cx = _mm256_max_epi32(_mm256_min_epi32(i, k.clampHigh), k.clampLow);
  const __m256i cy = _mm256_max_epi32(_mm256_min_epi32(j, k.rowHigh), k.rowLow);
  return _mm256_add_epi32(_mm256_sub_epi32(k.base, _mm256_mullo_epi32(cy, k.stride)), cx);
}

// The levels at the indices, read in place: each lane gathers the 32-bit word that starts
// at its level, or, for the last levels of the surface, the last whole word and the level
// shifted out of it, so that no read passes the last sampled level.
template <typename Level>
STEREX_AVX2 inline __m256i GatherLevels(const RowConstants& k, __m256i index) {
  const __m256i start = _mm256_min_epi32(index, k.lastWord);
  constexpr int kBits = 8 * sizeof(Level);
  const __m256i shift =
      _mm256_mullo_epi32(_mm256_sub_epi32(index, start), _mm256_set1_epi32(kBits));
  // The masked gathers, with every lane on: the plain ones leave GCC 12 warning of an
  // uninitialised source.
  const __m256i words =
      _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), static_cast<const int*>(k.levels), start,
                                  _mm256_set1_epi32(-1), sizeof(Level));
  return _mm256_and_si256(_mm256_srlv_epi32(words, shift),
                          _mm256_set1_epi32(sizeof(Level) == 1 ? 0xff : 0xffff));
}

// Eight sight lines of one row, bisected together.
struct SightLines {
  __m256 tA, tB, xA, xB;
  __m256d dxLow, dxHigh;
  __m256 active;
};

STEREX_AVX2 inline __m256 XAt(const RowConstants& k, const SightLines& l, __m256 t) {
  return ToFloats(_mm256_add_pd(k.eye, _mm256_mul_pd(l.dxLow, LowHalf(t))),
                  _mm256_add_pd(k.eye, _mm256_mul_pd(l.dxHigh, HighHalf(t))));
}
STEREX_AVX2 inline __m256 YAt(const RowConstants& k, __m256 t) {
  return ToFloats(_mm256_mul_pd(k.dy, LowHalf(t)), _mm256_mul_pd(k.dy, HighHalf(t)));
}

// The lanes whose bracket is still wider than the stop value: float((xA - xB)^2) > stop.
STEREX_AVX2 inline __m256 StillWide(const RowConstants& k, const SightLines& l) {
  const __m256d low = _mm256_sub_pd(LowHalf(l.xA), LowHalf(l.xB));
  const __m256d high = _mm256_sub_pd(HighHalf(l.xA), HighHalf(l.xB));
  const __m256 squared = ToFloats(_mm256_mul_pd(low, low), _mm256_mul_pd(high, high));
  return _mm256_cmp_ps(squared, k.stopBelow, _CMP_GT_OQ);
}

// The sight lines' slopes in x, float((col - Cols / 2) x PixelSize - eye), for four lanes.
STEREX_AVX2 inline __m256d SlopesX(const RowConstants& k, __m128i cols, __m256d centre,
                                   __m256d pixelSize) {
  return _mm256_cvtps_pd(_mm256_cvtpd_ps(_mm256_sub_pd(
      _mm256_mul_pd(_mm256_sub_pd(_mm256_cvtepi32_pd(cols), centre), pixelSize), k.eye)));
}

STEREX_AVX2 inline void StartLines(const RowConstants& k, SightLines& l, __m256i cols,
                                   __m256d centre, __m256d pixelSize) {
  l.dxLow = SlopesX(k, _mm256_castsi256_si128(cols), centre, pixelSize);
  l.dxHigh = SlopesX(k, _mm256_extracti128_si256(cols, 1), centre, pixelSize);
  l.tA = k.nearT;
  l.tB = k.farT;
  l.xA = XAt(k, l, l.tA);
  l.xB = XAt(k, l, l.tB);
  l.active = StillWide(k, l);
}

// One bisection step of every active lane of K groups, each operation for all groups
// before the next, so that the groups' chains of dependent operations run side by side;
// returns whether any lane is still active.
template <typename Level, bool kCellTable, int K>
STEREX_AVX2 inline bool StepLines(const RowConstants& k, SightLines (&l)[K]) {
  __m256 tM[K], xM[K], below[K];
  __m256i index[K];
#pragma GCC unroll 8
  for (int g = 0; g < K; ++g) {
    tM[g] = _mm256_mul_ps(_mm256_add_ps(l[g].tA, l[g].tB), _mm256_set1_ps(0.5f));
  }
#pragma GCC unroll 8
  for (int g = 0; g < K; ++g) xM[g] = XAt(k, l[g], tM[g]);
#pragma GCC unroll 8
  for (int g = 0; g < K; ++g) {
    index[g] = CellIndex(k, FloorOfQuotient8(xM[g], k.inverseWidth),
                         FloorOfQuotient8(YAt(k, tM[g]), k.inverseHeight));
  }
#pragma GCC unroll 8
  for (int g = 0; g < K; ++g) {
    const __m256 all = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
    __m256 threshold;
    if constexpr (kCellTable) {
      threshold = _mm256_mask_i32gather_ps(_mm256_setzero_ps(), k.cellThresholds, index[g], all, 4);
    } else {
      threshold = _mm256_mask_i32gather_ps(_mm256_setzero_ps(), k.thresholds,
                                           GatherLevels<Level>(k, index[g]), all, 4);
    }
    below[g] = _mm256_cmp_ps(tM[g], threshold, _CMP_GE_OQ);
  }
  int active = 0;
#pragma GCC unroll 8
  for (int g = 0; g < K; ++g) {
    SightLines& line = l[g];
    // A step that would land on an end ends the lane, as it ends the scalar loop.
    const __m256 stuck = _mm256_blendv_ps(_mm256_cmp_ps(tM[g], line.tA, _CMP_EQ_OQ),
                                          _mm256_cmp_ps(tM[g], line.tB, _CMP_EQ_OQ), below[g]);
    const __m256 moving = _mm256_andnot_ps(stuck, line.active);
    const __m256 toB = _mm256_and_ps(moving, below[g]);
    const __m256 toA = _mm256_andnot_ps(below[g], moving);
    line.tB = _mm256_blendv_ps(line.tB, tM[g], toB);
    line.xB = _mm256_blendv_ps(line.xB, xM[g], toB);
    line.tA = _mm256_blendv_ps(line.tA, tM[g], toA);
    line.xA = _mm256_blendv_ps(line.xA, xM[g], toA);
    line.active = _mm256_and_ps(moving, StillWide(k, line));
    active |= _mm256_movemask_ps(line.active);
  }
  return active != 0;
}

// Half the sum of the two ends, in double, rounded to single precision.
STEREX_AVX2 inline __m256 Middle(__m256 a, __m256 b) {
  // Halving is exact, so multiplying by 0.5 gives the quotient by 2.
  const __m256d half = _mm256_set1_pd(0.5);
  return ToFloats(_mm256_mul_pd(_mm256_add_pd(LowHalf(a), LowHalf(b)), half),
                  _mm256_mul_pd(_mm256_add_pd(HighHalf(a), HighHalf(b)), half));
}

struct ProjectionConstants {
  __m256d eye;  // the left eye's x
  __m256d distance;
  __m256d twiceDistance;
  __m256d pixelSize;
  __m256d centre;  // Cols / 2
};

// ColumnOfPoint for four lanes.
STEREX_AVX2 inline __m128i Columns4(const ProjectionConstants& p, __m256d x, __m256d depth) {
  const __m256d xp =
      _mm256_add_pd(p.eye, _mm256_div_pd(_mm256_mul_pd(_mm256_sub_pd(p.eye, x), p.distance),
                                         _mm256_sub_pd(depth, p.twiceDistance)));
  return FloorToInt16x4(
      _mm256_add_pd(_mm256_add_pd(_mm256_div_pd(xp, p.pixelSize), p.centre), _mm256_set1_pd(0.5)));
}

template <typename Level, bool kCellTable>
__attribute__((target("avx2"))) void RowSources(const RenderStateRecord& s,
                                                const RowVectorTables& tables, std::int16_t row,
                                                int first, int count, std::int32_t* sources) {
  const std::int32_t width = s.SampleWidth;
  const std::int32_t half = s.SampleHeight / 2;
  RowConstants k;
  k.eye = _mm256_set1_pd(static_cast<double>(s.EyeX));
  k.dy = _mm256_set1_pd(static_cast<double>(
      static_cast<float>(-(row - s.Rows / 2) * static_cast<double>(s.PixelSize))));
  k.inverseWidth = _mm256_set1_pd(s.CellWidthInverse);
  k.inverseHeight = _mm256_set1_pd(s.CellHeightInverse);
  k.nearT = _mm256_set1_ps(s.NearT);
  k.farT = _mm256_set1_ps(s.FarT);
  k.stopBelow = _mm256_set1_ps(tables.stopBelow());
  k.clampHigh = _mm256_set1_epi32(width - 1 - width / 2);
  k.clampLow = _mm256_set1_epi32(-(width / 2));
  k.rowHigh = _mm256_set1_epi32(half - 1);
  k.rowLow = _mm256_set1_epi32(-half);
  const bool deep = s.SurfaceLevels != nullptr;
  const std::int32_t stride =
      static_cast<std::int32_t>(deep ? s.SurfaceRowLevels : s.SurfaceRowBytes);
  k.stride = _mm256_set1_epi32(stride);
  k.base = _mm256_set1_epi32((half - 1) * stride + width / 2);
  // Prepare made sure that the last index, (2 half - 1) x stride + width - 1, fits, and
  // that a whole word lies below it.
  const std::int32_t lastIndex = (2 * half - 1) * stride + width - 1;
  const std::int32_t wordLevels = 4 / static_cast<std::int32_t>(sizeof(Level));
  k.lastWord = _mm256_set1_epi32(lastIndex - (wordLevels - 1));
  k.levels = deep ? static_cast<const void*>(s.SurfaceLevels) : s.SurfaceBits;
  k.thresholds = s.LevelThresholds;
  k.cellThresholds = tables.cellThresholds();

  ProjectionConstants p;
  p.eye = _mm256_set1_pd(static_cast<double>(-s.EyeX));
  p.distance = _mm256_set1_pd(static_cast<double>(s.PictureDistance));
  p.twiceDistance = _mm256_set1_pd(2 * static_cast<double>(s.PictureDistance));
  p.pixelSize = _mm256_set1_pd(static_cast<double>(s.PixelSize));
  p.centre = _mm256_set1_pd(static_cast<double>(s.Cols / 2));

  const double* depths = tables.depths();
  const int last = first + count - 1;

  // Groups of eight lines step side by side, so that one group's gathers and conversions
  // overlap another's.
  constexpr int kGroups = 4;
  constexpr int kColumns = 8 * kGroups;
  for (int at = 0; at < count; at += kColumns) {
    SightLines lines[kGroups];
    for (int g = 0; g < kGroups; ++g) {
      // Lanes past the last column repeat it; their results are not stored.
      alignas(32) std::int32_t cols[8];
      for (int lane = 0; lane < 8; ++lane) cols[lane] = std::min(first + at + 8 * g + lane, last);
      StartLines(k, lines[g], _mm256_load_si256(reinterpret_cast<const __m256i*>(cols)), p.centre,
                 p.pixelSize);
    }
    while (StepLines<Level, kCellTable>(k, lines)) {
    }
    alignas(32) std::int32_t result[kColumns];
    for (int g = 0; g < kGroups; ++g) {
      const __m256 X = Middle(lines[g].xA, lines[g].xB);
      const __m256 Y = Middle(YAt(k, lines[g].tA), YAt(k, lines[g].tB));
      const __m256i level = GatherLevels<Level>(k, CellIndex(k, FloorOfQuotient8(X, k.inverseWidth),
                                                             FloorOfQuotient8(Y, k.inverseHeight)));
      const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
      const __m256d depthLow = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), depths,
                                                        _mm256_castsi256_si128(level), all, 8);
      const __m256d depthHigh = _mm256_mask_i32gather_pd(
          _mm256_setzero_pd(), depths, _mm256_extracti128_si256(level, 1), all, 8);
      _mm256_store_si256(
          reinterpret_cast<__m256i*>(result + 8 * g),
          Join(Columns4(p, LowHalf(X), depthLow), Columns4(p, HighHalf(X), depthHigh)));
    }
    const int lanes = std::min(kColumns, count - at);
    for (int lane = 0; lane < lanes; ++lane) sources[at + lane] = result[lane];
  }
}

}  // namespace

__attribute__((target("avx2"))) void FloorOfQuotientLanes(const float* x, float, double inverse,
                                                          std::int32_t* floors) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(floors),
                      FloorOfQuotient8(_mm256_loadu_ps(x), _mm256_set1_pd(inverse)));
}

void ComputeRowSourcesVector(const RenderStateRecord& s, const RowVectorTables& tables,
                             std::int16_t row, int first, int count, std::int32_t* sources) {
  const bool cellTable = tables.cellThresholds() != nullptr;
  if (s.SurfaceLevels != nullptr) {
    if (cellTable) {
      RowSources<std::uint16_t, true>(s, tables, row, first, count, sources);
    } else {
      RowSources<std::uint16_t, false>(s, tables, row, first, count, sources);
    }
  } else if (cellTable) {
    RowSources<w16::BYTE, true>(s, tables, row, first, count, sources);
  } else {
    RowSources<w16::BYTE, false>(s, tables, row, first, count, sources);
  }
}

}  // namespace render_detail
