#include "options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "surface/surface_functions.h"

namespace {

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

bool ParseWhole(std::string_view name, const std::string& text, long low, long high, long& value,
                std::string& error) {
  errno = 0;
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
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

bool ParseNumber(std::string_view name, const std::string& text, float& value, std::string& error) {
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  const auto rounded = static_cast<float>(parsed);
  if (text.empty() || *end != '\0' || !std::isfinite(rounded)) {
    error = std::string(name) + ": " + Quoted(text) + " is not a finite number";
    return false;
  }
  value = rounded;
  return true;
}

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

}  // namespace

bool ParseToolOptions(int argc, char** argv, ToolOptions& options, std::string& error) {
  bool haveFunction = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool inlineValue = false;
    if (arg.rfind("--", 0) == 0) {
      if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg.resize(eq);
        inlineValue = true;
      }
    }
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      continue;
    }
    if (arg == "-q" || arg == "--quiet") {
      options.quiet = true;
      continue;
    }
    static const char* const kWithValue[] = {
        "--surface",          "--function",       "--pattern", "--settings",   "-o",
        "--output",           "--cols",           "--rows",    "--pixel-size", "--eye-distance",
        "--picture-distance", "--multiplication", "--bias",    "--average",    "--threads"};
    bool known = false;
    for (const char* name : kWithValue) known = known || arg == name;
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
      value = argv[++i];
    }
    long whole = 0;
    float number = 0;
    std::int16_t flag = 0;
    if (arg == "--surface") {
      if (value.empty()) return error = "--surface needs a file name", false;
      options.surfacePath = value;
    } else if (arg == "--function") {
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
    } else if (arg == "--cols" || arg == "--rows") {
      if (!ParseWhole(arg, value, -32768, 32767, whole, error)) return false;
      (arg == "--cols" ? options.cols : options.rows) = static_cast<std::int16_t>(whole);
    } else if (arg == "--threads") {
      if (!ParseWhole(arg, value, 1, 4096, whole, error)) return false;
      options.threads = static_cast<unsigned>(whole);
    } else if (arg == "--average") {
      if (!ParseSwitch(arg, value, flag, error)) return false;
      options.average = flag;
    } else {
      if (!ParseNumber(arg, value, number, error)) return false;
      if (arg == "--pixel-size") options.pixelSize = number;
      if (arg == "--eye-distance") options.eyeDistance = number;
      if (arg == "--picture-distance") options.pictureDistance = number;
      if (arg == "--multiplication") options.multiplication = number;
      if (arg == "--bias") options.bias = number;
    }
  }
  if (options.help) return true;
  if (haveFunction == !options.surfacePath.empty()) {
    error = haveFunction ? "give either --surface or --function, not both"
                         : "no surface: give --function 201..205 or --surface FILE";
    return false;
  }
  if (options.outputPath.empty()) {
    error = "no output file: give -o FILE (.bmp, or .png)";
    return false;
  }
  return true;
}

std::string ToolHelpText(const std::string& defaultPattern) {
  return R"(Usage: sterex-render (--function ID | --surface FILE) -o OUTPUT [options]

Renders a single-image stereogram without a window, exactly as Sterex's "Go!" does.
Lengths are in millimetres.

Input:
  --function ID          generate the 640 by 480 surface from a built-in function:
                           201  z = sin(x*x + y*y) / (x*x + y*y)
                           202  z = sin(x) * sin(y)
                           203  z = sin(x + y)
                           204  z = sin(c * atan(y / x)) * sqrt(x*x + y*y)
                           205  z = (x % c) * (y % c) * ((d - x) % c) * ((d - y) % c)
  --surface FILE         read the surface from an 8-bit BMP file; each grey level is a
                         height, brighter is nearer
  --pattern FILE         the 8-bit (256-colour) BMP pattern repeated at the left of every
                         row (default: )" +
         defaultPattern + R"()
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
  --threads N            compute rows on N threads (default: all cores); the picture
                         is the same for every N
  -q, --quiet            no progress bar (it is shown only when stderr is a terminal)
  -h, --help             show this text

Exit status: 0 when the picture was written, 1 when it could not be made, 2 for a
mistake on the command line.
)";
}
