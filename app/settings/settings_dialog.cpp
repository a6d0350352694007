// ShowSettingsInDialog and SaveSettingsFromDialog: the Options dialog's fields to and
// from SceneSettings, and the typed texts to the settings file.
#include "app/settings/settings_dialog.h"

#include <cstdio>

#include "app/settings/scene_settings.h"
#include "dialogs/options_dialog.h"
#include "platform/kernel/kernel.h"
#include "platform/user/dialogs/dialogs.h"

using namespace w16;

namespace {

// Field texts are formatted into, and read back through, buffers of this size: at most 79
// characters of a field are used.
constexpr int kFieldBufferSize = 80;

void ShowInt(HWND dialog, int id, int value) {
  char text[kFieldBufferSize];
  std::snprintf(text, sizeof text, "%d", value);
  SetDlgItemText(dialog, id, text);
}

void ShowFloat(HWND dialog, int id, const char* format, float value) {
  char text[kFieldBufferSize];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  SetDlgItemText(dialog, id, text);
}

// Takes the field's text, writes it unconverted to the key and returns it for conversion.
struct FieldText {
  char text[kFieldBufferSize] = {};
};

FieldText SaveField(HWND dialog, int id, const char* section, const char* key) {
  FieldText field;
  GetDlgItemText(dialog, id, field.text, kFieldBufferSize);
  WritePrivateProfileString(section, key, field.text, kSettingsFileName);
  return field;
}

std::int16_t SaveInt16(HWND dialog, int id, const char* section, const char* key) {
  // The integer is converted on 32 bits; the 16-bit field keeps its low half.
  return static_cast<std::int16_t>(SettingTextToLong(SaveField(dialog, id, section, key).text));
}

float SaveFloat(HWND dialog, int id, const char* section, const char* key) {
  return SettingTextToFloat(SaveField(dialog, id, section, key).text);
}

}  // namespace

void ShowSettingsInDialog(HWND dialog) {
  ShowInt(dialog, kRowsField, SceneSettings.Rows);
  ShowInt(dialog, kColsField, SceneSettings.Cols);
  ShowFloat(dialog, kPixelSizeField, "%.6f", SceneSettings.PixelSize);
  ShowFloat(dialog, kEyeDistanceField, "%.2f", SceneSettings.EyeDistance);
  ShowFloat(dialog, kPictureDistanceField, "%.2f", SceneSettings.PictureDistance);
  ShowFloat(dialog, kMultiplicationField, "%.2f", SceneSettings.Multiplication);
  ShowFloat(dialog, kBiasField, "%.2f", SceneSettings.Bias);
  CheckDlgButton(dialog, kAverageCheckBox, SceneSettings.Average != 0 ? 1 : 0);
  EnableWindow(GetDlgItem(dialog, kBiasField), SceneSettings.Average == 0);
}

void SaveSettingsFromDialog(HWND dialog) {
  SceneSettings.Rows = SaveInt16(dialog, kRowsField, kOutputSection, "Rows");
  SceneSettings.Cols = SaveInt16(dialog, kColsField, kOutputSection, "Cols");
  SceneSettings.PixelSize = SaveFloat(dialog, kPixelSizeField, kOutputSection, "PixelSize");
  SceneSettings.EyeDistance = SaveFloat(dialog, kEyeDistanceField, kSceneSection, "EyeDistance");
  SceneSettings.PictureDistance =
      SaveFloat(dialog, kPictureDistanceField, kSceneSection, "PictureDistance");
  SceneSettings.Multiplication =
      SaveFloat(dialog, kMultiplicationField, kSurfaceSection, "Multiplication");
  SceneSettings.Bias = SaveFloat(dialog, kBiasField, kSurfaceSection, "Bias");
  const bool ticked = IsDlgButtonChecked(dialog, kAverageCheckBox) != 0;
  SceneSettings.Average = ticked ? 1 : 0;
  WritePrivateProfileString(kSurfaceSection, "Average", ticked ? "1" : "0", kSettingsFileName);
}
