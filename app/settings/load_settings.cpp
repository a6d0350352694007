#include "app/settings/load_settings.h"

#include "app/settings/scene_settings.h"

void LoadSettings() {
  ReadSceneSettings(kSettingsFileName);
  // Read whatever becomes of the default pattern: the Options dialog shows and saves it,
  // so a value left at 0 would overwrite the stored one.
  ReadAverageSetting(kSettingsFileName);
}
