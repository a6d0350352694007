// Reading the scene values from the settings file, key by key with their defaults.
#include "app/settings/scene_settings.h"
#include "platform/kernel/kernel.h"

namespace {

// Every text read from the settings file goes into a buffer of this size, so at most 79
// characters of a value are used.
constexpr int kTextBufferSize = 80;

// The integer keys keep the low 16 bits of what the settings file holds.
std::int16_t ReadInt16(const char* section, const char* key, int fallback, const char* file) {
  return static_cast<std::int16_t>(w16::GetPrivateProfileInt(section, key, fallback, file));
}

float ReadFloat(const char* section, const char* key, const char* fallback, const char* file) {
  char text[kTextBufferSize] = {};
  w16::GetPrivateProfileString(section, key, fallback, text, kTextBufferSize, file);
  return SettingTextToFloat(text);
}

}  // namespace

void ReadSceneSettings(const char* file) {
  SceneSettings.Rows = ReadInt16(kOutputSection, "Rows", 600, file);
  SceneSettings.Cols = ReadInt16(kOutputSection, "Cols", 800, file);
  SceneSettings.PixelSize = ReadFloat(kOutputSection, "PixelSize", "0.5", file);
  SceneSettings.EyeDistance = ReadFloat(kSceneSection, "EyeDistance", "90", file);
  SceneSettings.PictureDistance = ReadFloat(kSceneSection, "PictureDistance", "300", file);
  SceneSettings.Multiplication = ReadFloat(kSurfaceSection, "Multiplication", "1", file);
  SceneSettings.Bias = ReadFloat(kSurfaceSection, "Bias", "0", file);
}

void ReadAverageSetting(const char* file) {
  SceneSettings.Average = ReadInt16(kSurfaceSection, "Average", 1, file);
}
