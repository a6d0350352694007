/*
 * Reads grey levels of a surface and turns them into heights and statistics, with RenderState as
 * the shared store. MeasureSurface and SurfaceDepth take the 16-bit path when SurfaceLevels is set
 * and the 8-bit DIB path otherwise. PrepareSurfaceSampling has to run before SampleSurface, which
 * checks the sizes it recorded.
 */
#include "render/depth_model.h"

#include <cstddef>

#include "image/dib.h"
#include "render/level_sum.h"
#include "render/render_core.h"

void PrepareSurfaceSampling(const w16::BYTE* surface) {
  RenderState.SampleWidth = DibWidth(surface);
  // Clearing the lowest bit keeps the sampled height even: 101 rows give 100, and a single row
  // gives 0, for which SampleSurface returns 0.
  RenderState.SampleHeight = DibHeight(surface) & ~1;
}

int SampleSurface(const w16::BYTE* surface, std::int16_t x, std::int16_t y) {
  if (RenderState.SampleWidth <= 0 || RenderState.SampleHeight <= 0) return 0;
  return render_detail::SampleLevel(RenderState, DibBits(surface), DibRowBytes(surface), x, y);
}

void MeasureSurface(unsigned threads) {
  RenderStateRecord& s = RenderState;
  const bool deep = s.SurfaceLevels != nullptr;
  const LevelStatistics levels =
      deep ? MeasureLevelRows(s.SurfaceLevels, s.SurfaceRowLevels, s.SurfaceWidth, s.SurfaceHeight,
                              s.DeepLevelValues, threads)
           : MeasureLevelRows(DibBits(s.Surface), DibRowBytes(s.Surface), s.SurfaceWidth,
                              s.SurfaceHeight, threads);
  // An 8-bit level is its own value; a 16-bit one goes through DeepLevelValues, the same table its
  // sum was added up from.
  const auto value = [&](int level) { return deep ? s.DeepLevelValues[level] : level; };
  // The count is 32 bits in the design; 64 here so that no surface size can overflow it.
  const std::int64_t count = static_cast<std::int64_t>(s.SurfaceWidth) * s.SurfaceHeight;
  const double pixelSize = s.PixelSize;
  s.SurfaceMin = static_cast<float>(value(levels.lowest) * pixelSize);
  s.SurfaceMax = static_cast<float>(value(levels.highest) * pixelSize);
  s.SurfaceMean = static_cast<float>(levels.sum * pixelSize / static_cast<double>(count));
}

double SurfaceDepth(float x, float y) {
  if (RenderState.SurfaceLevels != nullptr) {
    return render_detail::SurfaceDepthAt<std::uint16_t>(RenderState, x, y);
  }
  return render_detail::SurfaceDepthAt(RenderState, x, y);
}
