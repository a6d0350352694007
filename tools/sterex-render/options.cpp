/*
 * Turns the command line into a ToolOptions and writes the --help text, both from one table,
 * kOptions. ParseToolOptions looks each argument up with FindOption, then ReadOption finds the
 * value, Store converts it as the row's destination type demands, and the row's rule, if it has
 * one, looks at the result. Checks between options wait until the last argument is read, so the
 * order of the options doesn't matter to them. A step that fails returns false with `error` set,
 * and the options may by then be partly filled. ToolHelpText walks the same rows again, grouped by
 * section.
 */
#include "options.h"

#include <strings.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "image/png_file.h"
#include "surface/surface_functions.h"

namespace {

// A switch that clears its flag (--no-dither).
struct Clears {
  // The variant already has a plain `bool ToolOptions::*` alternative that sets its flag, so
  // clearing needs a type of its own for ReadOption to tell the two apart.
  bool ToolOptions::*flag;
};

// Where an option's value goes, which also says how its text is read:
//   bool                      a switch; it takes no value
//   Clears                    a switch that clears its flag
//   int, unsigned, int16_t    a whole number from `low` to `high`
//   float                     a finite number
//   bool (optional)           on or off (also 1/0, yes/no, true/false)
//   std::string               a name that is not empty; with an argument such as
//                             "bmp|png", one of the words it lists
//   std::vector<std::string>  one or more file names, up to the next option
using Destination =
    std::variant<bool ToolOptions::*, Clears, int ToolOptions::*, unsigned ToolOptions::*,
                 std::optional<std::int16_t> ToolOptions::*, std::optional<float> ToolOptions::*,
                 std::optional<bool> ToolOptions::*, std::string ToolOptions::*,
                 std::vector<std::string> ToolOptions::*>;

// A rule run on the value's text once the destination has taken it (or, for a switch, when
// it was given a value); false refuses the argument with a one-line `error`.
using ValueRule = bool (*)(const std::string& name, const std::string& value, ToolOptions& options,
                           std::string& error);

// Decides only where --help lists a row; reading ignores it. A new value also needs a title in
// kSections inside ToolHelpText, or its options are accepted but not listed.
enum class Section { Input, Scene, Output, Animation };

// Rows fill this aggregate with designated initializers, which C++ requires in declaration order,
// so moving a member here means moving it in the rows too. A row that leaves out `section` lands
// in Input without any message, and one that leaves out `destination` becomes a switch with a null
// member pointer.
struct ToolOption {
  const char* name;                // --name
  const char* alias = nullptr;     // a short name, such as -o
  // More than help text for a std::string destination: Store searches it for '|' to find a list of
  // words, and "DIR" changes the wording of an error. Such a row must therefore have one, since
  // the search would be given a null pointer.
  const char* argument = nullptr;  // the value as --help shows it; none for a switch
  Destination destination;
  // Both ends are allowed. Store casts to the field's type after this check alone, so the bounds
  // must fit that type. Left out, they admit only 0.
  long low = 0;  // the range of a whole number
  long high = 0;
  ValueRule rule = nullptr;
  // A switch whose value is optional: the next argument is its value when this accepts it.
  bool (*takesNext)(std::string_view next) = nullptr;
  // Looked at only when `takesNext` is null; a switch that has `takesNext` uses its value.
  bool ignoresValue = false;  // a switch that accepts and ignores "=value" (--quiet=1)
  Section section;
  // Lines of --help after the name; "{pattern}" stands for the default pattern.
  const char* help;
};

// The next argument is --random-dots' value when it begins as N or N:SEED does; a value
// that goes wrong after that is refused by name (no argument stands on its own).
bool BeginsWithDigit(std::string_view next) {
  // With "--random-dots 8:42" the second argument is taken; with "--random-dots -o x.bmp" the -o
  // is left to be read as an option. Something like "8x" is taken too, and ParseWhole then refuses
  // it under the option's name.
  return !next.empty() && next[0] >= '0' && next[0] <= '9';
}

// Declared ahead of its body because the table below needs its address.
bool ParseDots(const std::string& name, const std::string& text, ToolOptions& options,
               std::string& error);

// Notes an option that only an animation takes, for the check once all are read.
bool NoteAnimationOption(const std::string& name, const std::string&, ToolOptions& options,
                         std::string&) {
  // Keeps the first such option typed, so "--loop 2 --fps 5" without an animation is reported as
  // --loop. It can't be refused on the spot, because the -o NAME.gif that makes the run an
  // animation may come later.
  if (options.animationOption.empty()) options.animationOption = name;
  return true;
}

// The options, in the order --help shows them within each section. Adding an option is a
// row here (and its field in ToolOptions), with a rule when its value needs more than the
// destination's reading.
const ToolOption kOptions[] = {
    {.name = "--function",
     .argument = "ID",
     .destination = &ToolOptions::functionId,
     .low = kFirstSurfaceFunction,
     .high = kLastSurfaceFunction,
     .section = Section::Input,
     .help = "generate the 640 by 480 surface from a built-in function:\n"
             "  201  z = sin(x*x + y*y) / (x*x + y*y)\n"
             "  202  z = sin(x) * sin(y)\n"
             "  203  z = sin(x + y)\n"
             "  204  z = sin(c * atan(y / x)) * sqrt(x*x + y*y)\n"
             "  205  z = (x % c) * (y % c) * ((d - x) % c) * ((d - y) % c)"},
    {.name = "--surface",
     .argument = "FILE...",
     .destination = &ToolOptions::surfacePaths,
     .section = Section::Input,
     .help = "read the surface (depth map) from each FILE: PNG (grey of 1 to\n"
             "16 bits, RGB, RGBA, palette), JPEG, or uncompressed BMP (1, 4,\n"
             "8 or 24 bits). Brighter is nearer. Colours become grey by\n"
             "luminance, 0.299 red + 0.587 green + 0.114 blue; alpha is ignored.\n"
             "A 16-bit map keeps its precision (level 65535 stands where 255\n"
             "does); the pixel values of an 8-bit BMP are its levels, as in\n"
             "Sterex."},
    {.name = "--invert",
     .destination = &ToolOptions::invert,
     .section = Section::Input,
     .help = "swap near and far (for maps made the other way round, and for\n"
             "cross-eyed viewing)"},
    {.name = "--pattern",
     .argument = "FILE",
     .destination = &ToolOptions::patternPath,
     .section = Section::Input,
     .help = "the pattern repeated at the left of every row: an 8-bit BMP as\n"
             "Sterex takes it, or PNG, JPEG, or BMP of 1, 4 or 24 bits (BMP\n"
             "files uncompressed); true colour is reduced to 256 colours\n"
             "(dithered)"},
    {.name = "--no-dither",
     .destination = Clears{&ToolOptions::dither},
     .section = Section::Input,
     .help = "reduce a true-colour pattern without dithering"},
    {.name = "--fit-pattern",
     .destination = &ToolOptions::fitPattern,
     .section = Section::Input,
     .help = "widen a pattern narrower than the widest strip the picture needs\n"
             "to that strip (its columns repeated), so that no strip repeats it:\n"
             "a repeat inside the strip can make the eyes lock at a wrong depth.\n"
             "Without it such a pattern is used as it is, with a warning. In an\n"
             "animation every frame takes the pattern widened to a quarter of\n"
             "the picture, the widest strip any frame can have, so it stands still"},
    {.name = "--random-dots",
     .argument = "[N[:SEED]]",
     .destination = &ToolOptions::randomDots,
     .rule = ParseDots,
     .takesNext = BeginsWithDigit,
     .section = Section::Input,
     .help = "no pattern file: random dots of N colours (2 to 256; default 2,\n"
             "black and white) from SEED (default 1), the same on every machine,\n"
             "as wide as the widest strip the picture needs\n"
             "Without --pattern or --random-dots, the pattern the settings file\n"
             "names under DefaultPattern (the one Sterex last loaded: a bare\n"
             "name is looked for in the current directory, then in the data\n"
             "folder), or when it names none {pattern}"},
    {.name = "--settings",
     .argument = "FILE",
     .destination = &ToolOptions::settingsPath,
     .section = Section::Input,
     .help = "scene settings in the STEREX.INI format (default: STEREX.INI in\n"
             "the Sterex settings directory if it exists, else the defaults)"},

    {.name = "--cols",
     .argument = "N",
     .destination = &ToolOptions::cols,
     .low = -32768,
     .high = 32767,
     .section = Section::Scene,
     .help = "picture width in pixels (default 800)"},
    {.name = "--rows",
     .argument = "N",
     .destination = &ToolOptions::rows,
     .low = -32768,
     .high = 32767,
     .section = Section::Scene,
     .help = "picture height in pixels (default 600)"},
    {.name = "--pixel-size",
     .argument = "MM",
     .destination = &ToolOptions::pixelSize,
     .section = Section::Scene,
     .help = "size of one picture pixel, mm (default 0.5)"},
    {.name = "--eye-distance",
     .argument = "MM",
     .destination = &ToolOptions::eyeDistance,
     .section = Section::Scene,
     .help = "distance between the eyes, mm (default 90)"},
    {.name = "--picture-distance",
     .argument = "MM",
     .destination = &ToolOptions::pictureDistance,
     .section = Section::Scene,
     .help = "distance from the eyes to the picture plane, mm (default 300)"},
    {.name = "--multiplication",
     .argument = "F",
     .destination = &ToolOptions::multiplication,
     .section = Section::Scene,
     .help = "factor from grey levels to depth, no unit (default 1)"},
    {.name = "--bias",
     .argument = "MM",
     .destination = &ToolOptions::bias,
     .section = Section::Scene,
     .help = "depth offset of the surface, mm; used with --average off\n"
             "(default 0)"},
    {.name = "--average",
     .argument = "on|off",
     .destination = &ToolOptions::average,
     .section = Section::Scene,
     .help = "use the surface's mean level as the bias (default on)"},

    {.name = "--output",
     .alias = "-o",
     .argument = "FILE",
     .destination = &ToolOptions::outputPath,
     .section = Section::Output,
     .help = "the picture: a BMP file, or PNG when FILE ends in .png (a name\n"
             "ending in .jpg, .tif, .webp or another format it does not write\n"
             "is refused); written whole or not at all. A link is followed; a\n"
             "FIFO or device is written in place. - writes the picture to\n"
             "standard output (BMP, or PNG with --format png)"},
    {.name = "--output-dir",
     .argument = "DIR",
     .destination = &ToolOptions::outputDir,
     .section = Section::Output,
     .help = "one picture per surface in DIR, named after it (a.png gives\n"
             "DIR/a.bmp); a surface that fails is reported and the others are\n"
             "still made. The next surfaces are read, and finished pictures\n"
             "written, while a picture is rendered"},
    {.name = "--format",
     .argument = "bmp|png",
     .destination = &ToolOptions::format,
     .section = Section::Output,
     .help = "the pictures' format with --output-dir or -o - (default bmp)"},
    {.name = "--guides",
     .destination = &ToolOptions::guides,
     .section = Section::Output,
     .help = "add a band above the picture with two marks as far apart as the\n"
             "scene's far plane repeats: fuse them into one first"},
    {.name = "--oversample",
     .argument = "K",
     .destination = &ToolOptions::oversample,
     .low = 2,
     .high = 8,
     .section = Section::Output,
     .help = "compute K columns for every picture column (2 to 8) and average\n"
             "them in linear light: depth in steps of 1/K pixel of separation\n"
             "instead of whole pixels, for smooth slopes that otherwise show as\n"
             "terraces. The picture is a 24-bit PNG of the same size (PNG output\n"
             "only); it takes about K times as long"},
    {.name = "--threads",
     .argument = "N",
     .destination = &ToolOptions::threads,
     .low = 1,
     .high = 4096,
     .section = Section::Output,
     .help = "compute rows on N threads (default: all cores); the picture\n"
             "is the same for every N"},
    {.name = "--animate",
     .destination = &ToolOptions::animate,
     .section = Section::Animation,
     .help = "make one animated GIF of the surfaces, one frame each in the order\n"
             "given (a shell glob such as f*.png gives them sorted); the same as\n"
             "an output name ending in .gif, and with -o - the GIF goes to\n"
             "standard output. Every frame is the picture a run on that surface\n"
             "alone makes (but --fit-pattern widens the pattern once for the\n"
             "whole animation); after the first, each frame stores only the\n"
             "rectangle that changed. The GIF's colours are the pattern's. The\n"
             "depth maps must all have the size of the first, and a frame that\n"
             "cannot be made stops the run: the GIF is written whole or not at\n"
             "all. With --average on the bias follows each frame's mean level;\n"
             "--average off keeps the background still"},
    {.name = "--fps",
     .argument = "N",
     .destination = &ToolOptions::fps,
     .low = 1,
     .high = 100,
     .rule = NoteAnimationOption,
     .section = Section::Animation,
     .help = "frames a second (default 10); GIF counts time in hundredths of a\n"
             "second, and browsers show frames faster than 50 a second slower"},
    {.name = "--delay",
     .argument = "MS",
     .destination = &ToolOptions::delayMs,
     .low = 10,
     .high = 655350,
     .rule = NoteAnimationOption,
     .section = Section::Animation,
     .help = "show each frame MS milliseconds instead (to the nearest 10)"},
    {.name = "--loop",
     .argument = "N",
     .destination = &ToolOptions::plays,
     .low = 0,
     .high = 65536,
     .rule = NoteAnimationOption,
     .section = Section::Animation,
     .help = "play the animation N times (default 0: for ever)"},
    {.name = "--dynamic-dots",
     .destination = &ToolOptions::dynamicDots,
     .section = Section::Animation,
     .help = "with --random-dots and several surfaces: new dots in every picture,\n"
             "so that only the moving shape is seen. Picture K (from 0) takes\n"
             "its dots from SEED + K and its colours from SEED, the same on every\n"
             "machine; without it the dots stay put"},
    {.name = "--quiet",
     .alias = "-q",
     .destination = &ToolOptions::quiet,
     .ignoresValue = true,
     .section = Section::Output,
     .help = "no progress bar (it is shown only when stderr is a terminal)"},
    {.name = "--help",
     .alias = "-h",
     .destination = &ToolOptions::help,
     .ignoresValue = true,
     .section = Section::Output,
     .help = "show this text"},
};

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// Reads decimal text in full and checks it against `low` and `high`, both included; `value` is
// written only on success. For --threads, "12x" stops at the x and is not a whole number, while
// "5000" is one but lies outside 1 to 4096. As strtol does, it accepts leading white space and a
// sign.
bool ParseWhole(std::string_view name, const std::string& text, long low, long high, long& value,
                std::string& error) {
  // strtol sets errno on overflow but doesn't reset it on success, so an ERANGE left by an earlier
  // call would make a good number look out of range.
  errno = 0;
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  // The empty text needs its own test: strtol leaves `end` on the terminator there, so the second
  // half alone would read it as 0.
  if (text.empty() || *end != '\0') {
    error = std::string(name) + ": " + Quoted(text) + " is not a whole number";
    return false;
  }
  // On overflow strtol returns the nearest long, which could pass a range reaching that limit;
  // errno tells the two cases apart.
  if (errno == ERANGE || parsed < low || parsed > high) {
    error = std::string(name) + ": " + Quoted(text) + " is outside " + std::to_string(low) +
            " to " + std::to_string(high);
    return false;
  }
  value = parsed;
  return true;
}

// Accepts what strtod does, exponents included, if the whole text is used up. The decimal point is
// the one of the current C locale.
bool ParseNumber(std::string_view name, const std::string& text, float& value, std::string& error) {
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  // Finiteness is tested after narrowing to float, because the field holds a float: 1e39 is finite
  // as a double but too large for a float, and is refused. The words "inf" and "nan", which strtod
  // reads, fail the same test.
  const auto rounded = static_cast<float>(parsed);
  if (text.empty() || *end != '\0' || !std::isfinite(rounded)) {
    error = std::string(name) + ": " + Quoted(text) + " is not a finite number";
    return false;
  }
  value = rounded;
  return true;
}

// The words must match exactly, including case, so "On" is refused. The result says whether the
// text was understood; the setting itself goes to `value`.
bool ParseSwitch(std::string_view name, const std::string& text, bool& value, std::string& error) {
  for (const char* on : {"on", "1", "yes", "true"}) {
    // The comma expression stores the setting first and then returns true for success; in the loop
    // for the off words it likewise stores false but still returns true.
    if (text == on) return value = true, true;
  }
  for (const char* off : {"off", "0", "no", "false"}) {
    if (text == off) return value = false, true;
  }
  error = std::string(name) + ": " + Quoted(text) + " is not on or off";
  return false;
}

// N or N:SEED: colours 2 to 256, a seed of 32 bits.
bool ParseDots(const std::string& name, const std::string& text, ToolOptions& options,
               std::string& error) {
  // Without a colon `find` gives npos, and substr(0, npos) is the whole text. "8:42" splits at
  // index 1 into 8 colours and seed 42.
  const std::size_t colon = text.find(':');
  long colours = 0;
  if (!ParseWhole(name, text.substr(0, colon), 2, 256, colours, error)) return false;
  options.dotColours = static_cast<int>(colours);
  // A bare "8" leaves dotSeed as it was. "8:" does have a colon, so its empty seed reaches
  // ParseWhole and is refused instead of being taken as the default.
  if (colon != std::string::npos) {
    long seed = 0;
    // The longer name makes the message say which half was wrong, as in "--random-dots seed: 'x'
    // is not a whole number".
    if (!ParseWhole(name + " seed", text.substr(colon + 1), 0, 4294967295L, seed, error))
      return false;
    options.dotSeed = static_cast<std::uint32_t>(seed);
  }
  return true;
}

// One of the words of an argument such as "bmp|png"; false with the words listed.
bool ParseChoice(const std::string& name, const std::string& text, std::string_view words,
                 std::string& error) {
  // Collects the words passed over, so that a failure can list them. For "gif" against "bmp|png"
  // the loop compares "bmp", moves to index 4, compares "png", and ends with "--format: 'gif' is
  // not bmp or png".
  std::string listed;
  for (std::size_t start = 0;;) {
    const std::size_t bar = words.find('|', start);
    // For the last word `bar` is npos and the count becomes huge; substr cuts it at the end of the
    // text.
    const std::string_view word = words.substr(start, bar - start);
    if (text == word) return true;
    listed += (listed.empty() ? "" : " or ") + std::string(word);
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  error = name + ": " + Quoted(text) + " is not " + listed;
  return false;
}

// An output name that asks for an image format the tool does not write: the picture would
// be a BMP or GIF under a name that viewers and uploads take for something else.
bool NamesAnotherImageFormat(const std::string& path, std::string& error) {
  static const char* const kOthers[] = {".jpg", ".jpeg", ".jpe",  ".tif", ".tiff", ".webp",
                                        ".jxl", ".avif", ".heic", ".ppm", ".pgm"};
  // A dot before the last slash belongs to a folder: "shots.jpg/out" has no extension and passes.
  // True here means refuse, which is why the callers negate the result.
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  const std::string extension = path.substr(dot);
  for (const char* other : kOthers) {
    // Case is ignored, so ".JPG" is caught like ".jpg". An extension not in the list passes, as
    // does a name without one, including the lone "-" for standard output.
    if (strcasecmp(extension.c_str(), other) == 0) {
      error = path + ": the tool writes BMP, PNG (.png) or GIF (.gif) files, not " + extension;
      return true;
    }
  }
  return false;
}

// Goes by the destination's type and not by a missing `argument`: --random-dots shows an argument
// in --help and is still a switch. An optional bool, as for --average, is not one, because it must
// be given on or off.
bool IsSwitch(const ToolOption& option) {
  return std::holds_alternative<bool ToolOptions::*>(option.destination) ||
         std::holds_alternative<Clears>(option.destination);
}

// Names must match in full, so there are no abbreviations and no joined short options: "-qo" is
// unknown. The pointer returned refers to the static table and stays valid for the whole run.
const ToolOption* FindOption(std::string_view name) {
  for (const ToolOption& option : kOptions) {
    if (name == option.name || (option.alias != nullptr && name == option.alias)) return &option;
  }
  return nullptr;
}

// The arguments, read one at a time.
struct Arguments {
  int argc;
  char** argv;
  // Index of the argument being read. Take moves it onto the value it returns, so the loop's own
  // increment in ParseToolOptions then steps past that value.
  int i;
  bool HasNext() const { return i + 1 < argc; }
  // Next and Take don't check the bounds; call them only after HasNext has said true.
  const char* Next() const { return argv[i + 1]; }
  const char* Take() { return argv[++i]; }
};

// Stores a value given to `option` under the name typed, `name`.
bool Store(const ToolOption& option, const std::string& name, const std::string& value,
           ToolOptions& options, std::string& error) {
  // Shared by the int and unsigned destinations. `decltype(field)` is a reference, which has to be
  // stripped before it can name the type to cast to. The cast keeps the value as long as the row's
  // range fits the field.
  const auto whole = [&](auto& field) {
    long parsed = 0;
    if (!ParseWhole(name, value, option.low, option.high, parsed, error)) return false;
    field = static_cast<std::remove_reference_t<decltype(field)>>(parsed);
    return true;
  };
  const Destination& d = option.destination;
  // get_if returns a pointer to the alternative, which is itself a pointer to a member.
  // `options.**p` therefore reads as options.*(*p), the field in this ToolOptions.
  if (auto* p = std::get_if<int ToolOptions::*>(&d)) return whole(options.**p);
  if (auto* p = std::get_if<unsigned ToolOptions::*>(&d)) return whole(options.**p);
  if (auto* p = std::get_if<std::optional<std::int16_t> ToolOptions::*>(&d)) {
    long parsed = 0;
    if (!ParseWhole(name, value, option.low, option.high, parsed, error)) return false;
    // The optional records that the option was given at all, so an explicit 0 differs from
    // silence; the same holds for the float and bool fields below.
    options.** p = static_cast<std::int16_t>(parsed);
    return true;
  }
  if (auto* p = std::get_if<std::optional<float> ToolOptions::*>(&d)) {
    float number = 0;
    if (!ParseNumber(name, value, number, error)) return false;
    options.** p = number;
    return true;
  }
  if (auto* p = std::get_if<std::optional<bool> ToolOptions::*>(&d)) {
    bool on = false;
    if (!ParseSwitch(name, value, on, error)) return false;
    options.** p = on;
    return true;
  }
  if (auto* p = std::get_if<std::string ToolOptions::*>(&d)) {
    // A '|' in the help argument makes the value a choice: "bmp|png" admits just those two words.
    // Other string options take any text that isn't empty, so adding a '|' to a row for looks
    // would change what it accepts.
    if (std::strchr(option.argument, '|') != nullptr) {
      if (!ParseChoice(name, value, option.argument, error)) return false;
    } else if (value.empty()) {
      // "--output-dir=" is answered with "needs a folder name" and "--output=" with "needs a file
      // name".
      error = name + " needs a " +
              (std::string_view(option.argument) == "DIR" ? "folder" : "file") + " name";
      return false;
    }
    options.** p = value;
    return true;
  }
  // Reached only for switches and file lists, which ReadOption deals with before it would call
  // here. A new type in Destination needs its own branch above, or its value would be accepted and
  // dropped.
  return true;
}

// Reads the option named `name` (as typed) at args.i, with the value after '=' if there
// was one.
bool ReadOption(const ToolOption& option, const std::string& name,
                const std::optional<std::string>& inlineValue, Arguments& args,
                ToolOptions& options, std::string& error) {
  if (IsSwitch(option)) {
    std::optional<std::string> value = inlineValue;
    if (option.takesNext != nullptr) {
      // A value after '=' wins and leaves the next argument alone. Otherwise the next argument is
      // consumed only if the row's test accepts it.
      if (!value && args.HasNext() && option.takesNext(args.Next())) value = args.Take();
    } else if (value && !option.ignoresValue) {
      // A plain switch refuses any "=value", so "--invert=0" is an error and can't turn the switch
      // on by surprise.
      error = "unknown option " + Quoted(name);
      return false;
    }
    // Runs only when there is a value; a bare --random-dots leaves the number of colours and the
    // seed as they were. It comes before the flag is touched, so a refused value doesn't set it.
    if (value && option.rule != nullptr && !option.rule(name, *value, options, error)) {
      return false;
    }
    // IsSwitch has established that one of these two alternatives is held, so just one of the
    // lines acts.
    if (auto* p = std::get_if<bool ToolOptions::*>(&option.destination)) options.** p = true;
    if (auto* p = std::get_if<Clears>(&option.destination)) options.*(p->flag) = false;
    return true;
  }
  if (auto* p = std::get_if<std::vector<std::string> ToolOptions::*>(&option.destination)) {
    // Files are appended, so repeating the option adds to the list: "--surface a.png --surface
    // b.png" gives both, in that order.
    std::vector<std::string>& files = options.**p;
    const std::string missing = name + " needs a file name";
    if (inlineValue) {
      if (inlineValue->empty()) return error = missing, false;
      files.push_back(*inlineValue);
    }
    // Runs after an inline value too, so "--surface=a.png b.png" names two files. A leading '-'
    // ends the list; a file whose name starts that way can be given as "./-x.png" or directly
    // after the '='.
    while (args.HasNext() && args.Next()[0] != '-') {
      if (args.Next()[0] == '\0') return error = missing, false;  // as "--surface="
      files.emplace_back(args.Take());
    }
    if (files.empty()) return error = missing, false;
    return option.rule == nullptr || option.rule(name, files.back(), options, error);
  }
  std::string value;
  if (inlineValue) {
    value = *inlineValue;
  } else if (args.HasNext()) {
    // The next argument is taken whatever it starts with, which is what lets "--bias -5" and "-o
    // -" work. It also means that "-o --quiet" names a file "--quiet".
    value = args.Take();
  } else {
    error = name + " needs a value";
    return false;
  }
  // Store goes first because a rule may look at the field just filled. A repeated option
  // overwrites the earlier value, so the last one counts.
  if (!Store(option, name, value, options, error)) return false;
  return option.rule == nullptr || option.rule(name, value, options, error);
}

}  // namespace

bool ParseToolOptions(int argc, char** argv, ToolOptions& options, std::string& error) {
  // Starts at 1 to pass over the program's name.
  for (Arguments args{argc, argv, 1}; args.i < argc; ++args.i) {
    std::string name = argv[args.i];
    std::optional<std::string> inlineValue;
    // Only names with two dashes are split, so "-o=x.png" is looked up whole and not found. The
    // split is at the first '=', and "--surface=a=b.png" keeps "a=b.png" as the value.
    if (name.rfind("--", 0) == 0) {
      if (const std::size_t eq = name.find('='); eq != std::string::npos) {
        // The value must be copied out before the next line cuts it off the name.
        inlineValue = name.substr(eq + 1);
        name.resize(eq);
      }
    }
    const ToolOption* option = FindOption(name);
    if (option == nullptr) {
      // The leading dash picks the wording: a stray "picture.bmp" is an unexpected argument, not
      // an unknown option.
      error = name.rfind('-', 0) == 0 ? "unknown option " + Quoted(name)
                                      : "unexpected argument " + Quoted(name);
      return false;
    }
    if (!ReadOption(*option, name, inlineValue, args, options, error)) return false;
  }
  // Leaves before the checks below, so --help works without a surface or an output. A mistake in
  // reading, as in "--help --bogus", has already been refused.
  if (options.help) return true;
  // 0 stands for no --function.
  const bool haveFunction = options.functionId != 0;
  // The two sides are equal when both sources were given or neither was; exactly one source makes
  // them differ and passes.
  if (haveFunction == !options.surfacePaths.empty()) {
    error = haveFunction ? "give either --surface or --function, not both"
                         : "no surface: give --function 201..205 or --surface FILE";
    return false;
  }
  if (options.randomDots && !options.patternPath.empty()) {
    error = "give either --pattern or --random-dots, not both";
    return false;
  }
  // The row accepts 2 to 8, so a value above 1 means that the option was given.
  if (options.oversample > 1) {
    // A folder or standard output has no file extension to go by, so --format decides there, and
    // leaving it out doesn't count as PNG. For a named file the name decides.
    const bool png = !options.outputDir.empty() || options.outputPath == kStandardOutputName
                         ? options.format == "png"
                         : NamesPngFile(options.outputPath);
    // With no output at all this stays silent, so that the later checks can report the missing
    // output instead.
    if (!png && (!options.outputDir.empty() || !options.outputPath.empty())) {
      error =
          "--oversample makes a true-colour PNG picture: give -o FILE.png, or --format png "
          "with --output-dir";
      return false;
    }
  }
  if (options.dynamicDots && !options.randomDots) {
    error = "--dynamic-dots goes with --random-dots";
    return false;
  }
  // 0 means not given for both; their ranges start at 1 and 10, so it can't be typed.
  if (options.fps != 0 && options.delayMs != 0) {
    error = "give either --fps or --delay, not both";
    return false;
  }
  // This branch always returns, so the checks after it concern still pictures only.
  if (IsAnimation(options)) {
    // Still needed after the PNG check above, which lets --animate through when no output is
    // named.
    if (options.oversample > 1) {
      error = "--oversample makes true-colour pictures; an animated GIF has the pattern's colours";
      return false;
    }
    if (!options.outputDir.empty()) {
      error = "an animation is one file: give -o NAME.gif, not --output-dir";
      return false;
    }
    if (!options.format.empty()) {
      error = "--format goes with --output-dir (an animation is a GIF file)";
      return false;
    }
    if (options.outputPath.empty()) {
      error = "no output file: give -o NAME.gif, or --animate -o - for standard output";
      return false;
    }
    // With --animate the name need not end in .gif, so "--animate -o scene.webp" gets this far and
    // is refused here.
    return !NamesAnotherImageFormat(options.outputPath, error);
  }
  // Holds the name noted by NoteAnimationOption. It can be judged only now that the run is known
  // not to be an animation.
  if (!options.animationOption.empty()) {
    error = options.animationOption + " goes with an animation: give -o NAME.gif";
    return false;
  }
  if (!options.outputDir.empty()) {
    if (!options.outputPath.empty()) {
      error = "give either -o or --output-dir, not both";
      return false;
    }
    // Skips the checks below, which suit a single output file: with a folder, --format and several
    // surfaces are both allowed.
    return true;
  }
  if (!options.format.empty() && options.outputPath != kStandardOutputName) {
    error = "--format goes with --output-dir or -o - (with -o FILE the name's extension decides)";
    return false;
  }
  // Tested before the missing output, so several surfaces without any output get the advice that
  // fits them.
  if (options.surfacePaths.size() > 1) {
    error = "several surfaces need --output-dir DIR, or -o NAME.gif for an animation";
    return false;
  }
  if (options.outputPath.empty()) {
    error = "no output file: give -o FILE (.bmp, or .png)";
    return false;
  }
  return !NamesAnotherImageFormat(options.outputPath, error);
}

bool IsAnimation(const ToolOptions& options) {
  const std::string& out = options.outputPath;
  // Compares the last four characters, ignoring case. The length is checked first because for a
  // shorter name the pointer would start before the text. The number of surfaces plays no part:
  // one surface with a .gif name is an animation too.
  return options.animate ||
         (out.size() >= 4 && strcasecmp(out.c_str() + out.size() - 4, ".gif") == 0);
}

namespace {

constexpr std::size_t kHelpColumn = 25;  // where the lines after the names start

// Appends one row: the names on the left and the help from column 25 on. "  --cols N" has 10
// characters and gets 15 spaces.
void AppendOptionHelp(const ToolOption& option, const std::string& defaultPattern,
                      std::string& text) {
  std::string names = "  ";
  if (option.alias != nullptr) names += std::string(option.alias) + ", ";
  names += option.name;
  if (option.argument != nullptr) names += std::string(" ") + option.argument;
  text += names;
  // At least two spaces must separate names and help. "  --picture-distance MM" has 23 characters
  // and just fits, while "  --random-dots [N[:SEED]]" has 26, so its help starts on the next line.
  if (names.size() + 2 > kHelpColumn) {
    text += "\n" + std::string(kHelpColumn, ' ');
  } else {
    text += std::string(kHelpColumn - names.size(), ' ');
  }
  std::string help = option.help;
  // Replaces the first "{pattern}" only; a help text that used it twice would show the second as
  // written.
  if (const std::size_t at = help.find("{pattern}"); at != std::string::npos) {
    help.replace(at, std::strlen("{pattern}"), defaultPattern);
  }
  for (std::size_t start = 0;;) {
    const std::size_t end = help.find('\n', start);
    text += help.substr(start, end - start) + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
    // The indent is added only when another line follows, so the last line leaves no trailing
    // spaces behind.
    text += std::string(kHelpColumn, ' ');
  }
}

}  // namespace

std::string ToolHelpText(const std::string& defaultPattern) {
  std::string text =
      R"(Usage: sterex-render (--function ID | --surface FILE...) (-o OUTPUT | --output-dir DIR)
                     [options]
       sterex-render --surface FILE... -o NAME.gif [--fps N | --delay MS] [--loop N]
                     [options]

Renders a single-image stereogram without a window, exactly as Sterex's "Go!" does.
Lengths are in millimetres.
)";
  // The order here is the order of the sections in the help.
  static const std::pair<Section, const char*> kSections[] = {
      {Section::Input, "Input:"},
      {Section::Scene, "Scene (each overrides the settings file):"},
      {Section::Output, "Output:"},
      {Section::Animation, "Animation (the surfaces as the frames of one GIF file):"}};
  for (const auto& [section, title] : kSections) {
    text += std::string("\n") + title + "\n";
    // Goes through the whole table for each section, so rows of one section need not stand
    // together: --quiet and --help come after the animation rows in the table but are printed at
    // the end of Output.
    for (const ToolOption& option : kOptions) {
      if (option.section == section) AppendOptionHelp(option, defaultPattern, text);
    }
  }
  text += R"(
Examples:
  sterex-render --function 204 -o waves.png
  sterex-render --surface depth16.png --pattern leaves.jpg --guides -o scene.png
  sterex-render --surface shots/*.jpg --random-dots 8:42 --output-dir out --format png
  sterex-render --surface slope.png --pattern tile.png --fit-pattern --oversample 4 -o s.png
  sterex-render --surface scene/f*.png --random-dots 8:1 --average off -o scene.gif

A video from the frames: write them as PNG into a folder, where each keeps its name
(scene/f001.png gives frames/f001.png, so the order survives), then, with ffmpeg:
  mkdir frames
  sterex-render --surface scene/f*.png --output-dir frames --format png
  ffmpeg -framerate 10 -pattern_type glob -i 'frames/*.png' -pix_fmt yuv420p scene.mp4

Exit status: 0 when every picture was written, 1 when one could not be made, 2 for a
mistake on the command line.
)";
  return text;
}
