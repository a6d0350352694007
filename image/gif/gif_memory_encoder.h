// A giflib encoder that writes into memory, for the writer's own files.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "image/gif/gif_frame.h"

namespace gif_detail {

// Giflib's output function: appends to the vector given as its user data. No exception
// may cross the C library, so a failed allocation is a failed write.
inline int AppendBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  try {
    out->insert(out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return length;
}

struct EncoderCloser {
  void operator()(GifFileType* gif) const {
    int ignored = 0;
    EGifCloseFile(gif, &ignored);
  }
};

using MemoryEncoder = std::unique_ptr<GifFileType, EncoderCloser>;

// An encoder appending to `out`, or null; `code` receives giflib's reason.
inline MemoryEncoder OpenMemoryEncoder(std::vector<std::uint8_t>& out, int& code) {
  return MemoryEncoder(EGifOpen(&out, AppendBytes, &code));
}

inline std::string GiflibReason(int code) {
  const char* text = GifErrorString(code);
  return text != nullptr ? text : "giflib error " + std::to_string(code);
}

// Starts a GIF89a file of `width` by `height` with the palette as its global colour
// table. False when memory runs out.
inline bool PutScreen(GifFileType* gif, int width, int height, const GifPalette& palette) {
  std::vector<GifColorType> colours(palette.colours.size());
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {palette.colours[i][0], palette.colours[i][1], palette.colours[i][2]};
  }
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  if (map == nullptr) return false;
  EGifSetGifVersion(gif, true);
  const bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
  GifFreeMapObject(map);
  return ok;
}

// Giflib encodes whole files: a file's head or one image is what the encoder wrote
// between two points, without the trailer that closing it adds. Closes the encoder and
// keeps out[from, to).
inline void KeepWritten(MemoryEncoder& gif, std::vector<std::uint8_t>& out, std::size_t from,
                        std::size_t to) {
  gif.reset();
  out.resize(to);
  out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(from));
}

}  // namespace gif_detail
