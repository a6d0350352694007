// An animated GIF decoded with giflib and played into whole frames, for the tests that
// check what the writer and the batch tool made.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace giftest {

struct PlayedFrame {
  std::vector<std::uint8_t> pixels;              // the whole screen after this frame, top row first
  int delay = 0;                                 // hundredths of a second
  int left = 0, top = 0, width = 0, height = 0;  // the part the frame stores
  int transparent = -1;
  int disposal = 0;
};

struct DecodedGif {
  int width = 0;
  int height = 0;
  std::vector<std::array<std::uint8_t, 3>> colours;  // the global colour table
  int loops = -1;  // the NETSCAPE2.0 loop count, or -1 without the extension
  std::vector<PlayedFrame> frames;
};

// False with giflib's reason in `error` when the file does not decode.
bool DecodeGifFile(const std::string& path, DecodedGif& gif, std::string& error);

}  // namespace giftest
