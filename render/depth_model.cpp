#include "render/depth_model.h"

#include <cstddef>

#include "image/dib.h"
#include "render/render_core.h"

void PrepareSurfaceSampling(const w16::BYTE* surface) {
  RenderState.SampleWidth = DibWidth(surface);
  RenderState.SampleHeight = DibHeight(surface) & ~1;
}

int SampleSurface(const w16::BYTE* surface, std::int16_t x, std::int16_t y) {
  if (RenderState.SampleWidth <= 0 || RenderState.SampleHeight <= 0) return 0;
  return render_detail::SampleLevel(RenderState, DibBits(surface), DibRowBytes(surface), x, y);
}

namespace {

template <typename Level>
void MeasureLevels(RenderStateRecord& s, const Level* bits, std::uint32_t rowStride) {
  int lowest = bits[0];
  int highest = bits[0];
  // The sum is a single-precision accumulator, rounded after every addition: beyond 2^24
  // it loses the low bits, which the mean of a large bright surface shows.
  float sum = 0;
  for (std::int32_t r = 0; r < s.SurfaceHeight; ++r) {
    const Level* line = bits + static_cast<std::size_t>(r) * rowStride;
    for (std::int32_t c = 0; c < s.SurfaceWidth; ++c) {
      const int level = line[c];
      if constexpr (sizeof(Level) == 1) {
        // The sum of integers stays an integer below 2^53, so the double sum of the
        // float and the level is exact, and rounding it gives the float sum: one single
        // addition, a third of the time of the conversions around a double one.
        sum += static_cast<float>(level);
      } else {
        sum = static_cast<float>(static_cast<double>(sum) +
                                 render_detail::LevelValue(s, bits, level));
      }
      if (level < lowest) lowest = level;
      if (level > highest) highest = level;
    }
  }
  // The count is 32 bits in the design; 64 here so that no surface size can overflow it.
  const std::int64_t count = static_cast<std::int64_t>(s.SurfaceWidth) * s.SurfaceHeight;
  const double pixelSize = s.PixelSize;
  s.SurfaceMin = static_cast<float>(render_detail::LevelValue(s, bits, lowest) * pixelSize);
  s.SurfaceMax = static_cast<float>(render_detail::LevelValue(s, bits, highest) * pixelSize);
  s.SurfaceMean = static_cast<float>(sum * pixelSize / static_cast<double>(count));
}

}  // namespace

void MeasureSurface() {
  RenderStateRecord& s = RenderState;
  if (s.SurfaceLevels != nullptr) {
    MeasureLevels(s, s.SurfaceLevels, s.SurfaceRowLevels);
  } else {
    MeasureLevels(s, DibBits(s.Surface), DibRowBytes(s.Surface));
  }
}

double SurfaceDepth(float x, float y) {
  if (RenderState.SurfaceLevels != nullptr) {
    return render_detail::SurfaceDepthAt<std::uint16_t>(RenderState, x, y);
  }
  return render_detail::SurfaceDepthAt(RenderState, x, y);
}
