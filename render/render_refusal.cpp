/*
 * Maps each refusal code to its text in a single switch. Fixed reasons come back as literals,
 * while those that depend on a setting go through a printf-style helper that sizes its own buffer.
 * The values are read from SceneSettings at the time of the call, not from the copies in
 * RenderState, so the message must be built before the settings change, or it will quote numbers
 * that were not the ones refused.
 */
#include "render/render_refusal.h"

#include <cmath>
#include <cstdio>

#include "app/settings/scene_settings.h"

namespace {

// The message with the values put in, as long as it comes out.
std::string Format(const char* format, double value, double other = 0) {
  // This first call writes nothing and only measures. A format with a single conversion ignores
  // the surplus `other`, so one helper serves both kinds of message.
  const int length = std::snprintf(nullptr, 0, format, value, other);
  // A failed or empty conversion gives the raw format, placeholders included, rather than no text.
  if (length <= 0) return format;
  // One extra character leaves room for the terminating zero that snprintf writes; the resize
  // below drops it again. "Cols must be at least 1 pixel (it is 0)" measures 39, is written into
  // 40 and ends as 39.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, value, other);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// The first scene value that is NaN or infinite, by its settings key.
std::string NonFiniteSetting() {
  const SceneSettingsRecord& s = SceneSettings;
  if (!std::isfinite(s.EyeDistance))
    return Format("EyeDistance is not a finite number (%g)", s.EyeDistance);
  if (!std::isfinite(s.Multiplication))
    return Format("Multiplication is not a finite number (%g)", s.Multiplication);
  // Bias is reported by elimination, without a test of its own, so this relies on being called
  // only when one of the three values is not finite.
  return Format("Bias is not a finite number (%g)", s.Bias);
}

}  // namespace

std::string RenderRefusalMessage(RenderRefusal refusal) {
  const SceneSettingsRecord& s = SceneSettings;
  switch (refusal) {
    case RenderRefusal::None:
      return "";
    case RenderRefusal::SurfaceOverlapsPicturePlane:
      return "Input surface overlaps the picture plane!";
    case RenderRefusal::WrongSeparation:
      return "Wrong Eye-Surface distance or inappropriate bitmap format.";
    case RenderRefusal::ColsNotPositive:
      // The parameter is a double, so the count is converted and %.0f prints it without decimals.
      return Format("Cols must be at least 1 pixel (it is %.0f)", s.Cols);
    case RenderRefusal::RowsNotPositive:
      return Format("Rows must be at least 1 pixel (it is %.0f)", s.Rows);
    case RenderRefusal::PixelSizeNotPositive:
      return Format("PixelSize must be a finite number of mm above 0 (it is %g)", s.PixelSize);
    case RenderRefusal::PictureDistanceNotPositive:
      return Format("PictureDistance must be a finite number of mm above 0 (it is %g)",
                    s.PictureDistance);
    case RenderRefusal::SettingNotFinite:
      return NonFiniteSetting();
    case RenderRefusal::EyeDistanceTooSmall:
      // The arguments follow the order of the placeholders: PixelSize comes first here, but second
      // in the NoPatternStrip message.
      return Format(
          "EyeDistance must be at least one pixel, PixelSize %g mm, for the eyes to see any "
          "depth (it is %g mm)",
          s.PixelSize, s.EyeDistance);
    case RenderRefusal::NoPattern:
      return "there is no pattern";
    case RenderRefusal::PatternNotEightBit:
      return "the pattern does not have 8 bits per pixel (256 colours)";
    case RenderRefusal::PatternEmpty:
      return "the pattern has no pixels";
    case RenderRefusal::NoSurface:
      return "there is no surface";
    case RenderRefusal::SurfaceNotEightBit:
      return "the surface does not have 8 bits per pixel";
    case RenderRefusal::SurfaceTooSmall:
      return "the surface must be at least 1 pixel wide and 2 pixels high";
    case RenderRefusal::PictureMismatch:
      return "the picture is missing or is not an 8-bit image of Cols by Rows pixels";
    case RenderRefusal::CellSizeZero:
      return Format(
          "PixelSize %g mm and PictureDistance %g mm put the surface out of the range "
          "the scene can be computed in",
          s.PixelSize, s.PictureDistance);
    case RenderRefusal::NoPatternStrip:
      // RenderPicture turns this refusal into None before showing anything, so its message box
      // never carries this text.
      return Format(
          "No row of the picture has a pattern strip of two pixels or more, so it would show "
          "no depth: the surface lies too near the picture plane or in front of it, or "
          "EyeDistance %g mm is too small for PixelSize %g mm",
          s.EyeDistance, s.PixelSize);
    case RenderRefusal::NoMemory:
      return "not enough memory to compute the picture";
  }
  // Reached only by a value that matches no case; with no default label, compilers can warn when a
  // new enumerator lacks its message.
  return "unknown refusal";
}
