// The command line of sterex-render.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ToolOptions {
  // The surface: image files or one of the built-in functions (exactly one of the two).
  std::vector<std::string> surfacePaths;
  int functionId = 0;       // 0: none given
  bool invert = false;      // swap near and far
  std::string patternPath;  // empty: the settings file's DefaultPattern, or the default
  bool dither = true;       // when a true-colour pattern is reduced to 256 colours
  bool randomDots = false;  // a random-dot pattern instead of a file
  int dotColours = 2;
  std::uint32_t dotSeed = 1;
  std::string settingsPath;  // empty: the user's STEREX.INI if there is one
  std::string outputPath;
  std::string outputDir;    // several pictures: one per surface, named from it
  std::string format;       // bmp or png, with outputDir
  bool guides = false;      // a band with two fusion marks above the picture
  bool fitPattern = false;  // widen a pattern narrower than the widest strip to it
  int oversample = 1;       // columns computed for every picture column (2 to 8: PNG only)

  // An animation: every surface a frame of one GIF file (-o NAME.gif, or --animate).
  bool animate = false;
  int fps = 0;                  // 0: not given (10 frames a second)
  int delayMs = 0;              // 0: not given; or the time each frame shows instead of fps
  int plays = 0;                // 0: for ever
  bool dynamicDots = false;     // new random dots in every frame
  std::string animationOption;  // the first option given that only an animation takes

  // Scene values that override the settings file.
  std::optional<std::int16_t> cols;
  std::optional<std::int16_t> rows;
  std::optional<float> pixelSize;
  std::optional<float> eyeDistance;
  std::optional<float> pictureDistance;
  std::optional<float> multiplication;
  std::optional<float> bias;
  std::optional<bool> average;

  unsigned threads = 0;  // 0: all cores
  bool quiet = false;
  bool help = false;
};

// The output name (-o -) that stands for standard output.
inline constexpr const char* kStandardOutputName = "-";

// Parses the arguments by the option table in options.cpp. On a mistake returns false with
// a one-line description in `error` naming the option and the value.
bool ParseToolOptions(int argc, char** argv, ToolOptions& options, std::string& error);

// Whether the options make an animated GIF: --animate, or -o naming a .gif file.
bool IsAnimation(const ToolOptions& options);

// The --help text, made from the same table; `defaultPattern` is shown as the pattern's
// default.
std::string ToolHelpText(const std::string& defaultPattern);
