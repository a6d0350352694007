// The five built-in surface functions z = f(x, y), numbered 201 to 205 as the Generate
// dialog numbers its choices. Each gives the grey level (0 to 255) that the surface holds
// at the centred pixel coordinates (x, y) of a width-by-height surface. The generator
// with its progress dialog and the batch tool both fill surfaces through these.
#pragma once

#include <cstdint>

#include "image/dib.h"

constexpr int kFirstSurfaceFunction = 201;
constexpr int kLastSurfaceFunction = 205;

// The size of every generated surface.
constexpr std::int16_t kGeneratedSurfaceWidth = 640;
constexpr std::int16_t kGeneratedSurfaceHeight = 480;

bool IsSurfaceFunction(int id);

// The grey level of function `id` at (x, y); x runs from -width/2 to width/2 - 1 and y
// from -height/2 to height/2 - 1. 0 for an id that names no function.
int SurfaceFunctionValue(int id, int width, int height, std::int16_t x, std::int16_t y);

// Writes one row (centred y) of an 8-bit surface with function `id`, through DibPutPixel,
// at the surface's own width and height. An id that names no function writes nothing.
void GenerateSurfaceRow(PackedDib surface, int id, std::int16_t y);
