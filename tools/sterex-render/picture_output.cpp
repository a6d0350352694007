#include "picture_output.h"

#include <fcntl.h>
#include <pthread.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>

#include "image/dibfile.h"
#include "image/png_file.h"
#include "platform/kernel/file_mode.h"

namespace {

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool EndsWithPng(const std::string& path) {
  return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".png") == 0;
}

std::string Reason() {
  return std::strerror(errno);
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

// Records a named temporary file for the handler; called with the signals blocked.
void RecordTemporary(const std::string& name) {
  std::snprintf(g_temporary, sizeof g_temporary, "%s", name.c_str());
  g_haveTemporary = 1;
}

void ForgetTemporary() {
  g_haveTemporary = 0;
}

// The temporary file: unnamed where the file system allows it (nothing is left if the
// tool dies), else a hidden file next to the output.
class TemporaryFile {
 public:
  bool Create(const std::string& path, std::string& error) {
    const std::string dir = DirectoryOf(path);
    if (g_allowUnnamed && access("/proc/self/fd", X_OK) == 0) {
      fd_ = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
      if (fd_ >= 0) return true;
    }
    BlockedSignals blocked;
    name_ = dir + "/." + BaseNameOf(path) + ".XXXXXX";
    fd_ = mkostemp(name_.data(), O_CLOEXEC);
    if (fd_ < 0) {
      error = path + ": cannot create a file next to it (" + Reason() + ")";
      name_.clear();
      return false;
    }
    RecordTemporary(name_);
    // mkstemp makes the file private; the picture gets the usual permissions.
    fchmod(fd_, w16::detail::new_file_mode());
    return true;
  }

  ~TemporaryFile() {
    if (fd_ >= 0) close(fd_);
    if (!name_.empty()) {
      BlockedSignals blocked;
      unlink(name_.c_str());
      ForgetTemporary();
    }
  }

  int fd() const { return fd_; }
  bool Named() const { return !name_.empty(); }
  // A name that opens the file, for writers that take one.
  std::string OpenName() const {
    return name_.empty() ? "/proc/self/fd/" + std::to_string(fd_) : name_;
  }
  // Gives up the descriptor (a FILE now owns it).
  void Release() { fd_ = -1; }

  // Puts the complete file in place of `path`. The ending signals stay blocked from here
  // on when it succeeds: the run has then succeeded.
  bool Place(const std::string& path, std::string& error) {
    BlockedSignals blocked;
    if (name_.empty() && !LinkUnnamed(path, error)) return false;
    if (!name_.empty() && std::rename(name_.c_str(), path.c_str()) != 0) {
      error = path + ": cannot replace the file (" + Reason() + ")";
      return false;
    }
    name_.clear();
    ForgetTemporary();
    blocked.Keep();
    return true;
  }

 private:
  // Links the unnamed file at `path` when nothing is there, else at a hidden name beside
  // it that then replaces `path` by rename.
  bool LinkUnnamed(const std::string& path, std::string& error) {
    const std::string self = OpenName();
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) {
      error = path + ": cannot create the file (" + Reason() + ")";
      return false;
    }
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name =
          DirectoryOf(path) + "/." + BaseNameOf(path) + "." + std::to_string(random() % 1000000);
      if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        name_ = name;
        RecordTemporary(name_);
        return true;
      }
      if (errno != EEXIST) break;
    }
    error = path + ": cannot create a file next to it (" + Reason() + ")";
    return false;
  }

  int fd_ = -1;
  std::string name_;  // empty while the file has no name
};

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

bool CheckOutputPath(const std::string& path, std::string& error) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    error = path + ": is a directory";
    return false;
  }
  const std::string directory = DirectoryOf(path);
  if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = path + ": directory " + directory + " does not exist";
    return false;
  }
  if (access(directory.c_str(), W_OK) != 0) {
    error = path + ": cannot write in directory " + directory + " (" + Reason() + ")";
    return false;
  }
  return true;
}

bool WritePictureFile(const std::string& path, const BYTE* picture, std::string& error,
                      unsigned threads) {
  SignalHandlers handlers;  // before the file exists
  TemporaryFile temporary;
  if (!temporary.Create(path, error)) return false;
  RunHook(PictureOutputStage::kCreated);

  if (EndsWithPng(path)) {
    std::FILE* file = fdopen(temporary.fd(), "wb");
    if (file == nullptr) {
      error = path + ": cannot write (" + Reason() + ")";
      return false;
    }
    std::string reason;
    bool written = WritePngFile(file, picture, reason, threads);
    // The file stays open until it is in place: an unnamed one exists only while open.
    if (written && std::fflush(file) != 0) {
      written = false;
      reason = Reason();
    }
    if (!written) {
      std::fclose(file);
      temporary.Release();
      error = path + ": cannot write the PNG file (" + reason + ")";
      return false;
    }
    RunHook(PictureOutputStage::kWritten);
    const bool placed = temporary.Place(path, error);
    std::fclose(file);
    temporary.Release();
    if (!placed) return false;
  } else {
    bool written;
    int reason;
    {
      // DibWriteFile replaces a named file through a temporary file of its own, which the
      // handler does not know of: a signal then waits until that file has become ours.
      std::optional<BlockedSignals> blocked;
      if (temporary.Named()) blocked.emplace();
      written = DibWriteFile(temporary.OpenName().c_str(), picture) == 0;
      reason = errno;
    }
    if (!written) {
      error = path + ": cannot write the BMP file (" + std::strerror(reason) + ")";
      return false;
    }
    RunHook(PictureOutputStage::kWritten);
    if (!temporary.Place(path, error)) return false;
  }
  RunHook(PictureOutputStage::kPlaced);
  return true;
}
