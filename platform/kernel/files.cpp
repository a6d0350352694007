// File access through small integer file handles over POSIX descriptors.
//
// Reads and writes loop until the whole count is done, so a short count means end of file
// or a failed write (a full disk, say), never an interrupted call. The share flags are
// checked for validity and otherwise accepted: Linux has no mandatory share modes that
// other programs would honour, and the program reads a file to its end before it writes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <limits>
#include <mutex>

#include "platform/kernel/kernel.h"
#include "platform/kernel/path_lookup.h"

namespace w16 {
namespace {

constexpr int kMaxFiles = 255;
constexpr UINT kCountError = static_cast<UINT>(HFILE_ERROR);

struct FileTable {
  std::mutex mutex;
  std::array<int, kMaxFiles + 1> fds;  // index is the HFILE; 0 is never handed out
  int next = 1;                        // handed out round-robin: a closed one is not reused at once
  FileTable() { fds.fill(-1); }
};

FileTable& files() {
  static FileTable t;
  return t;
}

HFILE add_descriptor(int fd) {
  FileTable& t = files();
  std::lock_guard lock(t.mutex);
  for (int tried = 0; tried < kMaxFiles; ++tried) {
    int candidate = t.next;
    t.next = candidate == kMaxFiles ? 1 : candidate + 1;
    if (t.fds[candidate] < 0) {
      t.fds[candidate] = fd;
      return candidate;
    }
  }
  ::close(fd);  // table full
  errno = EMFILE;
  return HFILE_ERROR;
}

int descriptor(HFILE file) {
  if (file < 1 || file > kMaxFiles) return -1;
  FileTable& t = files();
  std::lock_guard lock(t.mutex);
  return t.fds[file];
}

// Opens with the given flags; a directory is refused, as the original platform refused it.
HFILE open_path(const std::string& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return HFILE_ERROR;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return HFILE_ERROR;
  }
  return add_descriptor(fd);
}

}  // namespace

HFILE _lopen(LPCSTR path, int mode) {
  if (path == nullptr || *path == '\0') return HFILE_ERROR;
  int flags;
  switch (mode & 0x0F) {
    case OF_READ:
      flags = O_RDONLY;
      break;
    case OF_WRITE:
      flags = O_WRONLY;
      break;
    case OF_READWRITE:
      flags = O_RDWR;
      break;
    default:
      return HFILE_ERROR;
  }
  int share = mode & 0x70;
  if (share > OF_SHARE_DENY_NONE) return HFILE_ERROR;
  if ((mode & ~0x7F) != 0) return HFILE_ERROR;  // no other flag belongs to this call

  std::string name = path;
  HFILE file = open_path(name, flags, 0);
  if (file == HFILE_ERROR && errno == ENOENT) {
    std::string resolved = detail::resolve_path_ignoring_case(name);
    if (resolved != name) file = open_path(resolved, flags, 0);
  }
  return file;
}

UINT _lread(HFILE file, void* buffer, UINT count) {
  int fd = descriptor(file);
  if (fd < 0 || (buffer == nullptr && count > 0)) return kCountError;
  auto* out = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count) {
    ssize_t n = ::read(fd, out + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return done > 0 ? done : kCountError;  // the next call reports the error
    if (n == 0) break;                                // end of file
    done = static_cast<UINT>(done + n);
  }
  return done;
}

HFILE _lcreat(LPCSTR path, int attribute) {
  if (path == nullptr || *path == '\0') return HFILE_ERROR;
  constexpr int kReadOnly = 0x01, kKnownAttributes = 0x07;  // read-only, hidden, system
  if ((attribute & ~kKnownAttributes) != 0) return HFILE_ERROR;
  mode_t mode = (attribute & kReadOnly) ? 0444 : 0666;  // the umask applies as usual
  // An existing file of the same name in another case is the file to empty; a new one
  // keeps the spelling it was given, in the directory found without regard to case.
  std::string resolved = detail::resolve_path_ignoring_case(path);
  return open_path(resolved, O_RDWR | O_CREAT | O_TRUNC, mode);
}

UINT _lwrite(HFILE file, const void* buffer, UINT count) {
  int fd = descriptor(file);
  if (fd < 0 || (buffer == nullptr && count > 0)) return kCountError;
  const auto* in = static_cast<const char*>(buffer);
  UINT done = 0;
  while (done < count) {
    ssize_t n = ::write(fd, in + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return done > 0 ? done : kCountError;  // e.g. a full disk
    done = static_cast<UINT>(done + n);
  }
  return done;
}

HFILE _lclose(HFILE file) {
  int fd;
  {
    if (file < 1 || file > kMaxFiles) return HFILE_ERROR;
    FileTable& t = files();
    std::lock_guard lock(t.mutex);
    fd = t.fds[file];
    if (fd < 0) return HFILE_ERROR;
    t.fds[file] = -1;
  }
  // Not retried on EINTR: Linux releases the descriptor even then, and a retry could close
  // a descriptor opened meanwhile by someone else.
  if (::close(fd) != 0 && errno != EINTR) return HFILE_ERROR;
  return 0;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  int fd = descriptor(file);
  if (fd < 0) return HFILE_ERROR;
  if (origin < 0 || origin > 2) return HFILE_ERROR;
  int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
  // The target is worked out first, so a position that a LONG cannot report is refused
  // before the file position moves.
  off_t base = 0;
  if (whence == SEEK_CUR) {
    base = ::lseek(fd, 0, SEEK_CUR);
  } else if (whence == SEEK_END) {
    struct stat st;
    base = ::fstat(fd, &st) == 0 ? st.st_size : -1;
  }
  if (base < 0) return HFILE_ERROR;
  off_t target = base + offset;
  if (target < 0 || target > std::numeric_limits<LONG>::max()) return HFILE_ERROR;
  if (::lseek(fd, target, SEEK_SET) != target) return HFILE_ERROR;
  return static_cast<LONG>(target);
}

}  // namespace w16
