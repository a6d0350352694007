// The permissions of a new file, for the temporary files (private, as mkstemp makes them)
// that are renamed into place once complete.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace w16::detail {

// The process's umask, read without changing it (umask() itself would race with other
// threads).
mode_t current_umask();

// The mode of a new file as open(..., 0666) would make it under the umask.
inline mode_t new_file_mode() {
  return 0666 & ~current_umask();
}

// Whether the existing file (`st` its stat) may not be written: no write permission bit
// at all (refused even to root, as a read-only file is), or none for this process.
bool file_is_read_only(const std::string& path, const struct stat& st);

// The path of a hidden file beside `path` for a temporary copy of it: "." + its name +
// `suffix` in the same directory, the name shortened (never inside a UTF-8 character) so
// that the whole stays within the directory's limit on name length, however long the
// target's own name is.
std::string hidden_name_beside(const std::string& path, const std::string& suffix);

}  // namespace w16::detail
