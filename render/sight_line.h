// The sight-line solver: which surface point an eye sees through a picture pixel, and at
// which column the other eye sees that point. Both read RenderState.
#pragma once

#include <cstdint>

// The point (X, Y) where the line from the eye at (eyeX, 0, 2 x PictureDistance) through
// picture pixel (col, row) meets the surface, found by bisection between the heights of
// the surface's highest and lowest points. row is counted from the bottom.
void IntersectSightLine(float eyeX, std::int16_t row, std::int16_t col, float& X, float& Y);

// The picture column, nearest and ties to the right, at which the eye at eyeX sees the
// surface point above (X, Y). May lie outside the picture.
std::int16_t ProjectToColumn(float eyeX, float X, float Y);
