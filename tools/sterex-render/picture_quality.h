// What --fit-pattern and --oversample do to a picture: between the picture's set-up and
// its rows, the pattern fitted to the widest strip (or a warning that it repeats inside
// the strip) and the set-up made again at the finer columns; after the rows, the fine
// picture averaged to the picture's size.
#pragma once

#include <string>

#include "image/dib_handle.h"
#include "render/inputs/surface_input.h"

struct PictureQuality {
  bool fitPattern = false;  // widen a pattern narrower than the widest strip
  bool quietFit = false;    // ... without a warning when not fitting (a made pattern)
  // Fit to the widest strip any picture of these settings can have (Cols / 4 - 1 picture
  // columns, the refusal's limit) rather than this picture's: frames of an animation keep
  // one pattern, and none repeats it.
  bool fitToLimit = false;
  int oversample = 1;    // fine columns for every picture column
  unsigned threads = 1;  // for averaging the fine columns
};

// What the render core points at after FitAndOversample, held for the picture's rows.
struct QualityHold {
  Dib pattern;  // the fitted or widened pattern, when there is one
};

// After a successful set-up of `picture` for `surface` (SetUpForSurface): fits the pattern
// or sets `warning` to a one-line description of its repeat, and for oversampling replaces
// `picture` with the fine picture, set up. False with `error` when the fine picture cannot
// be had. A picture that a row will refuse is left as it is (its rows report it).
bool FitAndOversample(const PictureQuality& quality, const SurfaceInput& surface, Dib& picture,
                      QualityHold& hold, std::string& warning, std::string& error);

// After the rows: the fine picture averaged into the true-colour picture of the requested
// size (nothing without oversampling). False with `error` when memory runs out.
bool FinishOversampled(const PictureQuality& quality, Dib& picture, std::string& error);
