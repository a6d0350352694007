// The command line of sterex-render.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct ToolOptions {
  // The surface: a BMP file or one of the built-in functions (exactly one of the two).
  std::string surfacePath;
  int functionId = 0;
  std::string patternPath;   // empty: the default pattern
  std::string settingsPath;  // empty: the user's STEREX.INI if there is one
  std::string outputPath;

  // Scene values that override the settings file.
  std::optional<std::int16_t> cols;
  std::optional<std::int16_t> rows;
  std::optional<float> pixelSize;
  std::optional<float> eyeDistance;
  std::optional<float> pictureDistance;
  std::optional<float> multiplication;
  std::optional<float> bias;
  std::optional<std::int16_t> average;

  unsigned threads = 0;  // 0: all cores
  bool quiet = false;
  bool help = false;
};

// Parses the arguments. On a mistake returns false with a one-line description in `error`
// naming the option and the value.
bool ParseToolOptions(int argc, char** argv, ToolOptions& options, std::string& error);

// The --help text; `defaultPattern` is shown as the pattern's default.
std::string ToolHelpText(const std::string& defaultPattern);
