// The scene measurements of the whole run, and their reading from the settings file.
#pragma once

#include <cstdint>

// The eight scene values, in their order in memory. Lengths are millimetres. Zero until
// the settings are read.
struct SceneSettingsRecord {
  std::int16_t Cols;      // pixels; width of the picture
  std::int16_t Rows;      // pixels; height of the picture
  float Bias;             // mm; depth offset of the surface when Average is off
  float Multiplication;   // factor that scales surface values into depth
  float PixelSize;        // mm; size of one picture pixel
  float PictureDistance;  // mm; from the eyes to the picture plane
  float EyeDistance;      // mm; between the left and the right eye
  std::int16_t Average;   // nonzero: the surface's mean level is the bias
};

extern SceneSettingsRecord SceneSettings;

// The settings file, named without a directory so that it lives in the Windows directory.
inline constexpr const char kSettingsFileName[] = "STEREX.INI";

// Section and key names of the settings file.
inline constexpr const char kOutputSection[] = "Output";
inline constexpr const char kSceneSection[] = "Scene";
inline constexpr const char kSurfaceSection[] = "Surface";

// Reads Rows, Cols, PixelSize, EyeDistance, PictureDistance, Multiplication and Bias, in
// that order, into SceneSettings; a missing file or key gives that key's default.
void ReadSceneSettings(const char* file);

// Reads Average into SceneSettings (default 1). Start-up reads it only once the default
// pattern has been loaded.
void ReadAverageSetting(const char* file);

// The number at the start of a settings text, as the standard library's atof reads it
// (leading white space, sign, decimal digits, point, exponent; hexadecimal numbers, "inf"
// and "nan" are no numbers; 0 when there is none), stored at single precision.
float SettingTextToFloat(const char* text);

// The number at the start of a text typed for an integer setting, as the standard
// library's atol reads it (leading white space, sign, decimal digits; 0 when there is
// none), worked out on 32 bits: digits beyond that range wrap instead of overflowing.
std::int32_t SettingTextToLong(const char* text);
