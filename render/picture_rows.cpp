#include "render/picture_rows.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

#include "app/settings/scene_settings.h"
#include "image/dib.h"
#include "render/depth_model.h"
#include "render/render_core.h"
#include "render/render_state.h"
#include "render/row_vector.h"

RenderStateRecord RenderState{};

RenderRefusal RenderCheckPattern(const w16::BYTE* pattern) {
  if (pattern == nullptr) return RenderRefusal::NoPattern;
  if (DibBitCount(pattern) != 8) return RenderRefusal::PatternNotEightBit;
  // The pattern's size is kept as 16-bit signed values, and both are moduli.
  if (static_cast<std::int16_t>(DibWidth(pattern)) <= 0 ||
      static_cast<std::int16_t>(DibHeight(pattern)) <= 0)
    return RenderRefusal::PatternEmpty;
  return RenderRefusal::None;
}

namespace {

unsigned g_setUpThreads = 1;

bool Positive(float value) {
  return value > 0 && std::isfinite(value);
}

RenderRefusal CheckPicture(const w16::BYTE* picture) {
  const SceneSettingsRecord& s = SceneSettings;
  if (picture == nullptr || DibBitCount(picture) != 8 || DibWidth(picture) != s.Cols ||
      DibHeight(picture) != s.Rows)
    return RenderRefusal::PictureMismatch;
  return RenderRefusal::None;
}

RenderRefusal CheckImages(const w16::BYTE* pattern, const w16::BYTE* surface,
                          const w16::BYTE* picture) {
  if (RenderRefusal r = RenderCheckPattern(pattern); r != RenderRefusal::None) return r;
  if (surface == nullptr) return RenderRefusal::NoSurface;
  if (DibBitCount(surface) != 8) return RenderRefusal::SurfaceNotEightBit;
  // Sampling reads the bottom rows of an even count; fewer than two rows leave none.
  if (DibWidth(surface) < 1 || DibHeight(surface) < 2) return RenderRefusal::SurfaceTooSmall;
  return CheckPicture(picture);
}

RenderRefusal CheckDeepImages(const w16::BYTE* pattern, const DeepSurface& surface,
                              const w16::BYTE* picture) {
  if (RenderRefusal r = RenderCheckPattern(pattern); r != RenderRefusal::None) return r;
  if (surface.levels == nullptr) return RenderRefusal::NoSurface;
  // The sampling coordinates are 16-bit.
  if (surface.width < 1 || surface.height < 2 || surface.width > 32767 || surface.height > 32767 ||
      surface.rowLevels < static_cast<std::uint32_t>(surface.width))
    return RenderRefusal::SurfaceTooSmall;
  return CheckPicture(picture);
}

// The column at which the right eye sees the point the left eye sees through column 0.
template <typename Level>
std::int16_t FirstSeparation(const RenderStateRecord& s, std::int16_t row) {
  float x0;
  float y0;
  render_detail::IntersectSightLineAt<Level>(s, -s.EyeX, row, 0, x0, y0);
  return render_detail::ProjectToColumnAt<Level>(s, s.EyeX, x0, y0);
}

std::int16_t FirstSeparationOfRow(const RenderStateRecord& s, std::int16_t row) {
  return s.SurfaceLevels != nullptr ? FirstSeparation<std::uint16_t>(s, row)
                                    : FirstSeparation<w16::BYTE>(s, row);
}

// Every pixel after a row's strip copies an earlier pixel of the row or 0, so a strip of
// at most one column (c0 at or below 1) leaves the row at most that one pattern pixel and
// 0. True when some row has a wider strip, or a row would refuse its strip as too wide
// (the row loop then reports that, as the window program does).
bool SomeRowHasAStripToRepeat() {
  const RenderStateRecord& s = RenderState;
  for (int row = s.Rows - 1; row >= 0; --row) {
    const std::int16_t c0 = FirstSeparationOfRow(s, static_cast<std::int16_t>(row));
    if (c0 > 1 || c0 >= s.Limit) return true;
  }
  return false;
}

// v / 257 for every 16-bit level, computed once.
const double* DeepLevelTable() {
  static const std::vector<double> table = [] {
    std::vector<double> values(65536);
    for (std::size_t v = 0; v < values.size(); ++v) values[v] = static_cast<double>(v) / 257.0;
    return values;
  }();
  return table.data();
}

// Every level's threshold for the row loop (LevelThreshold), computed at set-up. Not
// inlined, so that it reads the depth model's fields as stored: GCC 12 has been seen to
// reuse, in the function that rounded a field to single precision, the unrounded double.
template <typename Level>
[[gnu::noinline]] const float* LevelThresholdTable(const RenderStateRecord& s) {
  static std::vector<float> table;
  table.resize(std::size_t{1} << (8 * sizeof(Level)));
  for (std::size_t level = 0; level < table.size(); ++level) {
    table[level] =
        render_detail::LevelThreshold(s.EyeHeight, s.PictureDistance,
                                      render_detail::LevelDepth<Level>(s, static_cast<int>(level)));
  }
  return table.data();
}

}  // namespace

