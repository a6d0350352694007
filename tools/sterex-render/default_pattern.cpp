#include "default_pattern.h"

#include <unistd.h>

#include <climits>
#include <filesystem>

namespace {

constexpr char kPatternName[] = "default.BMP";

std::string ExecutableDirectory() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  std::string text(path, static_cast<std::size_t>(length));
  return text.substr(0, text.rfind('/'));
}

}  // namespace

std::vector<std::string> DefaultPatternCandidates() {
  std::vector<std::string> candidates;
  if (const std::string dir = ExecutableDirectory(); !dir.empty()) {
    const std::filesystem::path installed =
        dir + "/../" STEREX_INSTALL_DATADIR "/sterex/" + kPatternName;
    candidates.push_back(installed.lexically_normal());
  }
  candidates.push_back(std::string(STEREX_SOURCE_DATA_DIR "/") + kPatternName);
  return candidates;
}

std::string FindDefaultPattern() {
  for (const std::string& candidate : DefaultPatternCandidates()) {
    if (access(candidate.c_str(), R_OK) == 0) return candidate;
  }
  return "";
}
