// The surface and pattern files the window program takes: an 8-bit BMP read as it is, and
// the other files through the batch tool's readers and conversion, so that both programs
// make the same picture from the same file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/dib.h"

// A surface as the main window holds it: an 8-bit image, and for a 16-bit map also its
// levels (rows bottom first), of which the image holds the nearest 8-bit levels.
struct SurfaceImage {
  PackedDib dib = nullptr;
  std::vector<std::uint16_t> levels;
};

// Why a file was refused: the program's message, and the reader's one-line reason (empty
// when the program refuses what the reader took).
struct ImageRefusal {
  std::string message;
  std::string reason;
  // The message box text: the message, and the reason on a line of its own.
  std::string Text() const { return reason.empty() ? message : message + "\n" + reason; }
};

// Reads a surface: BMP of 1, 4, 8 or 24 bits, PNG or JPEG. Colours become grey by
// luminance. False with the refusal.
bool ReadSurfaceImage(const char* path, SurfaceImage& surface, ImageRefusal& refusal);

// Reads a pattern: an 8-bit BMP, a 24-bit BMP, PNG or JPEG, true colour reduced to 256
// colours (dithered). A BMP of another depth is refused for its depth. Null with the
// refusal, `cannotOpen` being the program's message for a file that cannot be read.
PackedDib ReadPatternImage(const char* path, const char* cannotOpen, ImageRefusal& refusal);

inline constexpr char kPatternNotEightBit[] = "Opened DIB pattern file has not 256 colors format !";
