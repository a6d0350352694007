/*
 * Reads the umask from the process's status file and judges whether an existing file is
 * write-protected.
 */
#include "platform/kernel/file_mode.h"

#include <unistd.h>

#include <cstdio>

namespace w16::detail {

mode_t current_umask() {
  std::FILE* status = std::fopen("/proc/self/status", "re");
  // Stays in force when the status file cannot be opened or has no Umask line.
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
  // The mode bits are tested first because access() grants root writing even without them.
  return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

}  // namespace w16::detail
