// Finds the data folder from the running executable's own location.
#include "platform/kernel/data_dirs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/kernel/path_lookup.h"

namespace w16 {
namespace {

bool is_directory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_regular_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "/usr/bin" gives "/usr", "/usr" gives "/", and "/" gives "", which is what ends the upward walk
// in data_directory_for.
std::string parent_of(const std::string& dir) {
  const std::size_t slash = dir.rfind('/');
  if (slash == std::string::npos || dir == "/") return "";
  return slash == 0 ? "/" : dir.substr(0, slash);
}

// The first line of the marker, if it names a folder.
std::string read_marker(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line)) return "";
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  // An empty line fails the folder test as well, so it needs no case of its own.
  return is_directory(line) ? line : "";
}

}  // namespace

std::string executable_directory() {
  std::vector<char> buffer(4096);
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink neither terminates the text nor reports truncation, so a completely filled buffer is
  // treated as a cut path and refused.
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return "";
  return parent_of(std::string(buffer.data(), static_cast<std::size_t>(length)));
}

std::string data_directory_for(const std::string& exe_dir) {
  if (exe_dir.empty()) return "";
  // The ".." steps are resolved in the text alone, without following symbolic links.
  const std::string installed =
      (std::filesystem::path(exe_dir) / STEREX_BIN_TO_DATA_DIR).lexically_normal().string();
  if (is_directory(installed)) return installed;
  for (std::string dir = exe_dir; !dir.empty(); dir = parent_of(dir)) {
    const std::string marker = (dir == "/" ? "" : dir) + "/" + kDataDirMarker;
    // The nearest marker decides: if it names no existing folder the result is empty, and folders
    // further up are not tried.
    if (is_regular_file(marker)) return read_marker(marker);
  }
  return "";
}

std::string data_directory() {
  return data_directory_for(executable_directory());
}

std::string find_data_file(const std::string& name) {
  const std::string dir = data_directory();
  if (dir.empty() || name.empty()) return "";
  const std::string path = detail::resolve_path_ignoring_case(dir + "/" + name);
  // The resolved path is tested again, so a missing file or a folder of that name gives an empty
  // result.
  return is_regular_file(path) ? path : "";
}

}  // namespace w16
