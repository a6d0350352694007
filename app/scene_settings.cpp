#include "app/scene_settings.h"

#include <cstdlib>

SceneSettingsRecord SceneSettings{};

float SettingTextToFloat(const char* text) {
  // strtod in the "C" locale is atof with a defined result for every text.
  return static_cast<float>(std::strtod(text, nullptr));
}
