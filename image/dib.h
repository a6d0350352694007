// The packed DIB: an image held as one block (header, colour table, pixel rows bottom row
// first), known by the address of its first byte; null means no image.
#pragma once

#include <cstdint>

#include "platform/types.h"

using w16::BYTE;
using w16::DWORD;
using w16::WORD;

using PackedDib = BYTE*;

DWORD DibHeaderSize(const BYTE* dib);
WORD DibWidth(const BYTE* dib);
WORD DibHeight(const BYTE* dib);
BYTE DibBitCount(const BYTE* dib);
// Number of colour-table entries and the table's length in bytes.
DWORD DibNumColors(const BYTE* dib);
DWORD DibPaletteSize(const BYTE* dib);
BYTE* DibBits(BYTE* dib);
const BYTE* DibBits(const BYTE* dib);
// Row y counted from the top of the picture (the rows are stored bottom first).
BYTE* DibRowFromTop(BYTE* dib, int y);
const BYTE* DibRowFromTop(const BYTE* dib, int y);
DWORD DibRowBytes(const BYTE* dib);

// A grey 8-bit image (template null) or a copy of the template's head at the new size;
// null when the block cannot be had.
PackedDib DibCreate(const BYTE* templ, std::int16_t width, std::int16_t height);
void DibFree(PackedDib dib);

// Centre addressing of 8-bit images; coordinates are not checked.
void DibPutPixel(PackedDib dib, std::int16_t x, std::int16_t y, int value);
BYTE DibGetPixel(const BYTE* dib, std::int16_t x, std::int16_t y);
