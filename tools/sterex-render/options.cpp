/*
 * Turns the command line into a ToolOptions and holds the help text. ParseToolOptions walks the
 * arguments once, splitting "--name=value" forms, and hands each value to a small parser that
 * checks it and writes the message on failure. Only after the walk does it test how the options
 * fit together, so their order on the command line matters little. The first mistake ends the
 * parse with false and a message, leaving the options partly filled. Scene values are stored only
 * when given, which lets main lay them over the settings file afterwards.
 */
#include "options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "surface/surface_functions.h"

namespace {

// Puts the user's text in quotes for messages, so that an empty value or one with spaces still
// shows.
std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// Accepts the text only when strtol consumes all of it, so "12x" and "1.5" are refused rather than
// cut short. Both bounds are inclusive, and value is written only on success.
bool ParseWhole(std::string_view name, const std::string& text, long low, long high, long& value,
                std::string& error) {
  // strtol sets errno on overflow but does not clear it on success, so a leftover ERANGE would
  // refuse a good number.
  errno = 0;
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  // Empty text needs its own test: strtol then leaves end at the terminator, which looks like a
  // complete parse of 0. A number too big for long is reported here, not as out of range.
  if (text.empty() || *end != '\0' || errno == ERANGE) {
    error = std::string(name) + ": " + Quoted(text) + " is not a whole number";
    return false;
  }
  if (parsed < low || parsed > high) {
    error = std::string(name) + ": " + Quoted(text) + " is outside " + std::to_string(low) +
            " to " + std::to_string(high);
    return false;
  }
  value = parsed;
  return true;
}

// Reads the whole text as a double and narrows it to the float that the settings use. Negative
// numbers pass; limits on the scene values are not this function's concern.
bool ParseNumber(std::string_view name, const std::string& text, float& value, std::string& error) {
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  const auto rounded = static_cast<float>(parsed);
  // Finiteness is tested after narrowing: 1e39 is finite as a double but too large for a float.
  // The same test turns away "inf" and "nan", which strtod accepts.
  if (text.empty() || *end != '\0' || !std::isfinite(rounded)) {
    error = std::string(name) + ": " + Quoted(text) + " is not a finite number";
    return false;
  }
  value = rounded;
  return true;
}

// Gives 1 or 0 as the 16-bit value of the Average setting. The words are compared exactly, so "ON"
// is refused.
bool ParseSwitch(std::string_view name, const std::string& text, std::int16_t& value,
                 std::string& error) {
  for (const char* on : {"on", "1", "yes", "true"}) {
    if (text == on) return value = 1, true;
  }
  for (const char* off : {"off", "0", "no", "false"}) {
    if (text == off) return value = 0, true;
  }
  error = std::string(name) + ": " + Quoted(text) + " is not on or off";
  return false;
}

// False for empty text, which is what makes "8:" and ":42" fail in LooksLikeDots.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Decides only whether the argument after --random-dots belongs to it; ParseDots checks the values
// later. "8:42" is taken, while "--guides" is left for the main loop. "1" is also taken and then
// refused by ParseDots, which gives a clearer message than an unexpected argument would.
bool LooksLikeDots(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return AllDigits(text);
  return AllDigits(text.substr(0, colon)) && AllDigits(text.substr(colon + 1));
}

// N or N:SEED: colours 2 to 256, a seed of 32 bits.
bool ParseDots(const std::string& text, ToolOptions& options, std::string& error) {
  // Without a colon, find gives npos and the substr below covers the whole text. "8:42" sets 8
  // colours and seed 42; "8" sets the colours and leaves the seed at its default of 1.
  const std::size_t colon = text.find(':');
  long colours = 0;
  if (!ParseWhole("--random-dots", text.substr(0, colon), 2, 256, colours, error)) return false;
  options.dotColours = static_cast<int>(colours);
  if (colon != std::string::npos) {
    long seed = 0;
    if (!ParseWhole("--random-dots seed", text.substr(colon + 1), 0, 4294967295L, seed, error))
      return false;
    options.dotSeed = static_cast<std::uint32_t>(seed);
  }
  return true;
}

}  // namespace

