/*
 * Has giflib read the whole file into memory, then plays the frames in order onto one canvas of
 * palette indices that starts out filled with the background index. Each frame draws over what the
 * one before left and stores a copy of the result. The disposal mode is recorded but does not
 * change the canvas.
 */
#include "gif_decoded.h"

#include <gif_lib.h>

#include <cstring>

namespace giftest {

bool DecodeGifFile(const std::string& path, DecodedGif& gif, std::string& error) {
  gif = DecodedGif{};
  int code = 0;
  GifFileType* file = DGifOpenFileName(path.c_str(), &code);
  if (file == nullptr) return error = GifErrorString(code), false;
  if (DGifSlurp(file) != GIF_OK) {
    // The reason has to be read before the close, which frees `file`.
    error = GifErrorString(file->Error);
    DGifCloseFile(file, &code);
    return false;
  }
  gif.width = file->SWidth;
  gif.height = file->SHeight;
  if (file->SColorMap != nullptr) {
    for (int i = 0; i < file->SColorMap->ColorCount; ++i) {
      const GifColorType c = file->SColorMap->Colors[i];
      gif.colours.push_back({c.Red, c.Green, c.Blue});
    }
  }
  std::vector<std::uint8_t> screen(static_cast<std::size_t>(gif.width) * gif.height,
                                   static_cast<std::uint8_t>(file->SBackGroundColor));
  for (int i = 0; i < file->ImageCount; ++i) {
    const SavedImage& image = file->SavedImages[i];
    for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
        const ExtensionBlock& data = image.ExtensionBlocks[e + 1];
        // The block after the name holds a 1 and then the count, low byte first: bytes 1, 9, 0
        // give 9 loops.
        if (data.ByteCount == 3 && data.Bytes[0] == 1)
          gif.loops = data.Bytes[1] | data.Bytes[2] << 8;
      }
    }
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(file, i, &control);
    PlayedFrame frame;
    const GifImageDesc& desc = image.ImageDesc;
    frame.left = desc.Left;
    frame.top = desc.Top;
    frame.width = desc.Width;
    frame.height = desc.Height;
    frame.delay = control.DelayTime;
    frame.transparent = control.TransparentColor;
    frame.disposal = control.DisposalMode;
    for (int y = 0; y < desc.Height; ++y) {
      for (int x = 0; x < desc.Width; ++x) {
        const std::uint8_t value = image.RasterBits[y * desc.Width + x];
        const int sx = desc.Left + x;
        const int sy = desc.Top + y;
        // Without a transparent index the control holds -1, which no byte equals, so nothing is
        // skipped as transparent. The bounds keep a frame that overhangs the screen from writing
        // past its row or the buffer.
        if (value == control.TransparentColor || sx >= gif.width || sy >= gif.height) continue;
        screen[static_cast<std::size_t>(sy) * gif.width + sx] = value;
      }
    }
    frame.pixels = screen;
    gif.frames.push_back(std::move(frame));
  }
  DGifCloseFile(file, &code);
  return true;
}

}  // namespace giftest
