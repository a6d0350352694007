#include "picture_output.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

#include "image/dib_handle.h"
#include "image/dib_info_header.h"
#include "image/dibfile.h"
#include "image/output_file.h"
#include "image/png_file.h"

namespace {

std::string Reason() {
  return OutputErrorReason();
}

PictureOutputHook g_hook = nullptr;
bool g_allowUnnamed = true;

void RunHook(PictureOutputStage stage) {
  if (g_hook != nullptr) g_hook(stage);
}

// The named temporary file, removed by the signal handler if the tool is interrupted
// while it exists. unlink and _exit are safe to call from a handler.
char g_temporary[4096];
volatile std::sig_atomic_t g_haveTemporary = 0;

extern "C" void RemoveTemporaryAndExit(int signal) {
  if (g_haveTemporary) unlink(g_temporary);
  _exit(128 + signal);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kEndingSignals) sigaddset(&set, s);
  return set;
}

// The signal mask from before a successful write left the ending signals blocked.
sigset_t g_maskBeforePlacing;
bool g_leftBlocked = false;

// Blocks the ending signals for a step that must not be cut in two (creating or renaming
// the named file and recording its name), and unblocks them afterwards unless kept. The
// mask is the calling thread's: see BlockEndingSignals for runs of several threads.
class BlockedSignals {
 public:
  BlockedSignals() {
    const sigset_t set = EndingSignals();
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
  }
  ~BlockedSignals() {
    if (!kept_) pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  BlockedSignals(const BlockedSignals&) = delete;
  BlockedSignals& operator=(const BlockedSignals&) = delete;
  void Keep() {
    kept_ = true;
    if (!g_leftBlocked) g_maskBeforePlacing = previous_;
    g_leftBlocked = true;
  }

 private:
  sigset_t previous_;
  bool kept_ = false;
};

// The handlers for the whole write, installed before any file exists. A signal that was
// ignored (nohup) stays ignored; every disposition is put back as it was.
class SignalHandlers {
 public:
  SignalHandlers() {
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndExit;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      sigaction(kEndingSignals[i], nullptr, &previous_[i]);
      if (previous_[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &action, nullptr);
    }
    // Past a file-size limit (ulimit -f) a write then fails like one on a full disk, and
    // is reported, instead of the signal ending the tool with the temporary file left.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &previousFileSize_);
  }
  ~SignalHandlers() {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
      sigaction(kEndingSignals[i], &previous_[i], nullptr);
    sigaction(SIGXFSZ, &previousFileSize_, nullptr);
  }
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;

 private:
  struct sigaction previous_[std::size(kEndingSignals)];
  struct sigaction previousFileSize_;
};

// The output library's steps on a named temporary file, kept from being cut in two by
// the ending signals, and its name, recorded for the handler.
std::optional<BlockedSignals> g_step;

void EnterStep() {
  g_step.emplace();
}

void LeaveStep(bool placed) {
  if (placed) g_step->Keep();
  g_step.reset();
}

// Called with the signals blocked.
void RecordTemporary(const char* name) {
  if (name == nullptr) {
    g_haveTemporary = 0;
    return;
  }
  std::snprintf(g_temporary, sizeof g_temporary, "%s", name);
  g_haveTemporary = 1;
}

const OutputFileHooks kSignalHooks{EnterStep, LeaveStep, RecordTemporary};

}  // namespace

void SetPictureOutputHook(PictureOutputHook hook, bool allowUnnamed) {
  g_hook = hook;
  g_allowUnnamed = allowUnnamed;
}

void ReleaseEndingSignals() {
  if (!g_leftBlocked) return;
  g_leftBlocked = false;
  pthread_sigmask(SIG_SETMASK, &g_maskBeforePlacing, nullptr);
}

void BlockEndingSignals(sigset_t* previous) {
  const sigset_t set = EndingSignals();
  pthread_sigmask(SIG_BLOCK, &set, previous);
}

