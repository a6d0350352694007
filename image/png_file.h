// Writing a packed DIB as a PNG file: an 8-bit one indexed, a 24-bit one as RGB.
#pragma once

#include <cstdio>
#include <string>

#include "image/dib.h"

// Writes the image to an open file: of 8 bits per pixel with its colour table as the
// palette, compressed on up to `threads` threads (the file is the same for any number), of
// 24 bits (blue, green, red) as RGB. Returns false with a reason in `error`.
bool WritePngFile(std::FILE* file, const BYTE* dib, std::string& error, unsigned threads = 1);
