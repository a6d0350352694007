// Pictures computed at a finer horizontal resolution and averaged down: depth in steps of
// a fraction of a pixel of separation instead of whole pixels.
//
//   fine = DibCreate(widenedPattern, factor x Cols, Rows)     the pattern widened factor times
//   RenderSetupOversampled(widenedPattern, surface, fine, factor)
//   ... every row as after RenderSetup (RenderRowStrip, RenderRowRest, RenderRowsOnThreads) ...
//   picture = DibAverageColumns(fine, factor)                 Cols by Rows, 24 bits
//
// The fine picture has factor columns for every picture column, each PixelSize / factor
// wide; the rows, the depth model (heights, cell sizes, the surface's measures) and the
// refusals are those of the picture itself.
#pragma once

#include "image/dib.h"
#include "render/picture_rows.h"

// RenderSetup for the fine picture of a picture of SceneSettings' Cols by Rows: `fine` is a
// fresh 8-bit image of factor x Cols by Rows (PictureMismatch otherwise). The state is
// then RenderSetup's with columns PixelSize / factor wide: Cols, the strip limit Cols / 4
// and PixelSize (hence the bisection's stop, which finer columns need) are the fine
// columns'; CellHeight is divided by factor too, so that rows, whose y the core forms from
// PixelSize, still meet the surface where they do without oversampling (exactly so for a
// factor of 2, 4 or 8, whose division is exact; within a float's rounding at a cell's edge
// otherwise). With factor 1 the state is RenderSetup's.
RenderRefusal RenderSetupOversampled(const BYTE* pattern, const BYTE* surface, BYTE* fine,
                                     int factor);
RenderRefusal RenderSetupOversampledDeep(const BYTE* pattern, const DeepSurface& surface,
                                         BYTE* fine, int factor);

// The true-colour picture of an 8-bit fine picture: every `factor` neighbouring columns,
// from column 0, averaged into one pixel in linear light (through the fine picture's
// colour table, sRGB decoded, averaged, encoded and rounded to 8 bits a channel), so a
// pixel whose columns hold one colour keeps it exactly. A 24-bit packed DIB of
// width / factor by the same height; null when the width is not a multiple of factor
// (factor 1 to 8), the image is not 8-bit or the block cannot be had. The rows are shared
// among up to `threads` threads; the picture is the same for any number.
PackedDib DibAverageColumns(const BYTE* fine, int factor, unsigned threads = 1);

// A 24-bit packed DIB (40-byte header, no colour table), every pixel black; null for a
// size not above 0 or when the block cannot be had.
PackedDib DibCreateTrueColour(std::int16_t width, std::int16_t height);
