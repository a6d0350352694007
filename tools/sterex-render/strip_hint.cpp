#include "strip_hint.h"

#include <algorithm>
#include <cstdio>

#include "app/settings/scene_settings.h"
#include "render/inputs/pattern_input.h"
#include "render/pattern_strip.h"
#include "render/picture_rows.h"

namespace {

// The widest strip of a picture `cols` wide, or -1 when the scene cannot be set up.
int WidestStripAt(int cols, const BYTE* pattern, const SurfaceInput& surface) {
  SceneSettingsRecord& s = SceneSettings;
  s.Cols = static_cast<std::int16_t>(cols);
  Dib picture(DibCreate(pattern, s.Cols, s.Rows));
  if (!picture || SetUpForSurface(pattern, surface, picture.get()) != RenderRefusal::None)
    return -1;
  return RenderWidestStrip();
}

std::string Settings() {
  const SceneSettingsRecord& s = SceneSettings;
  char text[256];
  std::snprintf(text, sizeof text,
                "--eye-distance %g, --picture-distance %g, --pixel-size %g, --multiplication %g",
                s.EyeDistance, s.PictureDistance, s.PixelSize, s.Multiplication);
  std::string settings = text;
  if (s.Average != 0) return settings + " and --average on";
  std::snprintf(text, sizeof text, " and --average off with --bias %g", s.Bias);
  return settings + text;
}

}  // namespace

std::string StripWidthHint(const SurfaceInput& surface) {
  SceneSettingsRecord& s = SceneSettings;
  const SceneSettingsRecord saved = s;
  // Strips do not depend on the pattern's pixels.
  const Dib pattern = MakeRandomDotPattern(1, 1, 2, 1);
  const auto strip = [&](int cols) { return WidestStripAt(cols, pattern.get(), surface); };
  const auto fits = [&](int cols) {
    const int widest = strip(cols);
    return widest >= 0 && widest < cols / 4;
  };
  const int widest = strip(s.Cols);
  // A wider picture stretches the surface with it, which moves the strips a little, and
  // not always the same way: widen until the picture's own strips fit, then look just
  // below for a narrower width that fits too.
  int cols = -1;
  for (int candidate = 4 * (widest + 1), tries = 0; widest >= 0 && candidate <= 32767 && tries < 64;
       ++tries) {
    const int at = strip(candidate);
    if (at < 0) break;
    if (at < candidate / 4) {
      cols = candidate;
      break;
    }
    candidate = std::max(candidate + 1, 4 * (at + 1));
  }
  if (cols > 0) {
    const int lowest = std::max(4, 4 * (strip(cols) - 3));
    for (int narrower = cols - 1; narrower >= lowest; --narrower) {
      if (fits(narrower)) cols = narrower;
    }
  }
  s = saved;
  const std::string made = "with " + Settings() + " the widest strip of the pattern is " +
                           std::to_string(widest) +
                           " pixels, and a strip must stay under a quarter of the picture's "
                           "width: ";
  if (cols < 0) return made + "no picture of up to 32767 columns allows it";
  return made + "the narrowest picture that allows it has --cols " + std::to_string(cols);
}
