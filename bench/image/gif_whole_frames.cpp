// gif-whole-frames: how large an animated GIF would be with every frame stored whole, for
// comparing with the file as written (changed rectangles, transparency). Plays the file's
// frames with giflib, writes each played frame whole with the same encoder to OUT.gif
// (which plays the same), and prints both sizes.
//
//   gif-whole-frames FILE.gif OUT.gif
#include <gif_lib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "image/dib.h"
#include "image/gif/gif_file.h"
#include "image/gif/gif_frame.h"

namespace {

// Lets a unique_ptr release a packed DIB through DibFree, also on the early returns of main.
struct DibDeleter {
  void operator()(BYTE* dib) const { DibFree(dib); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gif-whole-frames FILE.gif OUT.gif\n");
    return 2;
  }
  int code = 0;
  GifFileType* gif = DGifOpenFileName(argv[1], &code);
  // The one palette used throughout is the file's global colour table, so a file without one is
  // refused.
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK || gif->SColorMap == nullptr) {
    std::fprintf(stderr, "gif-whole-frames: %s: cannot be read\n", argv[1]);
    return 1;
  }
  // An 8-bit picture with the file's colour table, to play the frames onto.
  const int colours = gif->SColorMap->ColorCount;
  // A 40-byte header, then four bytes per colour: 256 colours make 1064 bytes.
  std::vector<BYTE> head(40 + 4 * static_cast<std::size_t>(colours), 0);
  head[0] = 40;
  // A width and height of 1 only fill the header; the real size goes to DibCreate as arguments.
  head[4] = head[8] = 1;
  head[12] = 1;
  head[14] = 8;
  // The colour count is stored low byte first: 256 becomes 0 and 1.
  head[32] = static_cast<BYTE>(colours & 0xFF);
  head[33] = static_cast<BYTE>(colours >> 8);
  for (int i = 0; i < colours; ++i) {
    const GifColorType c = gif->SColorMap->Colors[i];
    // DIB colour entries run blue, green, red, with the fourth byte left zero.
    head[40 + 4 * i] = c.Blue;
    head[41 + 4 * i] = c.Green;
    head[42 + 4 * i] = c.Red;
  }
  std::unique_ptr<BYTE, DibDeleter> screen(DibCreate(head.data(),
                                                     static_cast<std::int16_t>(gif->SWidth),
                                                     static_cast<std::int16_t>(gif->SHeight)));
  GifPalette palette;
  std::string error;
  if (!screen || !MakeGifPalette(screen.get(), palette, error)) {
    std::fprintf(stderr, "gif-whole-frames: %s\n", error.c_str());
    return 1;
  }
  GifAnimationFile out;
  if (!out.Begin(argv[2], gif->SWidth, gif->SHeight, palette, kGifPlayForever, error)) {
    std::fprintf(stderr, "gif-whole-frames: %s\n", error.c_str());
    return 1;
  }
  int frames = 0;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    GraphicsControlBlock control{};
    // This value is -1, which no pixel byte equals, so a frame without a transparent index is
    // drawn in full.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
      // DIB rows are stored bottom first. With a height of 100 and Top 10, the frame's row 0 goes
      // to stored row 89.
      BYTE* row = DibBits(screen.get()) +
                  std::size_t{DibRowBytes(screen.get())} * (gif->SHeight - 1 - (d.Top + y));
      for (int x = 0; x < d.Width; ++x) {
        const BYTE value = image.RasterBits[y * d.Width + x];
        // A transparent pixel keeps what earlier frames left there, so the screen must carry over
        // from one frame to the next.
        if (value != control.TransparentColor) row[d.Left + x] = value;
      }
    }
    GifFrame frame;
    // Encodes the whole accumulated screen, not just the rectangle the file stored, and passes on
    // the frame's own delay to keep the timing.
    if (!EncodeGifFrame(palette, nullptr, screen.get(), control.DelayTime, frame, error)) {
      std::fprintf(stderr, "gif-whole-frames: frame %d: %s\n", i, error.c_str());
      return 1;
    }
    if (!out.Append(frame, error)) {
      std::fprintf(stderr, "gif-whole-frames: %s\n", error.c_str());
      return 1;
    }
    ++frames;
  }
  // Size is read further down, after Finish has succeeded, so the comparison is with a completed
  // file.
  if (!out.Finish(error)) {
    std::fprintf(stderr, "gif-whole-frames: %s\n", error.c_str());
    return 1;
  }
  // The input's length is the file position after seeking to its end.
  std::FILE* in = std::fopen(argv[1], "rb");
  std::fseek(in, 0, SEEK_END);
  const long size = std::ftell(in);
  std::fclose(in);
  // The ratio is whole-frame size over input size: 150000 bytes against 50000 prints 3.00.
  std::printf(
      "%d frames of %d by %d: %ld bytes as written, %llu bytes with every frame whole "
      "(%.2f times as large)\n",
      frames, gif->SWidth, gif->SHeight, size, static_cast<unsigned long long>(out.Size()),
      static_cast<double>(out.Size()) / static_cast<double>(size));
  DGifCloseFile(gif, &code);
  return 0;
}
