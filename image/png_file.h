// Writing a packed DIB as a PNG file: an 8-bit one indexed, a 24-bit one as RGB.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "image/dib.h"

// Writes the image to an open file, compressed on up to `threads` threads (the file is the
// same for any number): of 8 bits per pixel with its colour table as the palette, of 24
// bits (blue, green, red) as RGB. Returns false with a reason in `error`.
// A name ending in ".png", in any case, asks for a PNG file.
bool NamesPngFile(const std::string& path);

bool WritePngFile(std::FILE* file, const BYTE* dib, std::string& error, unsigned threads = 1);

// The PNG file's bytes in memory, as WritePngFile writes them. False with a reason in
// `error`.
bool EncodePng(const BYTE* dib, std::vector<BYTE>& bytes, std::string& error);

// Writes the image as a PNG file whole or not at all, as DibWriteFile writes a BMP file:
// 0 on success, -1 with the system's error number in `system_error` (ENOMEM when the
// picture cannot be encoded).
std::int16_t DibWritePngFile(const char* path, const BYTE* dib, int* system_error = nullptr);
