// Case-insensitive path lookup, component by component.
#include "platform/kernel/path_lookup.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <optional>

namespace w16::detail {
namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of the directory that equals name without regard to case, if any.
std::optional<std::string> find_entry(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) != 0) continue;
    if (!best || *best > e->d_name) best = e->d_name;  // readdir's order is not stable
  }
  ::closedir(d);
  return best;
}

}  // namespace

std::string resolve_path_ignoring_case(const std::string& path) {
  if (path.empty() || exists(path)) return path;

  std::string resolved = path[0] == '/' ? "/" : "";
  std::size_t pos = 0;
  bool matching = true;
  while (pos < path.size()) {
    std::size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    std::string component = path.substr(pos, end - pos);
    pos = end + 1;
    if (component.empty()) continue;  // "//" or the leading "/"

    std::string dir = resolved;
    if (matching && !exists(dir + component)) {
      if (auto found = find_entry(dir, component)) {
        component = *found;
      } else {
        matching = false;
      }
    }
    resolved = dir + component;
    if (end < path.size()) resolved += '/';
  }
  return resolved;
}

}  // namespace w16::detail
