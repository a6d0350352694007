// Picture generation, row by row from the top. One implementation for both drivers: the
// window program (message boxes, abort polling between the strip and the rest of each
// row, a repaint after each row) and the batch tool (rows on several threads).
//
//   if ((r = RenderSetup(pattern, surface, picture)) != RenderRefusal::None) refuse(r);
//   for (row = Rows - 1; row >= 0; --row) {
//     if ((r = RenderRowStrip(row, c0)) != RenderRefusal::None) refuse(r);
//     ... poll for abort ...
//     RenderRowRest(row, c0);
//   }
//
// After RenderSetup, RenderState is only read, and a row reads and writes only its own
// picture row (every source column lies in the same row), so different rows may be
// computed at the same time.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "render/render_refusal.h"

// The number of threads RenderSetup may use for its work over the whole surface (1, the
// default, for the window program, which computes on its one thread). The result is the
// same for any number.
void RenderSetSetUpThreads(unsigned threads);

// The settings checks alone (Cols, Rows, PixelSize, PictureDistance, finite values), so
// that a caller can refuse before it makes a picture of Cols by Rows.
RenderRefusal RenderCheckSettings();

// The pattern checks alone: present, 8 bits, a width and height above 0 as 16-bit values.
RenderRefusal RenderCheckPattern(const w16::BYTE* pattern);

// Checks SceneSettings and the images, fills RenderState (the depth model and the values
// every row uses) and refuses a surface that reaches in front of the picture plane. The
// picture must be a fresh 8-bit image of Cols by Rows, every pixel 0.
RenderRefusal RenderSetup(const w16::BYTE* pattern, const w16::BYTE* surface, w16::BYTE* picture);

// A surface of 16-bit levels, for depth maps that keep their precision: `width` by
// `height` levels, rows bottom first, `rowLevels` apart. Level v stands at the height an
// 8-bit level of v / 257 has, so levels 257 x L give exactly the picture of the 8-bit
// surface of levels L.
struct DeepSurface {
  std::int32_t width = 0;
  std::int32_t height = 0;
  const std::uint16_t* levels = nullptr;
  std::uint32_t rowLevels = 0;
};

// RenderSetup for a 16-bit surface, which must outlive the rows computed from it.
RenderRefusal RenderSetupDeep(const w16::BYTE* pattern, const DeepSurface& surface,
                              w16::BYTE* picture);

// Computes the row's first separation c0 and copies the pattern strip (columns 0 to
// c0 - 1). Refuses with WrongSeparation, writing nothing, when c0 reaches Cols/4.
RenderRefusal RenderRowStrip(std::int16_t row, std::int16_t& c0);

// The row's first separation c0 (as RenderRowStrip computes it) without writing anything.
std::int16_t RenderFirstSeparation(std::int16_t row);

// Computes columns c0 to Cols - 1 of the row, left to right.
void RenderRowRest(std::int16_t row, std::int16_t c0);

// Picture pixels 0 to last of the row from the pattern, tiled from the picture's bottom
// left corner. Nothing when last is below 0; never past the row's end.
void CopyPatternStrip(std::int16_t row, std::int16_t last);