void RenderSetSetUpThreads(unsigned threads) {
  g_setUpThreads = threads == 0 ? 1 : threads;
}

RenderRefusal RenderCheckSettings() {
  const SceneSettingsRecord& s = SceneSettings;
  if (s.Cols <= 0) return RenderRefusal::ColsNotPositive;
  if (s.Rows <= 0) return RenderRefusal::RowsNotPositive;
  if (!Positive(s.PixelSize)) return RenderRefusal::PixelSizeNotPositive;
  if (!Positive(s.PictureDistance)) return RenderRefusal::PictureDistanceNotPositive;
  if (!std::isfinite(s.EyeDistance) || !std::isfinite(s.Multiplication) ||
      (s.Average == 0 && !std::isfinite(s.Bias)))
    return RenderRefusal::SettingNotFinite;
  // Two surface points seen by the eyes lie less than EyeDistance apart, so eyes closer
  // than one pixel (or coinciding, or swapped) separate nothing: every pixel would copy
  // itself and the picture would be of one colour.
  if (!(s.EyeDistance >= s.PixelSize)) return RenderRefusal::EyeDistanceTooSmall;
  return RenderRefusal::None;
}

namespace {

void StartState(const w16::BYTE* pattern, w16::BYTE* picture) {
  const SceneSettingsRecord& settings = SceneSettings;
  RenderStateRecord& s = RenderState;
  s = RenderStateRecord{};
  s.Cols = settings.Cols;
  s.Rows = settings.Rows;
  s.PixelSize = settings.PixelSize;
  s.PictureDistance = settings.PictureDistance;
  s.Limit = static_cast<std::int16_t>(settings.Cols / 4);
  s.EyeX = static_cast<float>(settings.EyeDistance / 2.0);
  s.Pattern = pattern;
  s.Picture = picture;
}

// Everything after the checks; the surface's fields (Surface or SurfaceLevels and their
// sizes) are already in RenderState.
RenderRefusal SetUpDepthModel(const w16::BYTE* pattern, w16::BYTE* picture) {
  const SceneSettingsRecord& settings = SceneSettings;
  RenderStateRecord& s = RenderState;
  // The depth model, in its defined order (the surface's sizes are already recorded).
  s.PatternHeight = static_cast<std::int16_t>(DibHeight(pattern));
  s.PatternWidth = static_cast<std::int16_t>(DibWidth(pattern));
  MeasureSurface(g_setUpThreads);
  const double pixelSize = settings.PixelSize;
  const double distance = settings.PictureDistance;
  s.DepthScale = static_cast<float>(pixelSize * settings.Multiplication);
  s.DepthOffset = settings.Average != 0 ? -s.SurfaceMean : settings.Bias;
  // The distance from the eyes' plane to the lowest point of the surface.
  const float far = static_cast<float>(2 * distance - s.SurfaceMin - s.DepthOffset);
  s.CellHeight = static_cast<float>(settings.Rows * pixelSize * far / distance / s.SurfaceHeight);
  s.CellWidth = static_cast<float>(
      (settings.Cols * pixelSize * far / distance + settings.EyeDistance) / s.SurfaceWidth);

  // A surface whose highest point lies exactly on the picture plane is accepted.
  if (static_cast<double>(s.SurfaceMax) + s.DepthOffset > distance)
    return RenderRefusal::SurfaceOverlapsPicturePlane;
  if (s.CellWidth == 0 || s.CellHeight == 0 || !std::isfinite(s.CellWidth) ||
      !std::isfinite(s.CellHeight))
    return RenderRefusal::CellSizeZero;

  // The bracket every sight line starts from: where the line comes down to the heights of
  // the surface's highest and lowest points.
  s.EyeHeight = static_cast<float>(2 * distance);
  s.NearT = static_cast<float>((static_cast<double>(s.SurfaceMax) + s.DepthOffset - s.EyeHeight) /
                               -distance);
  s.FarT = static_cast<float>((static_cast<double>(s.SurfaceMin) + s.DepthOffset - s.EyeHeight) /
                              -distance);

  // The row loop's faster forms hold for positive cell sizes (FloorOfQuotient) and a
  // bracket whose ends, always from NearT to FarT, FloatMidpointOf can halve; PictureDistance
  // is positive (LevelThreshold). Other settings take the forms they stand for.
  s.RowFastPath = s.CellWidth > 0 && s.CellHeight > 0 && s.NearT >= 0x1p-100f &&
                  s.NearT <= s.FarT && s.FarT <= 0x1p100f &&
                  static_cast<double>(s.FarT) < 0x1p28 * s.NearT;
  s.LevelThresholds = s.SurfaceLevels != nullptr ? LevelThresholdTable<std::uint16_t>(s)
                                                 : LevelThresholdTable<w16::BYTE>(s);

  static render_detail::RowVectorTables rowVectorTables;
  if (render_detail::RowVectorSupported()) {
    rowVectorTables.Prepare(s);
  } else {
    rowVectorTables.Clear();
  }
  s.RowVector = rowVectorTables.usable() ? &rowVectorTables : nullptr;

  s.PatternBits = DibBits(pattern);
  s.PatternRowBytes = DibRowBytes(pattern);
  s.PictureBits = DibBits(picture);
  s.PictureRowBytes = DibRowBytes(picture);
  // A surface on or next to the picture plane, one brought in front of it by
  // Multiplication, or eyes barely a pixel apart leave no row a strip to repeat: the
  // picture would show no depth, each row at most one colour besides 0.
  if (!SomeRowHasAStripToRepeat()) return RenderRefusal::NoPatternStrip;
  return RenderRefusal::None;
}

RenderRefusal SetUpFlat(const w16::BYTE* pattern, const w16::BYTE* surface, w16::BYTE* picture) {
  if (RenderRefusal r = RenderCheckSettings(); r != RenderRefusal::None) return r;
  if (RenderRefusal r = CheckImages(pattern, surface, picture); r != RenderRefusal::None) return r;
  StartState(pattern, picture);
  RenderStateRecord& s = RenderState;
  s.Surface = surface;
  s.SurfaceWidth = DibWidth(surface);
  s.SurfaceHeight = DibHeight(surface);
  PrepareSurfaceSampling(surface);
  s.SurfaceBits = DibBits(surface);
  s.SurfaceRowBytes = DibRowBytes(surface);
  return SetUpDepthModel(pattern, picture);
}

RenderRefusal SetUpDeep(const w16::BYTE* pattern, const DeepSurface& surface, w16::BYTE* picture) {
  if (RenderRefusal r = RenderCheckSettings(); r != RenderRefusal::None) return r;
  if (RenderRefusal r = CheckDeepImages(pattern, surface, picture); r != RenderRefusal::None)
    return r;
  StartState(pattern, picture);
  RenderStateRecord& s = RenderState;
  s.SurfaceWidth = surface.width;
  s.SurfaceHeight = surface.height;
  s.SampleWidth = surface.width;
  s.SampleHeight = surface.height & ~1;
  s.SurfaceLevels = surface.levels;
  s.SurfaceRowLevels = surface.rowLevels;
  s.DeepLevelValues = DeepLevelTable();
  return SetUpDepthModel(pattern, picture);
}

// The set-up's tables are sized by the surface and the picture: running out of memory
// while making them is a refusal like the others, not an abort.
template <typename SetUp>
RenderRefusal RefusingWithoutMemory(SetUp setUp) {
  try {
    return setUp();
  } catch (const std::bad_alloc&) {
    return RenderRefusal::NoMemory;
  }
}

}  // namespace

