// Reading an image file of any of the formats the batch tool takes, told apart by their
// first bytes rather than by their names.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "image/dib.h"
#include "image/readers/decoded_image.h"

enum class ImageFormat { Unknown, Bmp, Png, Jpeg };

// Opens an image file to read, as fopen(path, "rb") would, but refuses what is not a
// regular file (null, errno EINVAL) before anything can wait on it: a FIFO without a
// writer would block the open for ever.
std::FILE* OpenImageFileToRead(const std::string& path);

// The format the file's first bytes announce; Unknown also for a file that cannot be
// read (the BMP reader then names the reason).
ImageFormat SniffImageFormat(const std::string& path);

// The whole file, refusing one larger than `maxBytes`. False with a reason in `error`.
bool ReadFileBytes(const std::string& path, std::uint64_t maxBytes,
                   std::vector<std::uint8_t>& bytes, std::string& error);

// A PNG or JPEG file decoded for the purpose. False with a one-line reason in `error`.
// With a `target` (for ReadPurpose::Grey), the levels go there and image.samples stays
// empty.
bool ReadPngOrJpegFile(const std::string& path, ReadPurpose purpose, const ReadLimits& limits,
                       DecodedImage& image, std::string& error,
                       const GreyRowTarget* target = nullptr);

// A packed DIB of 1, 4, 8 or 24 bits (as DibReadFile gives it) decoded for the purpose:
// colours become grey by luminance, a colour table becomes a palette. False with a
// one-line reason in `error` for an image past the limits, which a BMP file can pass as
// easily as any other. The 8-bit grey case is not made here: the levels of an 8-bit
// surface are its pixel values, whatever its colour table says.
bool DecodeDib(const BYTE* dib, ReadPurpose purpose, const ReadLimits& limits, DecodedImage& image,
               std::string& error);
