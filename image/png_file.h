// Writing an 8-bit packed DIB as an indexed-colour PNG file.
#pragma once

#include <cstdio>
#include <string>

#include "image/dib.h"

// Writes the image (8 bits per pixel) to an open file, its colour table as the palette.
// Returns false with a reason in `error`.
bool WritePngFile(std::FILE* file, const BYTE* dib, std::string& error);
