// The image data of an 8-bit or 24-bit PNG file compressed on several threads: the rows
// from the top (each after its filter byte: 0, none, for 8 bits; 1, sub, for 24 bits,
// whose pixels are then red, green, blue) are cut into segments of a fixed number of
// rows, each segment is deflated on its own with the 32 KiB before it as its dictionary
// and ends on a byte boundary (a sync flush), so that the segments joined in order are one
// zlib stream. The segments do not depend on the number of threads, so neither does the
// file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image/dib.h"

struct DeflatedRows {
  // The zlib stream in pieces, one per segment in order: the first begins with the zlib
  // header, the last ends with the Adler-32 trailer.
  std::vector<std::vector<std::uint8_t>> pieces;
  int highest = 0;  // the largest pixel value of an 8-bit image
};

// Compresses the rows of an 8-bit or 24-bit DIB on up to `threads` threads. False with a reason in
// `error` when zlib cannot work (out of memory).
bool DeflateRowsInSegments(const BYTE* dib, unsigned threads, DeflatedRows& deflated,
                           std::string& error);

// The rows of one segment for rows of `rowBytes` pixels: about 256 KiB, at least one row.
int SegmentRows(std::size_t rowBytes);
