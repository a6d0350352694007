// Depth sampling and surface statistics: grey levels of the surface turned into heights
// (mm) behind the picture plane. All of it reads RenderState; RenderSetup fills it.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Records the surface's sampling size (SampleWidth, SampleHeight) in RenderState.
void PrepareSurfaceSampling(const w16::BYTE* surface);

// The grey level at surface-pixel coordinates (x, y), counted from the centre pixel, x to
// the right, y downward; coordinates outside the surface are clamped. A surface less than
// two rows high or without columns has nothing to sample and reads 0.
int SampleSurface(const w16::BYTE* surface, std::int16_t x, std::int16_t y);

// SurfaceMin, SurfaceMax and SurfaceMean of RenderState's surface, in mm at PixelSize. The
// mean comes from a single-precision accumulator rounded after every addition, the bottom
// row first and each row from the left: beyond 2^24 it loses the low bits, which the mean
// of a large bright surface shows. Its rows are read on up to `threads` threads, with the
// same result.
void MeasureSurface(unsigned threads = 1);

// The surface's height (mm) at the scene point (x, y), not rounded to single precision.
double SurfaceDepth(float x, float y);