// Options that take no value or an optional one are handled first, each ending in continue; the
// rest pass through a table of names and share the code that fetches a value. A repeated
// single-valued option simply overwrites the earlier one, whereas --surface adds to its list.
bool ParseToolOptions(int argc, char** argv, ToolOptions& options, std::string& error) {
  bool haveFunction = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool inlineValue = false;
    // Only long options are split, and at the first equals sign, so "--output=a=b.png" gives the
    // value "a=b.png". Short options such as -o take their value from the next argument.
    if (arg.rfind("--", 0) == 0) {
      if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg.resize(eq);
        inlineValue = true;
      }
    }
    if (arg == "-h" || arg == "--help") {
      // Parsing goes on after a help request, so a malformed option elsewhere is still reported.
      options.help = true;
      continue;
    }
    if (arg == "-q" || arg == "--quiet") {
      options.quiet = true;
      continue;
    }
    // These switches take no value: written with "=", they are not matched here and end as an
    // unknown option below.
    if (!inlineValue && (arg == "--invert" || arg == "--no-dither" || arg == "--guides")) {
      if (arg == "--invert") options.invert = true;
      if (arg == "--no-dither") options.dither = false;
      if (arg == "--guides") options.guides = true;
      continue;
    }
    // With no value at all, the colours and seed keep their defaults. An inline value goes to
    // ParseDots whatever it looks like, so a mistake in it is reported instead of being left for
    // the loop.
    if (arg == "--random-dots") {
      // The value is optional: the next argument is taken when it reads as N or N:SEED.
      if (!inlineValue && i + 1 < argc && LooksLikeDots(argv[i + 1])) {
        value = argv[++i];
        inlineValue = true;
      }
      if (inlineValue && !ParseDots(value, options, error)) return false;
      options.randomDots = true;
      continue;
    }
    if (arg == "--surface") {
      // One or more file names, up to the next option.
      if (inlineValue) {
        // Names after an inline one are still collected by the loop below. That loop stops at a
        // leading dash, so a file name starting with "-" has to be given as "--surface=-name".
        if (value.empty()) return error = "--surface needs a file name", false;
        options.surfacePaths.push_back(value);
      }
      while (i + 1 < argc && argv[i + 1][0] != '-') options.surfacePaths.emplace_back(argv[++i]);
      if (options.surfacePaths.empty()) return error = "--surface needs a file name", false;
      continue;
    }
    // Each name here needs a branch below. The last branch reads its value as a number, so a new
    // option of another kind must get its own branch before it.
    static const char* const kWithValue[] = {
        "--function",       "--pattern",    "--settings",     "-o",
        "--output",         "--output-dir", "--format",       "--cols",
        "--rows",           "--pixel-size", "--eye-distance", "--picture-distance",
        "--multiplication", "--bias",       "--average",      "--threads"};
    bool known = false;
    for (const char* name : kWithValue) known = known || arg == name;
    // Checked before a value is fetched, so an unknown option at the end of the line is called
    // unknown and not said to lack a value.
    if (!known) {
      error = arg.rfind('-', 0) == 0 ? "unknown option " + Quoted(arg)
                                     : "unexpected argument " + Quoted(arg);
      return false;
    }
    if (!inlineValue) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      // The next argument is taken even when it starts with a dash; this is what lets "--bias
      // -2.5" work.
      value = argv[++i];
    }
    long whole = 0;
    float number = 0;
    std::int16_t flag = 0;
    if (arg == "--function") {
      if (!ParseWhole(arg, value, kFirstSurfaceFunction, kLastSurfaceFunction, whole, error))
        return false;
      options.functionId = static_cast<int>(whole);
      haveFunction = true;
    } else if (arg == "--pattern") {
      if (value.empty()) return error = "--pattern needs a file name", false;
      options.patternPath = value;
    } else if (arg == "--settings") {
      if (value.empty()) return error = "--settings needs a file name", false;
      options.settingsPath = value;
    } else if (arg == "-o" || arg == "--output") {
      if (value.empty()) return error = arg + " needs a file name", false;
      options.outputPath = value;
    } else if (arg == "--output-dir") {
      if (value.empty()) return error = "--output-dir needs a folder name", false;
      options.outputDir = value;
    } else if (arg == "--format") {
      if (value != "bmp" && value != "png") {
        return error = "--format: " + Quoted(value) + " is not bmp or png", false;
      }
      options.format = value;
    } else if (arg == "--cols" || arg == "--rows") {
      // The range is just that of the 16-bit setting, so that the cast loses nothing. Zero and
      // negative sizes pass here; main calls RenderCheckSettings once the options are applied.
      if (!ParseWhole(arg, value, -32768, 32767, whole, error)) return false;
      (arg == "--cols" ? options.cols : options.rows) = static_cast<std::int16_t>(whole);
    } else if (arg == "--threads") {
      // Zero is refused because ToolOptions uses it to mean all cores.
      if (!ParseWhole(arg, value, 1, 4096, whole, error)) return false;
      options.threads = static_cast<unsigned>(whole);
    } else if (arg == "--average") {
      if (!ParseSwitch(arg, value, flag, error)) return false;
      options.average = flag;
    } else {
      // What remains of the table are the five lengths and factors, all floats.
      if (!ParseNumber(arg, value, number, error)) return false;
      if (arg == "--pixel-size") options.pixelSize = number;
      if (arg == "--eye-distance") options.eyeDistance = number;
      if (arg == "--picture-distance") options.pictureDistance = number;
      if (arg == "--multiplication") options.multiplication = number;
      if (arg == "--bias") options.bias = number;
    }
  }
  // Help needs no surface or output, so it returns before the checks that demand them.
  if (options.help) return true;
  // The two sides are equal when both kinds of surface were given or neither was, which are the
  // two mistakes; haveFunction then tells which one it is.
  if (haveFunction == !options.surfacePaths.empty()) {
    error = haveFunction ? "give either --surface or --function, not both"
                         : "no surface: give --function 201..205 or --surface FILE";
    return false;
  }
  if (options.randomDots && !options.patternPath.empty()) {
    error = "give either --pattern or --random-dots, not both";
    return false;
  }
  // A folder output allows several surfaces and a format, so it returns here. The checks below are
  // for a single output file only.
  if (!options.outputDir.empty()) {
    if (!options.outputPath.empty()) {
      error = "give either -o or --output-dir, not both";
      return false;
    }
    return true;
  }
  if (!options.format.empty()) {
    error = "--format goes with --output-dir (with -o the name's extension decides)";
    return false;
  }
  if (options.surfacePaths.size() > 1) {
    error = "several surfaces need --output-dir DIR";
    return false;
  }
  if (options.outputPath.empty()) {
    error = "no output file: give -o FILE (.bmp, or .png)";
    return false;
  }
  return true;
}

