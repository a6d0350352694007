// An animated GIF file written frame by frame, whole or not at all: the frames go to a
// temporary file beside the target, which takes the target's place only once the last
// frame and the trailer are on disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "image/gif/gif_frame.h"
#include "image/output_file.h"

// How often a viewer plays the animation: 0 for ever, else that many times in all.
constexpr int kGifPlayForever = 0;
constexpr int kGifMostPlays = 65536;

class GifAnimationFile {
 public:
  GifAnimationFile() = default;
  ~GifAnimationFile();  // an unfinished file is abandoned
  GifAnimationFile(const GifAnimationFile&) = delete;
  GifAnimationFile& operator=(const GifAnimationFile&) = delete;

  // Starts the file for `path`: the screen of `width` by `height` pixels, the palette as
  // its global colour table, and the number of plays (0 to kGifMostPlays; more than one
  // play is told viewers by the NETSCAPE2.0 loop extension). Where the file system allows,
  // the temporary file has no name, so nothing is left behind if the process dies. False
  // with "path: reason" in `error`.
  bool Begin(const std::string& path, int width, int height, const GifPalette& palette, int plays,
             std::string& error);

  // The same on a descriptor that is already open (standard output), written as it goes
  // and left open; `name` stands for it in messages.
  bool BeginStream(int fd, const std::string& name, int width, int height,
                   const GifPalette& palette, int plays, std::string& error);

  // Appends an encoded frame (EncodeGifFrame, same palette).
  bool Append(const GifFrame& frame, std::string& error);

  // Writes the trailer, flushes the file to disk and puts it in place of the target: the
  // file that a symbolic link names, or an existing file of the name, which keeps its
  // permissions. A device, pipe or socket is written directly, as it cannot be replaced.
  // After a failure the target is as it was. Begin refuses what ResolveOutput refuses.
  bool Finish(std::string& error);

  // Removes the unfinished file; the target is as it was.
  void Abandon();

  // The bytes written so far (all of them after Finish).
  std::uint64_t Size() const { return size_; }

 private:
  bool Write(const void* data, std::size_t length, std::string& error);
  bool WriteHead(int width, int height, const GifPalette& palette, int plays, std::string& error);

  std::string target_;                        // where the file goes
  std::optional<OutputTemporary> temporary_;  // the file until it is in place
  int fd_ = -1;
  bool owned_ = false;   // fd_ is closed here (a stream written in place)
  bool direct_ = false;  // written straight to a device, pipe or socket
  unsigned mode_ = 0;    // the permissions the finished file gets
  std::uint64_t size_ = 0;
};
