// BMP files: a 14-byte file header followed by the packed DIB's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/dib.h"

// Why a file was refused. Every refusal has its own reason so callers (and tests) can
// tell which check fired.
enum class DibReadError {
  None,
  CannotOpen,
  NotRegularFile,   // a pipe, FIFO or socket: no length to check the header against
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
  BadPixelOffset,   // bfOffBits leaves a gap after the colour table and lies past the block
};

// A short English phrase for the reason, for messages ("file is truncated").
const char* DibReadErrorText(DibReadError error);

// The phrase with the system's reason for a file that cannot be opened: `cause` is errno
// just after DibReadFile failed (0 for none).
std::string DibReadErrorMessage(DibReadError error, int cause);

// A new image, or null on any failure; `error` (may be null) receives the reason. Rows
// that bfOffBits places after a gap following the colour table are read from there; the
// image holds them right after its table, as every image in memory does.
PackedDib DibReadFile(const char* path, DibReadError* error = nullptr);

// The 14-byte file header that comes before the image's bytes in its BMP file.
void DibFileHeader(const BYTE* dib, BYTE header[14]);

// Writes the image whole or not at all: the file is written beside the target and then
// replaces it, so a failure leaves an existing file as it was and no incomplete file
// behind. 0 on success; -1 on failure, with the system's error number (errno) in
// `system_error` when given (and in errno). An existing file of the name in another case
// is the one replaced. What cannot be replaced is written in place: a device, a pipe, or
// an unnamed file reached through a link that leads to no name (/proc/self/fd/N).
std::int16_t DibWriteFile(const char* path, const BYTE* dib, int* system_error = nullptr);

// Writes `size` bytes (an encoded picture) as the file, in the same way and with the same
// results as DibWriteFile.
std::int16_t WriteWholeFile(const char* path, const BYTE* bytes, std::size_t size,
                            int* system_error = nullptr);
