// Small images and settings for the renderer's tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "app/settings/scene_settings.h"
#include "image/dib.h"
#include "render/picture_rows.h"
#include "surface/surface_functions.h"

struct DibDeleter {
  void operator()(BYTE* dib) const {
    if (dib != nullptr) DibFree(dib);
  }
};
using Dib = std::unique_ptr<BYTE, DibDeleter>;

// An 8-bit grey image whose pixel (column, row counted from the bottom) is level(c, r).
inline Dib MakeImage(int width, int height, const std::function<int(int, int)>& level) {
  Dib dib(DibCreate(nullptr, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)));
  BYTE* bits = DibBits(dib.get());
  const DWORD rowBytes = DibRowBytes(dib.get());
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) bits[r * rowBytes + c] = static_cast<BYTE>(level(c, r));
  }
  return dib;
}

// The generated surface of function id, as Generate Surface makes it.
inline Dib FunctionSurface(int id) {
  Dib surface(DibCreate(nullptr, kGeneratedSurfaceWidth, kGeneratedSurfaceHeight));
  for (int y = -240; y < 240; ++y)
    GenerateSurfaceRow(surface.get(), id, static_cast<std::int16_t>(y));
  return surface;
}

inline unsigned AllCores() {
  return std::max(1u, std::thread::hardware_concurrency());
}

inline Dib Uniform(int width, int height, int level) {
  return MakeImage(width, height, [level](int, int) { return level; });
}

// A pattern whose every pixel is distinct from its neighbours and never 0, so a test can
// tell pattern pixels from unwritten ones.
inline Dib DistinctPattern(int width = 128, int height = 128) {
  return MakeImage(width, height, [](int c, int r) { return 1 + (c * 7 + r * 13) % 255; });
}

// The settings' defaults.
inline void UseDefaultSettings(std::int16_t average = 0) {
  SceneSettings = SceneSettingsRecord{800, 600, 0.0f, 1.0f, 0.5f, 300.0f, 90.0f, average};
}

inline BYTE PicturePixel(const BYTE* picture, int col, int row) {
  return DibBits(picture)[static_cast<std::size_t>(row) * DibRowBytes(picture) + col];
}

// A fresh picture of Cols by Rows for the pattern, as "&Go!" makes it.
inline Dib FreshPicture(const BYTE* pattern) {
  return Dib(DibCreate(pattern, SceneSettings.Cols, SceneSettings.Rows));
}

// Every row from the top, as the window program runs them (without its polling). Returns
// the first refusal and the row it happened at.
struct SequentialResult {
  RenderRefusal refusal = RenderRefusal::None;
  int row = -1;
};
inline SequentialResult RenderAllRows() {
  for (int row = SceneSettings.Rows - 1; row >= 0; --row) {
    std::int16_t c0 = 0;
    const RenderRefusal r = RenderRowStrip(static_cast<std::int16_t>(row), c0);
    if (r != RenderRefusal::None) return {r, row};
    RenderRowRest(static_cast<std::int16_t>(row), c0);
  }
  return {};
}

// FNV-1a over the picture's pixel rows.
inline std::uint64_t PictureChecksum(const BYTE* picture) {
  std::uint64_t hash = 14695981039346656037ull;
  const BYTE* bits = DibBits(picture);
  const std::size_t size = static_cast<std::size_t>(DibRowBytes(picture)) * DibHeight(picture);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bits[i]) * 1099511628211ull;
  return hash;
}
