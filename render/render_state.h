// The renderer's working values. One record for the whole program, written by RenderSetup
// before the first row and only read afterwards, so rows may be computed on several
// threads at once.
//
// Scene coordinates are millimetres: x to the right, y downward, z toward the viewer. The
// base plane is z = 0, the picture plane z = PictureDistance, and both eyes lie at
// z = 2 * PictureDistance, y = 0, x = -EyeDistance/2 (left) and +EyeDistance/2 (right).
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace render_detail {
class RowVectorTables;
}

struct RenderStateRecord {
  // The depth model.
  std::int32_t SampleWidth;    // surface width as the sampling recorded it
  std::int32_t SampleHeight;   // surface height with its lowest bit cleared
  std::int32_t SurfaceWidth;   // DibWidth of the surface
  std::int32_t SurfaceHeight;  // DibHeight of the surface
  std::int16_t PatternWidth;
  std::int16_t PatternHeight;
  float SurfaceMin;   // lowest grey level x PixelSize (mm)
  float SurfaceMax;   // highest grey level x PixelSize (mm)
  float SurfaceMean;  // mean grey level x PixelSize (mm)
  float DepthScale;   // height of one grey level: PixelSize x Multiplication (mm)
  float DepthOffset;  // height added to every sample (mm)
  float CellWidth;    // width in the scene of one surface pixel (mm)
  float CellHeight;   // height in the scene of one surface pixel (mm)

  // The images of this picture.
  const w16::BYTE* Pattern;
  const w16::BYTE* Surface;
  w16::BYTE* Picture;

  // The settings the picture is computed with, taken from SceneSettings at set-up.
  std::int16_t Cols;
  std::int16_t Rows;
  float PixelSize;
  float PictureDistance;

  // Values every row uses, derived once at set-up.
  float EyeX;          // EyeDistance/2: the right eye's x, the left eye's is -EyeX
  std::int16_t Limit;  // Cols/4: a first strip this wide or wider is refused
  float EyeHeight;     // D = 2 x PictureDistance, the eyes' z
  float NearT;         // sight-line parameter at the height of the highest point
  float FarT;          // ... and at the height of the lowest point
  const w16::BYTE* SurfaceBits;
  std::uint32_t SurfaceRowBytes;
  // A surface of 16-bit levels instead of the 8-bit Surface (null when it is 8-bit): rows
  // bottom first, SurfaceRowLevels levels apart. Level v stands where an 8-bit level of
  // v / 257 would, so 257 x L gives exactly the heights of L.
  const std::uint16_t* SurfaceLevels;
  std::uint32_t SurfaceRowLevels;
  const double* DeepLevelValues;  // v / 257 for every 16-bit v
  // For the row loop: 1 / CellWidth and 1 / CellHeight (set in each row's copy), and for
  // every level the smallest sight-line parameter at which the line is at or below that
  // level's height.
  double CellWidthInverse;
  double CellHeightInverse;
  const float* LevelThresholds;
  bool RowFastPath;  // the settings allow the row loop's faster forms (render_core.h)
  // The vector row loop's tables (row_vector.h), or null where it does not run.
  const render_detail::RowVectorTables* RowVector;
  const w16::BYTE* PatternBits;
  std::uint32_t PatternRowBytes;
  w16::BYTE* PictureBits;
  std::uint32_t PictureRowBytes;
};

extern RenderStateRecord RenderState;
