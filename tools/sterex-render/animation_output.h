// A run whose pictures are the frames of one animated GIF: frames read, made, encoded on
// several threads and appended in order, the file written whole or not at all.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "image/dib.h"
#include "image/dib_handle.h"
#include "run_console.h"

struct AnimationRun {
  std::vector<std::string> names;  // each frame's surface file, for messages ("" for none)
  std::string outputPath;          // "-": standard output, written as it goes
  int delay = 10;                  // hundredths of a second per frame
  int plays = 0;                   // 0: for ever
  unsigned encoders = 1;
  // The colours of every picture: the pattern, or one of the random-dot patterns.
  const BYTE* colours = nullptr;
  // The frame's surface, kept by the caller until `make` takes it; false with the reason.
  std::function<bool(std::size_t frame, std::string& error)> read;
  // The frame's picture from its surface (which the caller may then drop).
  std::function<bool(std::size_t frame, Dib& picture, std::string& error)> make;
};

// Checks that every surface file declares the size of the first, before anything is
// read or written. False with a message naming each file that differs (or cannot be
// read), one a line.
bool CheckFrameSizes(const std::vector<std::string>& names, std::string& error);

// Makes the animation; failures go to the console with the frame's name. The exit
// status: 0 when the file was written, 1 when not (no file is then left behind).
int WriteAnimation(const AnimationRun& run, RunConsole& console);

// The delay in hundredths of a second for --fps (default 10) or --delay.
int FrameDelay(int fps, int delayMs);