RenderRefusal RenderSetup(const w16::BYTE* pattern, const w16::BYTE* surface, w16::BYTE* picture) {
  return RefusingWithoutMemory([&] { return SetUpFlat(pattern, surface, picture); });
}

RenderRefusal RenderSetupDeep(const w16::BYTE* pattern, const DeepSurface& surface,
                              w16::BYTE* picture) {
  return RefusingWithoutMemory([&] { return SetUpDeep(pattern, surface, picture); });
}

void CopyPatternStrip(std::int16_t row, std::int16_t last) {
  const RenderStateRecord& s = RenderState;
  if (row < 0 || row >= s.Rows) return;
  const int end = last < s.Cols ? last : s.Cols - 1;
  w16::BYTE* line = s.PictureBits + static_cast<std::size_t>(row) * s.PictureRowBytes;
  const w16::BYTE* source =
      s.PatternBits + static_cast<std::size_t>(row % s.PatternHeight) * s.PatternRowBytes;
  for (int i = 0; i <= end; ++i) line[i] = source[i % s.PatternWidth];
}

namespace {

template <typename Level, bool kFast>
void ComputeColumns(const RenderStateRecord& s, w16::BYTE* line, std::int16_t row, int first) {
  const int cols = s.Cols;
  for (int col = first; col < cols; ++col) {
    float x;
    float y;
    int source;
    // The point the right eye sees through this pixel, and where the left eye sees it.
    if constexpr (kFast) {
      render_detail::IntersectSightLineOfRow<Level>(s, s.EyeX, row, static_cast<std::int16_t>(col),
                                                    x, y);
      source = render_detail::ProjectToColumnOfRow<Level>(s, -s.EyeX, x, y);
    } else {
      render_detail::IntersectSightLineAt<Level>(s, s.EyeX, row, static_cast<std::int16_t>(col), x,
                                                 y);
      source = render_detail::ProjectToColumnAt<Level>(s, -s.EyeX, x, y);
    }
    // A source at or right of col reads what that pixel holds now (0 in a fresh picture).
    line[col] = source >= 0 && source < cols ? line[source] : 0;
  }
}

// The same with the source columns computed eight at a time, a block of them before the
// pixels are copied in order.
void ComputeColumnsVector(const RenderStateRecord& s, w16::BYTE* line, std::int16_t row,
                          int first) {
  constexpr int kBlock = 256;
  std::int32_t sources[kBlock];
  const int cols = s.Cols;
  for (int col = first; col < cols; col += kBlock) {
    const int count = std::min(kBlock, cols - col);
    render_detail::ComputeRowSourcesVector(s, *s.RowVector, row, col, count, sources);
    for (int i = 0; i < count; ++i) {
      const std::int32_t source = sources[i];
      line[col + i] = source >= 0 && source < cols ? line[source] : 0;
    }
  }
}

template <typename Level>
void ComputeRowRest(const RenderStateRecord& s, std::int16_t row, std::int16_t c0) {
  w16::BYTE* line = s.PictureBits + static_cast<std::size_t>(row) * s.PictureRowBytes;
  // Only a surface brought in front of the picture plane (Multiplication above 1) gives
  // c0 below 0 or sources at or beyond Cols. Columns outside the row do not exist: such a
  // row has no strip and is computed from column 0, and a source outside the row reads 0,
  // the value of every pixel not yet written, as a source left of column 0 always does.
  const int first = c0 > 0 ? c0 : 0;
  if (s.RowVector != nullptr) {
    ComputeColumnsVector(s, line, row, first);
  } else if (s.RowFastPath) {
    ComputeColumns<Level, true>(s, line, row, first);
  } else {
    ComputeColumns<Level, false>(s, line, row, first);
  }
}

}  // namespace

std::int16_t RenderFirstSeparation(std::int16_t row) {
  return FirstSeparationOfRow(RenderState, row);
}

RenderRefusal RenderRowStrip(std::int16_t row, std::int16_t& c0) {
  const RenderStateRecord& s = RenderState;
  c0 = FirstSeparationOfRow(s, row);
  if (c0 >= s.Limit) return RenderRefusal::WrongSeparation;
  if (c0 > 0) CopyPatternStrip(row, static_cast<std::int16_t>(c0 - 1));
  return RenderRefusal::None;
}

void RenderRowRest(std::int16_t row, std::int16_t c0) {
  // A local copy: stores into the picture could alias the global, and the row loop keeps
  // its invariants in registers.
  RenderStateRecord s = RenderState;
  if (row < 0 || row >= s.Rows) return;
  render_detail::PrepareRowState(s);
  if (s.SurfaceLevels != nullptr) {
    ComputeRowRest<std::uint16_t>(s, row, c0);
  } else {
    ComputeRowRest<w16::BYTE>(s, row, c0);
  }
}
