// The frames of an animated GIF made from 8-bit pictures that share one colour table.
// Each frame is encoded on its own (giflib does the compression), so frames can be
// encoded on several threads and appended to the file in order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "image/dib.h"

// The GIF colour table of a set of pictures: the pictures' own colour table, grown with
// black to the power of two (2 to 256 entries) that GIF needs. No colour is changed.
struct GifPalette {
  std::vector<std::array<BYTE, 3>> colours;  // red, green, blue; the padded table
  int table = 0;                             // entries of the pictures' own table
  int used = 0;  // entries pixels may take: the table's, and more for a picture (or a
                 // pattern the pictures are made of) that uses values past its table
};

// The palette of an 8-bit picture, covering every pixel value it holds. False with a
// reason for any other depth.
bool MakeGifPalette(const BYTE* picture, GifPalette& palette, std::string& error);

// A rectangle of the picture, rows counted from the top.
struct GifRect {
  int left = 0;
  int top = 0;
  int width = 0;  // 0: empty
  int height = 0;
};

// The smallest rectangle holding every pixel at which the two pictures (8 bits, the same
// size) differ; empty when they are the same.
GifRect GifChangedRect(const BYTE* previous, const BYTE* picture);

struct GifFrame {
  std::vector<std::uint8_t> bytes;  // graphic control extension and image, ready to append
  GifRect rect;                     // the part of the picture the frame stores
  int transparent = -1;             // the index that leaves a pixel as it was, or -1
};

// The longest delay a frame can carry, in hundredths of a second.
constexpr int kGifMaxDelay = 65535;

// Encodes `picture` as the frame shown after `previous` (null for the first frame, which
// is stored whole) for `delay` hundredths of a second and left in place under the next.
// After the first only the changed rectangle is stored, and in it the unchanged pixels
// become transparent when an index is free for that and the frame is then smaller. A
// picture the same as the one before stores one unchanged pixel, to keep its delay. False
// with a reason for a picture of another size, depth or colour table than the palette's
// and the previous picture's, or with a pixel outside the colour table.
bool EncodeGifFrame(const GifPalette& palette, const BYTE* previous, const BYTE* picture, int delay,
                    GifFrame& frame, std::string& error);
