// How much of a picture a viewer could see at a wrong depth. For every pixel at least a
// quarter of the picture from its left edge (so that every candidate lies inside the row),
// a 7 by 7 patch around it is compared with the patches at every separation from half to
// one and a half times its true one, the one the render core copied it from (multiples of
// the true one match in any picture, and eyes that fuse at d do not take 2d); the pixel
// counts as wrong when a patch more than a pixel away from the true separation matches at
// least as well as the one at it. Repeats of the pattern inside the strip make such
// matches; depth edges and chance make a few with any pattern.
//
//   wrong_depth PICTURE.png FUNCTION [COLS ROWS]
//
// PICTURE is sterex-render's picture of the built-in FUNCTION at the default scene
// (Average on), COLS by ROWS (default 800 by 600), 8-bit or 24-bit PNG.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "app/settings/scene_settings.h"
#include "image/dib.h"
#include "image/readers/image_file.h"
#include "render/pattern_strip.h"
#include "render/picture_rows.h"
#include "render/render_core.h"
#include "render/render_state.h"
#include "surface/surface_functions.h"

namespace {

constexpr int kHalf = 3;  // the patch is 2 kHalf + 1 pixels on a side
constexpr int kLowest = 10;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: wrong_depth PICTURE.png FUNCTION [COLS ROWS]\n");
    return 2;
  }
  const int function = std::atoi(argv[2]);
  SceneSettings = SceneSettingsRecord{800, 600, 0.0f, 1.0f, 0.5f, 300.0f, 90.0f, 1};
  if (argc == 5) {
    SceneSettings.Cols = static_cast<std::int16_t>(std::atoi(argv[3]));
    SceneSettings.Rows = static_cast<std::int16_t>(std::atoi(argv[4]));
  }
  const int cols = SceneSettings.Cols, rows = SceneSettings.Rows;

  DecodedImage image;
  std::string error;
  if (!ReadPngOrJpegFile(argv[1], ReadPurpose::Colour, ReadLimits{}, image, error)) {
    std::fprintf(stderr, "wrong_depth: %s\n", error.c_str());
    return 1;
  }
  if (static_cast<int>(image.width) != cols || static_cast<int>(image.height) != rows) {
    std::fprintf(stderr, "wrong_depth: the picture is not %d by %d\n", cols, rows);
    return 1;
  }
  // Colours by pixel, rows from the top.
  std::vector<RgbColour> colour(static_cast<std::size_t>(cols) * rows);
  for (std::size_t i = 0; i < colour.size(); ++i) {
    if (image.layout == ImageLayout::Indexed) {
      colour[i] = image.palette[image.samples[i]];
    } else {
      colour[i] = {static_cast<std::uint8_t>(image.samples[3 * i]),
                   static_cast<std::uint8_t>(image.samples[3 * i + 1]),
                   static_cast<std::uint8_t>(image.samples[3 * i + 2])};
    }
  }

  // The true separation of every pixel right of its row's strip.
  PackedDib surface = DibCreate(nullptr, kGeneratedSurfaceWidth, kGeneratedSurfaceHeight);
  for (int y = -240; y < 240; ++y)
    GenerateSurfaceRow(surface, function, static_cast<std::int16_t>(y));
  PackedDib pattern = DibCreate(nullptr, 1, 1);
  PackedDib picture = DibCreate(pattern, SceneSettings.Cols, SceneSettings.Rows);
  if (RenderSetup(pattern, surface, picture) != RenderRefusal::None) {
    std::fprintf(stderr, "wrong_depth: the scene is refused\n");
    return 1;
  }
  const RenderStateRecord& s = RenderState;
  const int widest = RenderWidestStrip();
  const int highest = s.Limit - 1;
  std::vector<int> truth(colour.size(), -1);
  for (int top = 0; top < rows; ++top) {
    const auto row = static_cast<std::int16_t>(rows - 1 - top);
    const int c0 = RenderFirstSeparation(row);
    for (int x = std::max(c0, 0); x < cols; ++x) {
      float X, Y;
      render_detail::IntersectSightLineAt(s, s.EyeX, row, static_cast<std::int16_t>(x), X, Y);
      const int source = render_detail::ProjectToColumnAt(s, -s.EyeX, X, Y);
      truth[static_cast<std::size_t>(top) * cols + x] = x - source;
    }
  }

  // Patch differences at every separation, as box sums.
  constexpr int kNone = std::numeric_limits<int>::max();
  std::vector<int> atTruth(colour.size(), kNone), bestWrong(colour.size(), kNone);
  std::vector<int> diff(colour.size()), across(colour.size());
  const int first = std::max(widest, highest) + kHalf;  // every separation has its patch
  for (int d = kLowest; d <= highest; ++d) {
    for (int y = 0; y < rows; ++y) {
      for (int x = d; x < cols; ++x) {
        const RgbColour a = colour[static_cast<std::size_t>(y) * cols + x];
        const RgbColour b = colour[static_cast<std::size_t>(y) * cols + x - d];
        diff[static_cast<std::size_t>(y) * cols + x] =
            std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
      }
      for (int x = first; x + kHalf < cols; ++x) {
        int sum = 0;
        for (int k = -kHalf; k <= kHalf; ++k)
          sum += diff[static_cast<std::size_t>(y) * cols + x + k];
        across[static_cast<std::size_t>(y) * cols + x] = sum;
      }
    }
    for (int y = kHalf; y + kHalf < rows; ++y) {
      for (int x = first; x + kHalf < cols; ++x) {
        int sum = 0;
        for (int k = -kHalf; k <= kHalf; ++k)
          sum += across[static_cast<std::size_t>(y + k) * cols + x];
        const std::size_t i = static_cast<std::size_t>(y) * cols + x;
        if (truth[i] == d) atTruth[i] = sum;
        // Not its multiples: a picture that repeats at d repeats at 2d too, and eyes that
        // fuse at d do not take 2d.
        if (std::abs(truth[i] - d) > 1 && 2 * d > truth[i] && 2 * d < 3 * truth[i])
          bestWrong[i] = std::min(bestWrong[i], sum);
      }
    }
  }
  long counted = 0, wrong = 0;
  for (int y = kHalf; y + kHalf < rows; ++y) {
    for (int x = first; x + kHalf < cols; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * cols + x;
      if (atTruth[i] == kNone) continue;  // a true separation outside the search
      ++counted;
      wrong += bestWrong[i] <= atTruth[i];
    }
  }
  std::printf("%s: %ld of %ld pixels (%.3f %%) could be seen at a wrong depth; widest strip %d\n",
              argv[1], wrong, counted, 100.0 * wrong / counted, widest);
  DibFree(picture);
  DibFree(pattern);
  DibFree(surface);
  return 0;
}
