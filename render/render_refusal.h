// Why a picture cannot be computed. The first two are the program's own error messages;
// the others stop, before the first row, settings or images that would make a divisor or
// a modulus zero, leave nothing to sample, or give a picture of one colour.
#pragma once

#include <string>

enum class RenderRefusal {
  None,
  SurfaceOverlapsPicturePlane,  // the surface's highest point is in front of the plane
  WrongSeparation,              // a row's first strip is a quarter of the picture or wider
  ColsNotPositive,
  RowsNotPositive,
  PixelSizeNotPositive,
  PictureDistanceNotPositive,
  SettingNotFinite,     // EyeDistance, Multiplication or (when used) Bias is NaN or infinite
  EyeDistanceTooSmall,  // the eyes are less than one pixel apart, or swapped
  NoPattern,
  PatternNotEightBit,
  PatternEmpty,
  NoSurface,
  SurfaceNotEightBit,
  SurfaceTooSmall,  // fewer than one column or two rows
  PictureMismatch,  // no picture, or not 8 bits of Cols by Rows
  CellSizeZero,     // the surface would cover no width or height in the scene
  NoPatternStrip,   // no row has a strip of two or more columns to repeat
  NoMemory,         // the set-up's tables (sized by the surface and the picture) do not fit
};

// The message for a refusal, one line. The first two are exactly the program's message
// box texts; the others name the value (read from SceneSettings) and the reason.
std::string RenderRefusalMessage(RenderRefusal refusal);