// The text is a raw string cut in two so that the default pattern can be inserted after "or when
// it names none". Line breaks and spaces inside it are printed as they stand. Defaults, ranges and
// function numbers are written out by hand here, so a change to them elsewhere must be repeated in
// this text.
std::string ToolHelpText(const std::string& defaultPattern) {
  return R"(Usage: sterex-render (--function ID | --surface FILE...) (-o OUTPUT | --output-dir DIR)
                     [options]

Renders a single-image stereogram without a window, exactly as Sterex's "Go!" does.
Lengths are in millimetres.

Input:
  --function ID          generate the 640 by 480 surface from a built-in function:
                           201  z = sin(x*x + y*y) / (x*x + y*y)
                           202  z = sin(x) * sin(y)
                           203  z = sin(x + y)
                           204  z = sin(c * atan(y / x)) * sqrt(x*x + y*y)
                           205  z = (x % c) * (y % c) * ((d - x) % c) * ((d - y) % c)
  --surface FILE...      read the surface (depth map) from each FILE: PNG (grey of 1 to
                         16 bits, RGB, RGBA, palette), JPEG, or BMP (1, 4, 8 or 24
                         bits). Brighter is nearer. Colours become grey by luminance,
                         0.299 red + 0.587 green + 0.114 blue; alpha is ignored. A 16-bit
                         map keeps its precision (level 65535 stands where 255 does); the
                         pixel values of an 8-bit BMP are its levels, as in Sterex.
  --invert               swap near and far (for maps made the other way round, and for
                         cross-eyed viewing)
  --pattern FILE         the pattern repeated at the left of every row: an 8-bit BMP as
                         Sterex takes it, or PNG, JPEG, or BMP of 1, 4 or 24 bits; true
                         colour is reduced to 256 colours (dithered)
  --no-dither            reduce a true-colour pattern without dithering
  --random-dots [N[:SEED]]
                         no pattern file: random dots of N colours (2 to 256; default 2,
                         black and white) from SEED (default 1), the same on every machine,
                         as wide as the widest strip the picture needs
                         Without --pattern or --random-dots, the pattern the settings file
                         names under DefaultPattern (the one Sterex last loaded: a bare
                         name is looked for in the current directory, then in the data
                         folder), or when it names none )" +
         defaultPattern + R"(
  --settings FILE        scene settings in the STEREX.INI format (default: STEREX.INI in
                         the Sterex settings directory if it exists, else the defaults)

Scene (each overrides the settings file):
  --cols N               picture width in pixels (default 800)
  --rows N               picture height in pixels (default 600)
  --pixel-size MM        size of one picture pixel, mm (default 0.5)
  --eye-distance MM      distance between the eyes, mm (default 90)
  --picture-distance MM  distance from the eyes to the picture plane, mm (default 300)
  --multiplication F     factor from grey levels to depth, no unit (default 1)
  --bias MM              depth offset of the surface, mm; used with --average off
                         (default 0)
  --average on|off       use the surface's mean level as the bias (default on)

Output:
  -o, --output FILE      the picture: a BMP file, or PNG when FILE ends in .png; written
                         whole or not at all
  --output-dir DIR       one picture per surface in DIR, named after it (a.png gives
                         DIR/a.bmp); a surface that fails is reported and the others are
                         still made. The next surfaces are read, and finished pictures
                         written, while a picture is rendered
  --format bmp|png       the pictures' format with --output-dir (default bmp)
  --guides               add a band above the picture with two marks as far apart as the
                         scene's far plane repeats: fuse them into one first
  --threads N            compute rows on N threads (default: all cores); the picture
                         is the same for every N
  -q, --quiet            no progress bar (it is shown only when stderr is a terminal)
  -h, --help             show this text

Examples:
  sterex-render --function 204 -o waves.png
  sterex-render --surface depth16.png --pattern leaves.jpg --guides -o scene.png
  sterex-render --surface shots/*.jpg --random-dots 8:42 --output-dir out --format png

Exit status: 0 when every picture was written, 1 when one could not be made, 2 for a
mistake on the command line.
)";
}
