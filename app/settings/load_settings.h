// Reading the settings at start-up: the scene values, and the name of the default pattern.
#pragma once

// The settings key that names the pattern loaded at start-up, and its default.
inline constexpr const char kDefaultPatternKey[] = "DefaultPattern";
inline constexpr const char kDefaultPatternName[] = "default.BMP";

// Fills SceneSettings from the settings file, Average included. Called once, before the
// main window exists.
void LoadSettings();
