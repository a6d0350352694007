// Writing the finished picture so that the output file is either complete or absent.
#pragma once

#include <csignal>
#include <string>

#include "image/dib.h"

// Fails early, before any rendering, when the output's directory does not exist or is not
// writable, or the output names a directory or a block device. A symbolic link is followed
// to the file it names.
bool CheckOutputPath(const std::string& path, std::string& error);

// The same for standard output: fails when it is a terminal.
bool CheckStandardOutput(std::string& error);

// Writes the picture, BMP or (for a name ending in .png) PNG, to an unnamed temporary file
// in the output's directory, or to a hidden named one where the file system has no
// unnamed files, and puts it in place of `path` only once it is complete. On failure, or
// when SIGINT, SIGTERM or SIGHUP ends the tool meanwhile, no temporary file is left and
// `path` is as it was; a SIGKILL can leave only the named kind. Signals that were ignored
// stay ignored, and every disposition is restored before returning. Once the picture is
// in place its part of the run has succeeded: those three signals then stay blocked, so
// that one arriving now cannot turn a finished run into an interrupted one, until
// ReleaseEndingSignals. A symbolic link is followed and the file it names replaced; a
// character device, FIFO or socket is written in place, streamed, with no temporary file.
// A PNG picture is compressed on up to `threads` threads.
bool WritePictureFile(const std::string& path, const BYTE* picture, std::string& error,
                      unsigned threads = 1);

// Writes the picture to standard output as it is written to a FIFO: streamed, PNG when
// `png`, else BMP. Leaves the ending signals blocked on success, as WritePictureFile does.
bool WritePictureToStandardOutput(const BYTE* picture, bool png, std::string& error,
                                  unsigned threads = 1);

// Unblocks what a successful WritePictureFile left blocked; a signal that came meanwhile
// is delivered now. Call it before starting more work (the next picture), not before
// exiting.
void ReleaseEndingSignals();

// The signal masks above are the calling thread's, so in a process of several threads the
// guarantees hold only when the thread that writes is the one thread that takes those
// signals. BlockEndingSignals blocks them on the calling thread (giving back its mask in
// `previous` when not null); call it before starting the other threads, which inherit the
// mask. Then UnblockEndingSignals on the writing thread, and call WritePictureFile and
// ReleaseEndingSignals only there.
void BlockEndingSignals(sigset_t* previous);
void UnblockEndingSignals();

// Test hook: called at each stage of a write, so that a test can send a signal there.
enum class PictureOutputStage {
  kCreated,  // the temporary file exists, empty
  kStarted,  // a BMP picture's file header is in the temporary file, its bits not yet
  kWritten,  // the picture is in the temporary file, not yet in place
  kPlaced,   // the picture is in place; WritePictureFile has not yet returned
};
using PictureOutputHook = void (*)(PictureOutputStage stage);
// Null removes the hook. allowUnnamed false makes the write use a named temporary file, as
// on a file system without unnamed ones.
void SetPictureOutputHook(PictureOutputHook hook, bool allowUnnamed = true);
