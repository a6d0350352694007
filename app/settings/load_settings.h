// Reading the settings at start-up: the scene values and the default pattern.
#pragma once

// The settings key that names the pattern loaded at start-up, and its default.
inline constexpr const char kDefaultPatternKey[] = "DefaultPattern";
inline constexpr const char kDefaultPatternName[] = "default.BMP";

// Fills SceneSettings from the settings file and loads the default pattern into the
// pattern slot. A pattern that cannot be read gives a message box owned by no window
// (Average is then not read and stays 0); one that is not 8 bits per pixel is reported
// and kept out of the slot. Called once, before the main window exists.
void LoadSettings();