void UnblockEndingSignals() {
  const sigset_t set = EndingSignals();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

namespace {

// The picture as the BMP writer puts it out: always under the 40-byte header, whatever
// header the pattern it was made from had. `copy` holds a converted image.
const BYTE* BmpPicture(const BYTE* picture, Dib& copy) {
  if (DibHeaderSize(picture) == 40) return picture;
  copy.reset(DibWithInfoHeader(picture));
  return copy.get();
}

// The BMP file: its header, then the bits in one call (a 12 MB picture in the 16-bit file
// calls' 32 KB transfers costs several milliseconds more). False with errno set.
bool WriteBmp(int fd, const BYTE* bmp) {
  BYTE header[14];
  DibFileHeader(bmp, header);
  if (!WriteAllBytes(fd, header, sizeof header)) return false;
  RunHook(PictureOutputStage::kStarted);
  const std::size_t block =
      static_cast<std::size_t>(DibBits(bmp) - bmp) + std::size_t{DibRowBytes(bmp)} * DibHeight(bmp);
  return WriteAllBytes(fd, bmp, block);
}

// Streams the picture to `fd` (a file written in place, or standard output), PNG when
// `png`, and closes it. There is nothing to put back on failure, so the ending signals keep
// their dispositions throughout.
bool StreamPicture(int fd, const std::string& path, bool png, const BYTE* picture,
                   std::string& error, unsigned threads) {
  bool written;
  std::string reason;
  if (png) {
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
      close(fd);
      error = path + ": cannot write (" + Reason() + ")";
      return false;
    }
    written = WritePngFile(file, picture, reason, threads);
    if (written && std::fflush(file) != 0) {
      written = false;
      reason = Reason();
    }
    if (std::fclose(file) != 0 && written) {
      written = false;
      reason = Reason();
    }
    if (!written) error = path + ": cannot write the PNG file (" + reason + ")";
  } else {
    Dib copy;
    const BYTE* bmp = BmpPicture(picture, copy);
    if (bmp == nullptr) {
      close(fd);
      error = path + ": not enough memory to write the BMP file";
      return false;
    }
    written = WriteBmp(fd, bmp);
    reason = Reason();
    if (close(fd) != 0 && written) {
      written = false;
      reason = Reason();
    }
    if (!written) error = path + ": cannot write the BMP file (" + reason + ")";
  }
  if (!written) return false;
  // As after a replaced file: the run's part is done, nothing may now end it as failed.
  BlockedSignals blocked;
  blocked.Keep();
  return true;
}

bool WritePictureStream(const std::string& path, const OutputTarget& target, const BYTE* picture,
                        std::string& error, unsigned threads) {
  const int fd = OpenOutputStream(target);
  if (fd < 0) {
    error = path + ": cannot open (" + Reason() + ")";
    return false;
  }
  return StreamPicture(fd, path, NamesPngFile(path), picture, error, threads);
}

// Forces the temporary file's bytes to the disk, so that a crash after the rename cannot
// leave a file of zeros under the picture's name.
bool SyncToDisk(int fd, const std::string& path, const char* format, std::string& error) {
  if (fsync(fd) == 0) return true;
  error = path + ": cannot write the " + format + " file (" + Reason() + ")";
  return false;
}

}  // namespace

bool CheckStandardOutput(std::string& error) {
  // A picture's bytes would only garble the terminal.
  if (isatty(STDOUT_FILENO) == 0) return true;
  error = "standard output is a terminal: redirect it to a file or a program, or give -o FILE";
  return false;
}

bool CheckOutputPath(const std::string& path, std::string& error) {
  OutputTarget target;
  if (!ResolveOutput(path, target, error)) return false;
  if (target.kind != OutputKind::File) return true;  // written in place
  struct stat info {};
  const std::string directory = OutputDirectoryOf(target.path);
  const std::string shown = target.path == path ? path : path + " (" + target.path + ")";
  if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = shown + ": directory " + directory + " does not exist";
    return false;
  }
  if (access(directory.c_str(), W_OK) != 0) {
    error = shown + ": cannot write in directory " + directory + " (" + Reason() + ")";
    return false;
  }
  return true;
}

bool WritePictureFile(const std::string& path, const BYTE* picture, std::string& error,
                      unsigned threads) {
  OutputTarget target;
  if (!ResolveOutput(path, target, error)) return false;
  if (target.kind != OutputKind::File) {
    return WritePictureStream(path, target, picture, error, threads);
  }

  // A link is left as it is; the file it names is replaced whole.
  const std::string& file = target.path;
  SignalHandlers handlers;  // before the file exists
  OutputTemporary temporary(&kSignalHooks);
  if (!temporary.Create(file, error, g_allowUnnamed)) return false;
  RunHook(PictureOutputStage::kCreated);

  if (NamesPngFile(path)) {
    std::FILE* stream = fdopen(temporary.fd(), "wb");
    if (stream == nullptr) {
      error = path + ": cannot write (" + Reason() + ")";
      return false;
    }
    std::string reason;
    bool written = WritePngFile(stream, picture, reason, threads);
    // The file stays open until it is in place: an unnamed one exists only while open.
    if (written && std::fflush(stream) != 0) {
      written = false;
      reason = Reason();
    }
    if (!written) {
      std::fclose(stream);
      temporary.Release();
      error = path + ": cannot write the PNG file (" + reason + ")";
      return false;
    }
    if (!SyncToDisk(temporary.fd(), path, "PNG", error)) {
      std::fclose(stream);
      temporary.Release();
      return false;
    }
    RunHook(PictureOutputStage::kWritten);
    const bool placed = temporary.Place(file, error);
    std::fclose(stream);
    temporary.Release();
    if (!placed) return false;
  } else {
    Dib copy;
    const BYTE* bmp = BmpPicture(picture, copy);
    if (bmp == nullptr) {
      error = path + ": not enough memory to write the BMP file";
      return false;
    }
    if (!WriteBmp(temporary.fd(), bmp)) {
      error = path + ": cannot write the BMP file (" + Reason() + ")";
      return false;
    }
    if (!SyncToDisk(temporary.fd(), path, "BMP", error)) return false;
    RunHook(PictureOutputStage::kWritten);
    if (!temporary.Place(file, error)) return false;
  }
  RunHook(PictureOutputStage::kPlaced);
  return true;
}

bool WritePictureToStandardOutput(const BYTE* picture, bool png, std::string& error,
                                  unsigned threads) {
  // A descriptor of its own, so that closing it after the picture leaves standard output.
  const int fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (fd < 0) {
    error = std::string("standard output: cannot write (") + Reason() + ")";
    return false;
  }
  return StreamPicture(fd, "standard output", png, picture, error, threads);
}
