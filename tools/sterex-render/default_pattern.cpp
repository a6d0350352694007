/*
 * Finds the pattern's name and file: the text SettingsPatternName reads is what
 * LocateSettingsPattern turns into a path, while FindProjectDefaultPattern looks only for the
 * fixed default name.
 */
#include "default_pattern.h"

#include <unistd.h>

#include <vector>

#include "app/settings/scene_settings.h"
#include "platform/kernel/data_dirs.h"
#include "platform/kernel/kernel.h"

namespace {
constexpr char kPatternName[] = "default.BMP";
// A path of the platform's full length, not the 80 bytes of the numeric values.
constexpr int kPathBufferSize = 4096;
}  // namespace

std::string FindProjectDefaultPattern() {
  return w16::find_data_file(kPatternName);
}

std::string SettingsPatternName(const char* settingsFile) {
  std::vector<char> text(kPathBufferSize, '\0');
  w16::GetPrivateProfileString(kOutputSection, "DefaultPattern", "", text.data(), kPathBufferSize,
                               settingsFile);
  return text.data();
}

std::string LocateSettingsPattern(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const std::string here = "./" + name;
  // F_OK asks only whether the name exists, so an unreadable file here still wins over the data
  // folder's copy.
  if (access(here.c_str(), F_OK) == 0) return here;
  const std::string data = w16::find_data_file(name);
  return data.empty() ? here : data;
}
