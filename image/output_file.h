// Where an output file lands and how it gets there whole: the name is followed through
// symbolic links to the file it leads to, which is replaced by a complete temporary file
// in one step, while a device, FIFO or socket is written in place.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

// The directory part of `path`: "." for a bare name, "/" for a name in the root.
std::string OutputDirectoryOf(const std::string& path);

// The reason of the last failed call (errno) as text.
std::string OutputErrorReason();

// A regular file (or none yet), replaced whole, or something that cannot be replaced by
// another file and is written in place, as a stream.
enum class OutputKind { File, Stream, Socket };

struct OutputTarget {
  std::string path;  // the file to replace or create, or the thing written in place
  OutputKind kind = OutputKind::File;
  bool exists = false;  // and `info` is what stat found there
  struct stat info {};
};

// Follows `path` through symbolic links to the file it leads to, a dangling link to the
// file it names; a link is never replaced itself. What exists and is not a regular file
// (reached through links or not: /dev/stdout onto a pipe) is written in place at `path`.
// False with "path: reason" for a directory, a block device, a loop of links, or a link
// whose file is no longer in any directory (a descriptor's link in /proc to a removed
// file), which has no name to replace.
bool ResolveOutput(const std::string& path, OutputTarget& target, std::string& error);

// Opens what is written in place: a device or a FIFO (which waits for its reader), or a
// local socket, connected to. -1 with errno set on failure.
int OpenOutputStream(const OutputTarget& target);

// Writes all of `data`, retrying after an interruption. False with errno set.
bool WriteAllBytes(int fd, const void* data, std::size_t size);

// Told of the steps that give the temporary file a name, rename it or remove it, so that a
// caller can keep a signal from cutting one in two and can remove a named file left by an
// interrupted run. Every member may be null.
struct OutputFileHooks {
  void (*enter)() = nullptr;             // such a step starts
  void (*leave)(bool placed) = nullptr;  // it ended; `placed` when the file is now in place
  // The temporary file's name, or null once it has none that is the caller's to remove.
  void (*named)(const char* name) = nullptr;
};

// The temporary file: unnamed where the file system allows it (nothing is left if the
// process dies), else a hidden file beside the output, its name kept within the
// directory's limit on name length.
class OutputTemporary {
 public:
  explicit OutputTemporary(const OutputFileHooks* hooks = nullptr) : hooks_(hooks) {}
  ~OutputTemporary();  // closes it and removes a named one that was not placed
  OutputTemporary(const OutputTemporary&) = delete;
  OutputTemporary& operator=(const OutputTemporary&) = delete;

  // Creates it in the directory of `path`. `allowUnnamed` false makes a named one, as on a
  // file system without unnamed files.
  bool Create(const std::string& path, std::string& error, bool allowUnnamed = true);

  int fd() const { return fd_; }
  bool Named() const { return !name_.empty(); }
  // A name that opens the file, for writers that take one.
  std::string OpenName() const;
  // Gives up the descriptor (a FILE now owns it).
  void Release() { fd_ = -1; }

  // Puts the complete file in place of `path`: linked there when nothing is, else renamed
  // over what is.
  bool Place(const std::string& path, std::string& error);

 private:
  class Step;
  bool LinkUnnamed(const std::string& path, std::string& error);

  const OutputFileHooks* hooks_;
  int fd_ = -1;
  std::string name_;  // empty while the file has no name
};
