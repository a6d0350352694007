/*
 * Reads the process's umask and a file's writability, and builds temporary-file names, falling
 * back to fixed defaults when the umask or name limit is unavailable.
 */
#include "platform/kernel/file_mode.h"

#include <unistd.h>

#include <cstdio>

namespace w16::detail {

mode_t current_umask() {
  std::FILE* status = std::fopen("/proc/self/status", "re");
  // Stands when the status file can't be opened or has no Umask line; new_file_mode() then gives
  // 0644.
  mode_t mask = 022;
  if (status == nullptr) return mask;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    unsigned value;
    if (std::sscanf(line, "Umask: %o", &value) == 1) {
      mask = static_cast<mode_t>(value);
      break;
    }
  }
  std::fclose(status);
  return mask;
}

bool file_is_read_only(const std::string& path, const struct stat& st) {
  // access() judges by the real user ID, and any failure of it counts as read-only.
  return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

std::string hidden_name_beside(const std::string& path, const std::string& suffix) {
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  long limit = ::pathconf(directory.empty() ? "." : directory.c_str(), _PC_NAME_MAX);
  if (limit <= 0) limit = 255;
  // The extra 1 is the leading dot: limit 255 and a 4-byte suffix leave 250.
  const std::size_t room = static_cast<std::size_t>(limit) > suffix.size() + 1
                               ? static_cast<std::size_t>(limit) - suffix.size() - 1
                               : 0;
  if (name.size() > room) {
    // name[cut] is the first byte dropped; while it is a continuation byte, the cut moves back to
    // its character's start.
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return directory + "." + name + suffix;
}

}  // namespace w16::detail
