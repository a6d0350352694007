// The frames of an animation in four stages: read each surface, make its picture (set up
// and render: the render core's one state allows one picture at a time), encode the frame
// (which compares the picture with the one before, so it needs both) and append it to the
// file. Frames are read on a thread of their own, made in order on the calling thread,
// encoded on several threads at once and appended in order. The caller keeps each
// frame's state; a stage that fails records its reason there and returns false, and the
// run then stops: nothing after that frame is started.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

struct FrameStages {
  std::size_t count = 0;  // frames 0 to count - 1
  std::function<bool(std::size_t frame)> read;
  std::function<bool(std::size_t frame)> make;
  // Called once the frame and the one before are made.
  std::function<bool(std::size_t frame)> encode;
  std::function<bool(std::size_t frame)> append;
  // The frame's picture is no longer needed: its frame and the next one are encoded (or
  // the run stopped). Called once per made frame, from any thread, with the run's lock held: it
  // must only let go of the picture.
  std::function<void(std::size_t frame)> release;
};

// Runs every frame with `encoders` encoding threads (at least one). Memory stays bounded
// whatever the count: at most `encoders` + 2 pictures exist at once, besides one surface
// read ahead. Gives back the first frame that failed, or nothing when every frame was
// appended. Where threads cannot be started, the frames are run in turn on the calling
// thread.
std::optional<std::size_t> RunFrames(const FrameStages& stages, unsigned encoders);
