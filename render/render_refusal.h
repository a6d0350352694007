// Why a picture cannot be computed. The first two are the program's own error messages;
// the others stop settings or images that would make a divisor or a modulus zero, or
// leave nothing to sample, before the first row.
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
  SettingNotFinite,  // EyeDistance, Multiplication or (when used) Bias is NaN or infinite
  NoPattern,
  PatternNotEightBit,
  PatternEmpty,
  NoSurface,
  SurfaceNotEightBit,
  SurfaceTooSmall,  // fewer than one column or two rows
  PictureMismatch,  // no picture, or not 8 bits of Cols by Rows
  CellSizeZero,     // the surface would cover no width or height in the scene
};

// The message for a refusal, one line. The first two are exactly the program's message
// box texts; the others name the value (read from SceneSettings) and the reason.
std::string RenderRefusalMessage(RenderRefusal refusal);
