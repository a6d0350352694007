/*
 * Works on a picture already set up in the render core: before its rows it can set the picture up
 * again at finer columns and widen the pattern, and after them it averages the columns back. With
 * oversampling, the strip widths read from the core are in fine columns and are converted to
 * picture columns before they are compared with the pattern. The core reads the replacement
 * buffers while the rows run, so they are kept in the caller's hold and picture.
 */
#include "picture_quality.h"

#include <utility>

#include "app/settings/scene_settings.h"
#include "image/dib_widen.h"
#include "render/oversampling.h"
#include "render/pattern_strip.h"
#include "render/render_state.h"

namespace {

std::string Warning(int patternWidth, int stripWidth) {
  return "the pattern is " + std::to_string(patternWidth) +
         (patternWidth == 1 ? " pixel" : " pixels") +
         " wide, narrower than the widest strip of this picture (" + std::to_string(stripWidth) +
         " pixels), so it repeats inside the strip; --fit-pattern widens it";
}

RenderRefusal SetUpFine(const BYTE* pattern, const SurfaceInput& surface, BYTE* fine, int factor) {
  if (surface.IsDeep()) return RenderSetupOversampledDeep(pattern, surface.deep, fine, factor);
  return RenderSetupOversampled(pattern, surface.dib.get(), fine, factor);
}

}  // namespace

bool FitAndOversample(const PictureQuality& quality, const SurfaceInput& surface, Dib& picture,
                      QualityHold& hold, std::string& warning, std::string& error) {
  // Taken before the oversampled set-up, as the width test and the fitting below need the pattern
  // at its own size, not the widened copy.
  const BYTE* pattern = RenderState.Pattern;
  const int patternWidth = DibWidth(pattern);
  const int factor = quality.oversample;
  const int cols = SceneSettings.Cols;
  if (factor > 1) {
    // The width is passed as a 16-bit value: 10000 columns at factor 4 would be 40000 and not fit.
    if (cols * factor > 32767) {
      error = "--oversample " + std::to_string(factor) + ": a picture of " + std::to_string(cols) +
              " columns would be computed at " + std::to_string(cols * factor) +
              ", more than 32767";
      return false;
    }
    // Only the pattern's columns under some strip are ever copied, and a strip is narrower
    // than a quarter of the picture: the pattern widened factor times needs no more.
    Dib widened(DibRepeatColumns(pattern, factor, cols / 4 + 1));
    Dib fine(widened ? DibCreate(widened.get(), static_cast<std::int16_t>(cols * factor),
                                 SceneSettings.Rows)
                     : nullptr);
    // Also true when the widened pattern could not be had, so one test covers both allocations.
    if (!fine) {
      error = "not enough memory for a picture of " + std::to_string(cols * factor) + " by " +
              std::to_string(SceneSettings.Rows) + " pixels (--oversample " +
              std::to_string(factor) + ")";
      return false;
    }
    if (RenderRefusal r = SetUpFine(widened.get(), surface, fine.get(), factor);
        r != RenderRefusal::None) {
      // The same settings and images set up without oversampling; only the fine picture
      // can differ.
      error = RenderRefusalMessage(r);
      return false;
    }
    // The core was set up with these buffers, so they are handed on instead of being freed at the
    // end of the block.
    hold.pattern = std::move(widened);
    picture = std::move(fine);
  }

  const int widestFine = RenderWidestStrip();
  if (widestFine >= RenderState.Limit) return true;  // a row refuses
  // In picture columns: this picture's widest strip, and the width to fit to.
  const int widest = (widestFine + factor - 1) / factor;
  // Limit - 1 is the widest strip that is not refused, rounded up to picture columns: with Limit
  // 800 and factor 4, (799 + 3) / 4 = 200.
  const int fitTo = quality.fitToLimit ? (RenderState.Limit - 1 + factor - 1) / factor : widest;
  if (!quality.fitPattern) {
    if (patternWidth < widest && !quality.quietFit) warning = Warning(patternWidth, widest);
    return true;
  }
  if (patternWidth >= fitTo) return true;
  Dib fitted(DibWidenColumns(pattern, static_cast<std::int16_t>(fitTo)));
  // The core counts in fine columns, so the fitted pattern is repeated to match before it replaces
  // the one in use.
  if (fitted && factor > 1) fitted.reset(DibRepeatColumns(fitted.get(), factor, fitTo));
  if (!fitted) {
    error = "not enough memory for the fitted pattern";
    return false;
  }
  if (RenderRefusal r = RenderReplacePattern(fitted.get()); r != RenderRefusal::None) {
    error = RenderRefusalMessage(r);
    return false;
  }
  // Frees the pattern held until now, so it must come after the core has been switched to the new
  // one.
  hold.pattern = std::move(fitted);
  return true;
}

// The picture is replaced only once the average exists; on failure it still holds the fine
// columns.
bool FinishOversampled(const PictureQuality& quality, Dib& picture, std::string& error) {
  if (quality.oversample <= 1) return true;
  Dib averaged(DibAverageColumns(picture.get(), quality.oversample, quality.threads));
  if (!averaged) {
    error = "not enough memory for the averaged picture";
    return false;
  }
  picture = std::move(averaged);
  return true;
}
