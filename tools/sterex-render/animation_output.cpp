/*
 * Turns a list of frames into one GIF by handing RunFrames a set of callbacks and keeping, in one
 * FrameState per frame, what passes between them. A frame's picture goes from make to encode,
 * which also takes the picture before it, and the encoded frame goes on to append, which opens the
 * output at frame 0. After the run the file is either finished or abandoned. WriteAnimation does
 * not call CheckFrameSizes, so that check is left to the caller.
 */
#include "animation_output.h"

#include <unistd.h>

#include <cmath>
#include <mutex>

#include "frame_run.h"
#include "image/gif/gif_file.h"
#include "image/gif/gif_frame.h"
#include "image/readers/image_size.h"
#include "options.h"
#include "picture_output.h"

namespace {

// What a frame holds between its stages.
struct FrameState {
  Dib picture;
  GifFrame frame;
  std::string error;
  bool aboutOutput = false;  // the error is the GIF file's, not the frame's
};

// A reason with the frame's name in front, unless it names it already.
std::string Named(const std::string& name, const std::string& reason) {
  // Only a match at the very start counts, so 'a.png: too wide' for a.png is left as it is.
  if (name.empty() || reason.rfind(name + ":", 0) == 0) return reason;
  return name + ": " + reason;
}

}  // namespace

// A positive delayMs wins over fps. The result is rounded to the nearest hundredth: 30 fps gives
// 3, 45 ms gives 5, and 4 ms gives 0.
int FrameDelay(int fps, int delayMs) {
  if (delayMs > 0) return static_cast<int>(std::lround(delayMs / 10.0));
  return static_cast<int>(std::lround(100.0 / (fps > 0 ? fps : 10)));
}

bool CheckFrameSizes(const std::vector<std::string>& names, std::string& error) {
  constexpr int kMostListed = 10;
  ImageSize first;
  std::vector<std::string> refused;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    ImageSize size;
    std::string reason;
    if (!ReadImageSize(names[i], size, reason)) {
      refused.push_back(names[i] + ": " + reason);
    } else if (i == 0) {
      first = size;
    } else if (!(size == first)) {
      ++differing;
      refused.push_back(names[i] + ": " + std::to_string(size.width) + " by " +
                        std::to_string(size.height) + " pixels, not " +
                        std::to_string(first.width) + " by " + std::to_string(first.height) +
                        " as " + names[0]);
    }
  }
  if (refused.empty()) return true;
  error.clear();
  for (std::size_t i = 0; i < refused.size() && i < kMostListed; ++i) {
    error += (i == 0 ? "" : "\n") + refused[i];
  }
  if (refused.size() > kMostListed) {
    error += "\n... and " + std::to_string(refused.size() - kMostListed) + " more";
  }
  if (differing > 0) error += "\nevery frame of an animation must have the size of the first";
  return false;
}

int WriteAnimation(const AnimationRun& run, RunConsole& console) {
  const std::size_t count = run.names.size();
  GifPalette palette;
  std::string error;
  if (!MakeGifPalette(run.colours, palette, error)) {
    console.Report(run.outputPath + ": " + error);
    return 1;
  }
  // Sized once and not resized while the run lasts, as stages on different threads hold references
  // to its elements.
  std::vector<FrameState> states(count);
  GifAnimationFile file;
  int width = 0;
  int height = 0;

  FrameStages stages;
  stages.count = count;
  stages.read = [&](std::size_t i) { return run.read(i, states[i].error); };
  stages.make = [&](std::size_t i) {
    if (!run.make(i, states[i].picture, states[i].error)) return false;
    // Set before frame 0 can be encoded, hence before append reads them to begin the file.
    if (i == 0) {
      width = DibWidth(states[0].picture.get());
      height = DibHeight(states[0].picture.get());
    }
    return true;
  };
  stages.encode = [&](std::size_t i) {
    const BYTE* previous = i == 0 ? nullptr : states[i - 1].picture.get();
    return EncodeGifFrame(palette, previous, states[i].picture.get(), run.delay, states[i].frame,
                          states[i].error);
  };
  stages.append = [&](std::size_t i) {
    // Opening waits for the first encoded frame, so when frame 0 fails in read, make or encode, no
    // output has been begun.
    if (i == 0) {
      const bool begun =
          run.outputPath == kStandardOutputName
              ? file.BeginStream(STDOUT_FILENO, "standard output", width, height, palette,
                                 run.plays, states[0].error)
              : file.Begin(run.outputPath, width, height, palette, run.plays, states[0].error);
      if (!begun) return states[0].aboutOutput = true, false;
    }
    const bool ok = file.Append(states[i].frame, states[i].error);
    // Frees the encoded data at once; otherwise states would hold the whole animation until the
    // end.
    states[i].frame = GifFrame{};
    states[i].aboutOutput = !ok;
    return ok;
  };
  stages.release = [&](std::size_t i) { states[i].picture.reset(); };

  // RunFrames has joined its threads by the time it returns, so states can be read here without a
  // lock.
  if (const std::optional<std::size_t> failed = RunFrames(stages, run.encoders)) {
    file.Abandon();
    // Each line of the reason (a second one may say what to change) names the frame, or
    // the output when writing it failed.
    const std::string& reason = states[*failed].error;
    const std::string& name = states[*failed].aboutOutput ? std::string() : run.names[*failed];
    // The test for 0 lets an empty reason still report one line; a newline at the end adds no
    // empty one.
    for (std::size_t start = 0; start < reason.size() || start == 0;) {
      std::size_t end = reason.find('\n', start);
      if (end == std::string::npos) end = reason.size();
      console.Report(Named(name, reason.substr(start, end - start)));
      start = end + 1;
    }
    return 1;
  }
  // The file is complete once in place: a signal from here on no longer ends the run.
  BlockEndingSignals(nullptr);
  if (!file.Finish(error)) {
    console.Report(error);
    return 1;
  }
  return 0;
}
