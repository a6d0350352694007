#include "image/output_file.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/kernel/file_mode.h"

std::string OutputDirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string OutputErrorReason() {
  return std::strerror(errno);
}

namespace {

// The kind of what exists and is not a regular file; false for what is never written.
bool InPlaceKind(const std::string& path, const struct stat& info, OutputKind& kind,
                 std::string& error) {
  if (S_ISDIR(info.st_mode)) {
    error = path + ": is a directory";
    return false;
  }
  if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) {
    kind = OutputKind::Stream;
  } else if (S_ISSOCK(info.st_mode)) {
    kind = OutputKind::Socket;
  } else {
    // A disk is never the place for an output file, nor a file in place of it.
    error = path + ": is a block device";
    return false;
  }
  return true;
}

}  // namespace

bool ResolveOutput(const std::string& path, OutputTarget& target, std::string& error) {
  target = {};
  target.exists = stat(path.c_str(), &target.info) == 0;  // through every link
  if (target.exists && !S_ISREG(target.info.st_mode)) {
    // Written in place, opened through the links: the name a link of /proc leads to
    // ("pipe:[N]") is no name in any directory.
    target.path = path;
    return InPlaceKind(path, target.info, target.kind, error);
  }
  // The file's own name, links followed one by one, so that the file is replaced and
  // never a link.
  std::string current = path;
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0) {
      if (target.exists) break;  // the link's text names no file
      target.path = current;     // a new file; its directory is checked next
      return true;
    }
    if (S_ISLNK(info.st_mode)) {
      std::string link(4096, '\0');
      const ssize_t length = readlink(current.c_str(), link.data(), link.size());
      if (length <= 0 || static_cast<std::size_t>(length) == link.size()) {
        error = path + ": cannot follow the link (" + OutputErrorReason() + ")";
        return false;
      }
      link.resize(static_cast<std::size_t>(length));
      current = link.front() == '/' ? link : OutputDirectoryOf(current) + "/" + link;
      continue;
    }
    if (target.exists) {
      // The name must lead to the file stat found.
      if (info.st_dev != target.info.st_dev || info.st_ino != target.info.st_ino) break;
      target.path = current;
      return true;
    }
    // It appeared meanwhile, or stat could not pass through a link.
    target.exists = true;
    target.info = info;
    target.path = current;
    return S_ISREG(info.st_mode) || InPlaceKind(path, info, target.kind, error);
  }
  if (!target.exists) {
    error = path + ": too many levels of symbolic links";
  } else {
    error = path + ": cannot find the file's name through its links";
  }
  return false;
}

int OpenOutputStream(const OutputTarget& target) {
  if (target.kind == OutputKind::Stream) return open(target.path.c_str(), O_WRONLY | O_CLOEXEC);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (target.path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, target.path.c_str(), target.path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int reason = errno;
    close(fd);
    errno = reason;
    return -1;
  }
  return fd;
}

bool WriteAllBytes(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A step on the temporary file's name, told to the hooks; Placed marks one that put the
// file in place.
class OutputTemporary::Step {
 public:
  explicit Step(const OutputFileHooks* hooks) : hooks_(hooks) {
    if (hooks_ != nullptr && hooks_->enter != nullptr) hooks_->enter();
  }
  ~Step() {
    if (hooks_ != nullptr && hooks_->leave != nullptr) hooks_->leave(placed_);
  }
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;
  void Placed() { placed_ = true; }

 private:
  const OutputFileHooks* hooks_;
  bool placed_ = false;
};

namespace {

void TellName(const OutputFileHooks* hooks, const char* name) {
  if (hooks != nullptr && hooks->named != nullptr) hooks->named(name);
}

}  // namespace

bool OutputTemporary::Create(const std::string& path, std::string& error, bool allowUnnamed) {
  const std::string dir = OutputDirectoryOf(path);
  if (allowUnnamed && access("/proc/self/fd", X_OK) == 0) {
    fd_ = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) return true;
  }
  Step step(hooks_);
  name_ = w16::detail::hidden_name_beside(path, ".XXXXXX");
  fd_ = mkostemp(name_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error = path + ": cannot create a file next to it (" + OutputErrorReason() + ")";
    name_.clear();
    return false;
  }
  TellName(hooks_, name_.c_str());
  // mkstemp makes the file private; the output gets the usual permissions.
  fchmod(fd_, w16::detail::new_file_mode());
  return true;
}

OutputTemporary::~OutputTemporary() {
  if (fd_ >= 0) close(fd_);
  if (!name_.empty()) {
    Step step(hooks_);
    unlink(name_.c_str());
    TellName(hooks_, nullptr);
  }
}

std::string OutputTemporary::OpenName() const {
  return name_.empty() ? "/proc/self/fd/" + std::to_string(fd_) : name_;
}

bool OutputTemporary::Place(const std::string& path, std::string& error) {
  Step step(hooks_);
  if (name_.empty() && !LinkUnnamed(path, error)) return false;
  if (!name_.empty() && std::rename(name_.c_str(), path.c_str()) != 0) {
    error = path + ": cannot replace the file (" + OutputErrorReason() + ")";
    return false;
  }
  name_.clear();
  TellName(hooks_, nullptr);
  step.Placed();
  return true;
}

// Links the unnamed file at `path` when nothing is there, else at a hidden name beside it
// that then replaces `path` by rename.
bool OutputTemporary::LinkUnnamed(const std::string& path, std::string& error) {
  const std::string self = OpenName();
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != EEXIST) {
    error = path + ": cannot create the file (" + OutputErrorReason() + ")";
    return false;
  }
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name =
        w16::detail::hidden_name_beside(path, "." + std::to_string(random() % 1000000));
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      name_ = name;
      TellName(hooks_, name_.c_str());
      return true;
    }
    if (errno != EEXIST) break;
  }
  error = path + ": cannot create a file next to it (" + OutputErrorReason() + ")";
  return false;
}
