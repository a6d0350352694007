// sterex-scenegen: writes a short moving scene as a folder of depth maps, one PNG per
// frame, for trying animated stereograms: a sphere in front of a flat background that
// crosses the picture and comes back, so the sequence loops without a jump. Brighter is
// nearer, as sterex-render takes it. The frames are numbered with leading zeros so that a
// shell glob gives them in order.
#include <png.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct SceneOptions {
  int frames = 60;
  int cols = 800;
  int rows = 600;
  std::string dir;
};

const char kUsage[] =
    "Usage: sterex-scenegen [--frames N] [--cols W] [--rows H] DIR\n"
    "\n"
    "Writes N depth maps (default 60) of W by H pixels (default 800 by 600) to DIR as\n"
    "sphere001.png, sphere002.png, ...: 8-bit grey, brighter is nearer, a sphere crossing\n"
    "the picture and coming back. DIR must exist. Then, for example:\n"
    "  sterex-render --surface DIR/sphere*.png --random-dots 8:1 --average off -o sphere.gif\n";

// Leaves value untouched unless the whole text is a number within the limits. As both limits are
// ints, the range test also makes the narrowing from long exact.
bool ParseCount(const char* name, const char* text, int low, int high, int& value) {
  char* end = nullptr;
  errno = 0;
  const long parsed = std::strtol(text, &end, 10);
  // Without digits strtol leaves end at the start of the text: for an empty text that is already
  // the terminator, so the second test alone would let it through as 0. In '12x' end stops at the
  // x, which refuses it.
  if (*text == '\0' || *end != '\0' || errno == ERANGE || parsed < low || parsed > high) {
    std::fprintf(stderr, "sterex-scenegen: %s: '%s' is not a whole number from %d to %d\n", name,
                 text, low, high);
    return false;
  }
  value = static_cast<int>(parsed);
  return true;
}

// 0 for success, 2 for a mistake (the message is printed), -1 for --help.
int ParseArguments(int argc, char** argv, SceneOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") return -1;
    if (arg == "--frames" || arg == "--cols" || arg == "--rows") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "sterex-scenegen: %s needs a value\n", arg.c_str());
        return 2;
      }
      // The next argument is taken as the value whatever it looks like: '--frames -5' gets as far
      // as the range test and fails there.
      const char* value = argv[++i];
      const bool ok = arg == "--frames" ? ParseCount("--frames", value, 1, 99999, options.frames)
                      : arg == "--cols" ? ParseCount("--cols", value, 16, 32767, options.cols)
                                        : ParseCount("--rows", value, 16, 32767, options.rows);
      if (!ok) return 2;
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "sterex-scenegen: unknown option '%s' (see --help)\n", arg.c_str());
      return 2;
    } else if (!options.dir.empty()) {
      std::fprintf(stderr, "sterex-scenegen: one folder only ('%s' and '%s')\n",
                   options.dir.c_str(), arg.c_str());
      return 2;
    } else {
      options.dir = arg;
    }
  }
  if (options.dir.empty()) {
    std::fprintf(stderr, "sterex-scenegen: no folder given (see --help)\n");
    return 2;
  }
  return 0;
}

// Frame `frame` of `frames`: the sphere's centre runs along an ellipse, from the left of
// the picture to the right, in front and higher up, then back.
void DrawFrame(const SceneOptions& options, int frame, std::vector<png_byte>& levels) {
  const int cols = options.cols;
  const int rows = options.rows;
  const double radius = std::min(cols, rows) / 4.0;
  // Dividing by the frame count stops the last frame one step short of the full turn: with 60
  // frames, frame 59 is at 354 degrees, and frame 0 is not shown twice.
  const double phase = 2 * kPi * frame / options.frames;
  // For 800 by 600 the radius is 150 and cx runs from 170 to 630, which leaves 20 pixels beside
  // the sphere at either end.
  const double cx = cols / 2.0 - (cols / 2.0 - radius - cols / 40.0) * std::cos(phase);
  const double cy = rows / 2.0 + rows / 8.0 * std::sin(phase);
  levels.assign(static_cast<std::size_t>(cols) * rows, 0);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      const double dx = x + 0.5 - cx;
      const double dy = y + 0.5 - cy;
      const double inside = radius * radius - dx * dx - dy * dy;
      if (inside <= 0) continue;
      // The height relative to the radius gives the grey, so it can't exceed 255: with radius 150,
      // a point 75 from the centre gets 255 * 0.866, rounded to 221.
      levels[static_cast<std::size_t>(y) * cols + x] =
          static_cast<png_byte>(std::lround(255.0 * std::sqrt(inside) / radius));
    }
  }
}

bool WriteGreyPng(const std::string& path, int cols, int rows, std::vector<png_byte>& levels) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "sterex-scenegen: %s: cannot create (%s)\n", path.c_str(),
                 std::strerror(errno));
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool ok = png != nullptr && info != nullptr;
  // Built before setjmp: a jump back past a vector created after it would skip the destructor.
  std::vector<png_bytep> rowPointers(rows);
  for (int y = 0; y < rows; ++y)
    rowPointers[y] = levels.data() + static_cast<std::size_t>(y) * cols;
  // setjmp gives 0 on the way in; an error in one of the png_ calls below comes back here with
  // another value and takes the else branch. It needs a png that is not null, hence ok first.
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, cols, rows, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
  } else {
    ok = false;
  }
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only at fclose, so a full disk can show up here first.
  if (std::fclose(file) != 0) ok = false;
  if (!ok) {
    std::fprintf(stderr, "sterex-scenegen: %s: cannot write the PNG file\n", path.c_str());
    std::remove(path.c_str());
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  SceneOptions options;
  const int parsed = ParseArguments(argc, argv, options);
  if (parsed == -1) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (parsed != 0) return parsed;

  // The width comes from the highest number and is at least 3: 60 frames start at 001, 1500 at
  // 0001. As frame + 1 never exceeds frames, the subtraction below can't wrap.
  const int digits = std::max(3, static_cast<int>(std::to_string(options.frames).size()));
  std::vector<png_byte> levels;
  for (int frame = 0; frame < options.frames; ++frame) {
    std::string number = std::to_string(frame + 1);
    number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
    DrawFrame(options, frame, levels);
    const std::string path = options.dir + "/sphere" + number + ".png";
    // Stops at the first failure; the frames already written stay in the folder.
    if (!WriteGreyPng(path, options.cols, options.rows, levels)) return 1;
  }
  return 0;
}
