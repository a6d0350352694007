#include "picture_output.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "image/dibfile.h"
#include "png_file.h"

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

// The temporary file, removed by the signal handler if the tool is interrupted while it
// exists. unlink and _exit are safe to call from a handler.
char g_temporary[4096];
volatile std::sig_atomic_t g_haveTemporary = 0;

extern "C" void RemoveTemporaryAndExit(int signal) {
  if (g_haveTemporary) unlink(g_temporary);
  _exit(128 + signal);
}

class TemporaryGuard {
 public:
  explicit TemporaryGuard(const char* path) {
    std::snprintf(g_temporary, sizeof g_temporary, "%s", path);
    g_haveTemporary = 1;
    for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, RemoveTemporaryAndExit);
    // Past a file-size limit (ulimit -f) a write then fails like one on a full disk, and
    // is reported, instead of the signal ending the tool with the temporary file left.
    std::signal(SIGXFSZ, SIG_IGN);
  }
  ~TemporaryGuard() {
    if (!kept_) unlink(g_temporary);
    g_haveTemporary = 0;
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) std::signal(s, SIG_DFL);
  }
  void Keep() { kept_ = true; }

 private:
  bool kept_ = false;
};

std::string Reason() {
  return std::strerror(errno);
}

}  // namespace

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

bool WritePictureFile(const std::string& path, const BYTE* picture, std::string& error) {
  std::string name = DirectoryOf(path) + "/." + BaseNameOf(path) + ".XXXXXX";
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    error = path + ": cannot create a file next to it (" + Reason() + ")";
    return false;
  }
  TemporaryGuard guard(name.c_str());
  // mkstemp makes the file private; the picture gets the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);

  if (EndsWithPng(path)) {
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
      close(fd);
      error = path + ": cannot write (" + Reason() + ")";
      return false;
    }
    std::string reason;
    const bool written = WritePngFile(file, picture, reason);
    if (std::fclose(file) != 0 && written) reason = Reason();
    if (!written || !reason.empty()) {
      error = path + ": cannot write the PNG file (" + reason + ")";
      return false;
    }
  } else {
    close(fd);
    if (DibWriteFile(name.c_str(), picture) != 0) {
      error = path + ": cannot write the BMP file";
      return false;
    }
  }
  if (std::rename(name.c_str(), path.c_str()) != 0) {
    error = path + ": cannot replace the file (" + Reason() + ")";
    return false;
  }
  guard.Keep();
  return true;
}
