// The pictures of a run, each in three stages: read its surface, make it (set up and
// render: the render core's one state allows one picture at a time) and write it. The
// caller keeps each job's state; a stage that fails records its reason there and returns
// false, and the job's later stages are skipped.
#pragma once

#include <cstddef>
#include <functional>

struct PictureStages {
  std::size_t count = 0;  // jobs 0 to count - 1
  std::function<bool(std::size_t job)> read;
  std::function<bool(std::size_t job)> make;
  std::function<bool(std::size_t job)> write;  // calls WritePictureFile
  // Once each job's fate is known, in job order: ok when its picture was written.
  std::function<void(std::size_t job, bool ok)> finish;
};

// Every stage of one job, then the next job, on the calling thread.
void RunPicturesInTurn(const PictureStages& stages);

// The stages of different jobs at the same time: jobs are read on a thread of their own,
// made on the calling thread one after another, and written and finished on a third
// thread, so that decoding the next surface and encoding the last picture do not hold up
// the rows of this one. Memory stays bounded: at most two jobs are read ahead of the one
// being made, and at most two made pictures wait while one is written. The ending signals
// go to the writing thread alone (see BlockEndingSignals); the calling thread returns with
// them blocked, as a run that has written its last picture has succeeded. Where a thread
// cannot be started the jobs are run in turn.
void RunPicturesOverlapped(const PictureStages& stages);
