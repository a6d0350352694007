// BMP files: a 14-byte file header followed by the packed DIB's bytes.
#pragma once

#include <cstdint>

#include "image/dib.h"

// Why a file was refused. Every refusal has its own reason so callers (and tests) can
// tell which check fired.
enum class DibReadError {
  None,
  CannotOpen,
  TooShort,         // fewer than 14 bytes
  NotBitmap,        // does not begin with "BM"
  BadFileSize,      // bfSize of 14 or less, or larger than the file
  NoMemory,         // the block cannot be allocated
  ShortRead,        // the file ended before bfSize bytes
  BadHeaderSize,    // header size 0 to 11 or 13 to 15, or past the block
  BadDimensions,    // width or height not positive, or past 16 bits
  BadBitCount,      // not 1, 4, 8 or 24
  Compressed,       // compressed pixels
  TruncatedPixels,  // the block does not hold every row its header declares
  BadColorTable,    // the colour table reaches past the block
};

// A short English phrase for the reason, for messages ("file is truncated").
const char* DibReadErrorText(DibReadError error);

// A new image, or null on any failure; `error` (may be null) receives the reason.
PackedDib DibReadFile(const char* path, DibReadError* error = nullptr);

// 0 on success; -1 when the file cannot be created or a write comes short (the incomplete
// file is then removed, and errno still tells why the write failed); otherwise the nonzero
// result of closing the file.
std::int16_t DibWriteFile(const char* path, const BYTE* dib);
