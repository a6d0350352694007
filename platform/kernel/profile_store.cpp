// Crash-safe replacement of private-profile files.
#include "platform/kernel/profile_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "platform/kernel/descriptor.h"
#include "platform/kernel/file_mode.h"
#include "platform/kernel/profile_hook.h"
#include "platform/kernel/profile_read.h"

namespace w16::detail {
namespace {

std::atomic<ProfileWriteHook> g_write_hook{nullptr};

void run_hook(ProfileWriteStage stage) {
  if (ProfileWriteHook hook = g_write_hook.load()) hook(stage);
}

int open_retrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The file a symbolic link leads to is the one replaced, so the link stays in place.
std::string real_target(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// Temporary files are only ever present while their writer holds the lock, so one found
// under the lock was left by a writer that died before it could rename it.
void remove_stale_temporaries(const std::string& dir, const std::string& prefix) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name.size() == prefix.size() + 6 && name.substr(0, prefix.size()) == prefix) {
      ::unlink((dir + "/" + std::string(name)).c_str());
    }
  }
  ::closedir(d);
}

// Replacing the file needs only the directory's permission, so the file's own is checked:
// one the user may not write, or that has no write permission at all (as the read-only
// attribute of other systems), is kept as it is.
bool sync_directory(const std::string& dir) {
  int fd = open_retrying(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  Descriptor guard(fd);
  return ::fsync(fd) == 0;
}

// An exclusive lock on a file of its own beside the settings (the settings file's inode
// changes at every replace), removed again before it is released, so no empty file is
// left behind. That is safe because only the holder removes the lock file, and only while
// it holds it: a writer that locked a file already removed (it had opened it before) sees
// that the name no longer leads to it and starts again, so at any time only the file the
// name leads to can be held.
class ProfileLock {
 public:
  explicit ProfileLock(std::string path) : m_path(std::move(path)) {
    for (;;) {
      int fd = open_retrying(m_path.c_str(), O_RDWR | O_CREAT | O_NOCTTY, 0666);
      if (fd < 0) return;
      Descriptor candidate(fd);
      int locked;
      do {
        locked = ::flock(fd, LOCK_EX);
      } while (locked != 0 && errno == EINTR);
      if (locked != 0) return;
      struct stat held, named;
      if (::fstat(fd, &held) != 0) return;
      if (::stat(m_path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
          named.st_ino == held.st_ino) {
        m_fd = candidate.release();
        return;
      }
      // Removed by the writer before us while this one waited: take the new one.
    }
  }
  ~ProfileLock() {
    if (m_fd < 0) return;
    ::unlink(m_path.c_str());
    ::close(m_fd);  // releases the lock
  }
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;
  bool held() const { return m_fd >= 0; }

 private:
  std::string m_path;
  int m_fd = -1;
};

}  // namespace

void set_profile_write_hook(ProfileWriteHook hook) {
  g_write_hook.store(hook);
}

bool update_profile_file(const std::string& given_path, bool create, const ProfileEdit& edit) {
  const std::string path = real_target(given_path);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (!create && errno == ENOENT) return true;  // nothing to remove
  } else if (file_is_read_only(path, st)) {
    return false;  // before the lock file is made
  }
  std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);

  ProfileLock lock(path + ".lock");
  if (!lock.held()) return false;

  Descriptor old_file(open_profile_file(path));
  struct stat old_stat;
  bool existed = ::stat(path.c_str(), &old_stat) == 0;
  if (old_file.get() < 0 && existed) return false;  // unreadable: replacing it would lose it
  if (!existed && !create) return true;             // nothing to remove from
  if (existed && file_is_read_only(path, old_stat)) return false;

  // Replacing files never changes one in place, so both passes read the same contents.
  ProfileEditPlan plan;
  if (!plan_profile_edit(old_file.get(), edit, plan)) return false;
  if (!plan.changed) return true;
  if (old_file.get() >= 0 && ::lseek(old_file.get(), 0, SEEK_SET) != 0) return false;

  const std::string prefix = base + ".tmp-";
  remove_stale_temporaries(dir, prefix);
  std::string temp = dir + "/" + prefix + "XXXXXX";
  int temp_fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (temp_fd < 0) return false;
  Descriptor out(temp_fd);
  mode_t mode = existed ? (old_stat.st_mode & 07777) : new_file_mode();
  ProfileOutput output(temp_fd);
  bool written = write_profile_edit(old_file.get(), edit, plan, output) &&
                 ::fchmod(temp_fd, mode) == 0 && ::fsync(temp_fd) == 0 && out.close();
  if (!written) {
    ::unlink(temp.c_str());
    return false;
  }
  run_hook(ProfileWriteStage::kTempWritten);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself must reach the disk before the write counts as done.
  bool synced = sync_directory(dir);
  run_hook(ProfileWriteStage::kReplaced);
  return synced;
}

}  // namespace w16::detail
