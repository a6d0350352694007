#include "default_pattern.h"

#include "platform/kernel/data_dirs.h"

namespace {

constexpr char kPatternName[] = "default.BMP";

}  // namespace

std::vector<std::string> DefaultPatternCandidates() {
  const std::string dir = w16::data_directory();
  if (dir.empty()) return {};
  return {dir + "/" + kPatternName};
}

std::string FindDefaultPattern() {
  return w16::find_data_file(kPatternName);
}
