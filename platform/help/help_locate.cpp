// Finds help files beside the program, in the data folder or in the current directory.
#include "platform/help/help_locate.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/kernel/data_dirs.h"
#include "platform/kernel/path_lookup.h"

namespace w16::help {
namespace {

// Resolves the name of a help file to the path of an existing regular file, or to an empty string.
// A name with a slash is tried as it stands; a bare name is tried in each folder from
// help_search_folders, and the first match wins.
bool is_regular_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string current_directory() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

}  // namespace

std::vector<std::string> help_search_folders() {
  std::vector<std::string> folders;
  for (const std::string& dir : {executable_directory(), data_directory(), current_directory()}) {
    if (dir.empty()) continue;
    bool seen = false;
    // The folders can coincide, as when the program is started from its own directory; a repeat is
    // dropped and the earlier place kept.
    for (const std::string& f : folders) seen = seen || f == dir;
    if (!seen) folders.push_back(dir);
  }
  return folders;
}

std::string locate_help_file(const std::string& name) {
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) {
    const std::string path = detail::resolve_path_ignoring_case(name);
    return is_regular_file(path) ? path : "";
  }
  for (const std::string& folder : help_search_folders()) {
    const std::string path = detail::resolve_path_ignoring_case(folder + "/" + name);
    if (is_regular_file(path)) return path;
  }
  return "";
}

}  // namespace w16::help
