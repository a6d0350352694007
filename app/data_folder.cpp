/*
 * Looks for a shipped file relative to the running executable first and in the source tree's data
 * folder second, and returns the first path that can be read.
 */
#include "app/data_folder.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <vector>

namespace {

std::string ExecutableDirectory() {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so the length it returns marks where the text ends.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  const std::string text(path, static_cast<std::size_t>(length));
  return text.substr(0, text.rfind('/'));
}

}  // namespace

std::string FindDataFile(const char* name) {
  std::vector<std::string> folders;
  if (const std::string dir = ExecutableDirectory(); !dir.empty())
    folders.push_back(dir + "/../" STEREX_INSTALL_DATADIR "/sterex");
  folders.push_back(STEREX_SOURCE_DATA_DIR);
  for (const std::string& folder : folders) {
    const std::filesystem::path candidate =
        (std::filesystem::path(folder) / name).lexically_normal();
    if (access(candidate.c_str(), R_OK) == 0) return candidate.string();
  }
  return "";
}
