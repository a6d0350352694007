// sterex-render run as a user runs it: outputs, settings, thread counts and error paths.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/dib.h"
#include "image/dibfile.h"
#include "image_fixtures.h"
#include "surface/surface_functions.h"
#include "tool_fixture.h"

namespace {

using namespace tool_testing;

// The one-thread picture is the reference, and every other thread count must give the same bytes,
// so sharing the rows among threads may not leak into the output through shared state or order of
// work.
TEST_F(SterexRenderTool, SameFileForEveryThreadCount) {
  ASSERT_EQ(Tool({"--function", "201", "-o", "one.bmp", "--threads", "1"}).status, 0);
  const std::string one = ReadAll(dir_ / "one.bmp");
  // many.bmp is overwritten on each pass. The status is asserted before the comparison because a
  // failed run could leave the previous pass's file in place, which would still match.
  for (const char* threads : {"2", "5", "15", "32"}) {
    const ToolRun run = Tool({"--function", "201", "-o", "many.bmp", "--threads", threads});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadAll(dir_ / "many.bmp"), one) << threads << " threads";
  }
  const ToolRun run = Tool({"--function", "201", "-o", "all.bmp"});  // all cores
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");  // no progress bar when stderr is not a terminal
  EXPECT_EQ(ReadAll(dir_ / "all.bmp"), one);

  // No size option was given, so this also pins the defaults: 800 by 600 pixels with 8 bits each.
  // The null check has to come first, as the Dib calls after it need a loaded picture.
  PackedDib picture = DibReadFile((dir_ / "one.bmp").c_str());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(DibWidth(picture), 800);
  EXPECT_EQ(DibHeight(picture), 600);
  EXPECT_EQ(DibBitCount(picture), 8);
  DibFree(picture);
  // The whole listing is compared, in name order, so a temporary file left behind fails the test
  // as surely as a missing picture.
  EXPECT_EQ(Files(), (std::vector<std::string>{"all.bmp", "many.bmp", "one.bmp"}));
}

// Writes the surface of function 204 to a bitmap and renders that file. The result must equal the
// picture the tool makes from the function directly, which ties the file path to the built-in path
// byte for byte.
TEST_F(SterexRenderTool, SurfaceFileRendersLikeTheFunction) {
  PackedDib surface = DibCreate(nullptr, kGeneratedSurfaceWidth, kGeneratedSurfaceHeight);
  // Row numbers are signed and run from -240 to 239, which makes 480 calls, each filling one row
  // of the surface.
  for (int y = -240; y < 240; ++y) GenerateSurfaceRow(surface, 204, static_cast<std::int16_t>(y));
  ASSERT_EQ(DibWriteFile((dir_ / "Surface.bmp").c_str(), surface), 0);
  DibFree(surface);
  ASSERT_EQ(Tool({"--function", "204", "-o", "f.bmp"}).status, 0);
  // f.bmp was made at the default width of 800. Passing --cols 800 here keeps the two widths equal
  // without relying on the width the tool would choose for a surface file.
  const ToolRun run = Tool({"--surface", "Surface.bmp", "-o", "s.bmp", "--cols", "800"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadAll(dir_ / "s.bmp"), ReadAll(dir_ / "f.bmp"));
}

// Renders one scene as BMP and as PNG, then compares palettes and pixel indexes. The width of 333
// is not a multiple of four, so BMP rows carry padding (336 bytes each) and a mix-up of width and
// stride would show.
TEST_F(SterexRenderTool, PngHoldsTheSamePixelsAndColours) {
  ASSERT_EQ(Tool({"--function", "202", "-o", "p.bmp", "--cols", "333", "--rows", "77",
                  "--eye-distance", "40"})
                .status,
            0);
  // The same settings as above in the --name=value form, with the extension in capitals. The
  // comparison therefore also covers both option spellings and a format choice that ignores case.
  const ToolRun run =
      Tool({"--function", "202", "-o", "p.PNG", "--cols=333", "--rows=77", "--eye-distance=40"});
  ASSERT_EQ(run.status, 0) << run.err;
  PackedDib bmp = DibReadFile((dir_ / "p.bmp").c_str());
  ASSERT_NE(bmp, nullptr);

  std::FILE* file = std::fopen((dir_ / "p.PNG").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handler given, libpng reports an error by jumping back to this point with a
  // nonzero value. It must be set before the first read call; a damaged file then fails the
  // assertion instead of ending the process.
  ASSERT_EQ(setjmp(png_jmpbuf(png)), 0);
  png_init_io(png, file);
  // The identity transform leaves the pixels as palette indexes, which can be compared directly
  // with the 8-bit BMP. The rows belong to the png structures and stay valid until these are
  // destroyed.
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  EXPECT_EQ(png_get_image_width(png, info), 333u);
  EXPECT_EQ(png_get_image_height(png, info), 77u);
  EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png_get_bit_depth(png, info), 8);
  png_colorp palette = nullptr;
  int colours = 0;
  png_get_PLTE(png, info, &palette, &colours);
  png_bytepp rows = png_get_rows(png, info);
  // The colour table follows the BMP header directly. Each entry takes four bytes in the order
  // blue, green, red and one unused, hence the step of 4 * i and the crossed order against the PNG
  // palette.
  const BYTE* table = bmp + DibHeaderSize(bmp);
  for (int i = 0; i < colours && i < static_cast<int>(DibNumColors(bmp)); ++i) {
    ASSERT_EQ(palette[i].blue, table[4 * i]) << i;
    ASSERT_EQ(palette[i].green, table[4 * i + 1]) << i;
    ASSERT_EQ(palette[i].red, table[4 * i + 2]) << i;
  }
  for (int y = 0; y < 77; ++y) {  // PNG rows from the top, BMP rows from the bottom
    // PNG row 0 pairs with BMP row 76 and PNG row 76 with BMP row 0. The step is DibRowBytes and
    // not 333, because each stored row is padded to a multiple of four bytes.
    const BYTE* bmpRow = DibBits(bmp) + (76 - y) * DibRowBytes(bmp);
    for (int x = 0; x < 333; ++x) {
      ASSERT_EQ(rows[y][x], bmpRow[x]) << x << ", " << y;
      // Each index must have an entry in the PNG's own palette, or the pixel would have no defined
      // colour.
      ASSERT_LT(rows[y][x], colours);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  DibFree(bmp);
}

TEST_F(SterexRenderTool, SettingsFileAndOptions) {
  // PixelSize=1.0 is what makes 200 columns enough. An eye distance of 90 mm spans 180 pixels at
  // the default 0.5 mm but 90 at 1.0 mm; at the default size even 320 columns are refused, as the
  // error tests below expect.
  const std::string ini = "[Output]\nCols=200\nRows=100\nPixelSize=1.0\n[Surface]\nAverage=0\n";
  WriteAll(dir_ / "my.ini", ini);
  ASSERT_EQ(Tool({"--function", "203", "--settings", "my.ini", "-o", "a.bmp"}).status, 0);
  PackedDib a = DibReadFile((dir_ / "a.bmp").c_str());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(DibWidth(a), 200);
  EXPECT_EQ(DibHeight(a), 100);
  DibFree(a);

  // The user's own STEREX.INI is the default, and an option overrides it.
  fs::create_directories(dir_ / "config" / "sterex");
  // The same text as my.ini, so b.bmp can equal a.bmp only if the tool found this file without
  // being told. The file stays in place for the c.bmp run, where --cols 240 has to win over
  // Cols=200.
  WriteAll(dir_ / "config" / "sterex" / "STEREX.INI", ini);
  ASSERT_EQ(Tool({"--function", "203", "-o", "b.bmp"}).status, 0);
  EXPECT_EQ(ReadAll(dir_ / "b.bmp"), ReadAll(dir_ / "a.bmp"));
  ASSERT_EQ(Tool({"--function", "203", "-o", "c.bmp", "--cols", "240"}).status, 0);
  PackedDib c = DibReadFile((dir_ / "c.bmp").c_str());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(DibWidth(c), 240);
  DibFree(c);
}

// Each scene option changes the picture exactly as the same value in the settings file.
TEST_F(SterexRenderTool, SceneOptionsActLikeTheSettingsFile) {
  // Averaging is off because the bias must change the picture in one of the cases; the hint tested
  // further down names --bias only when averaging is off.
  const std::vector<std::string> common = {"--function", "201",       "--cols", "400", "--rows",
                                           "100",        "--average", "off",    "-q"};
  // Runs the tool with the common arguments, then the extra ones, then the output name, and
  // returns the file's bytes. It uses EXPECT because ASSERT returns without a value, which a
  // lambda that returns a string cannot do.
  auto render = [&](const std::string& output, std::vector<std::string> extra) {
    std::vector<std::string> args = common;
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"-o", output});
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 0) << output << "\n" << run.err;
    return ReadAll(dir_ / output);
  };
  // The baseline with none of the tested values set. Each case must differ from it, otherwise an
  // option and a key that were both ignored would still agree with each other.
  const std::string plain = render("plain.bmp", {});
  struct Case {
    const char* option;
    const char* section;
    const char* key;
    const char* value;
  } const cases[] = {
      {"--bias", "Surface", "Bias", "30"},
      {"--multiplication", "Surface", "Multiplication", "0.8"},
      {"--pixel-size", "Output", "PixelSize", "0.45"},
      {"--eye-distance", "Scene", "EyeDistance", "80"},
      {"--picture-distance", "Scene", "PictureDistance", "320"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    // The file holds a single key, for example "[Surface]", then "Bias=30", and is rewritten for
    // each case, so no value carries over from the case before.
    WriteAll(dir_ / "scene.ini",
             std::string("[") + c.section + "]\n" + c.key + "=" + c.value + "\n");
    const std::string fromFile = render("file.bmp", {"--settings", "scene.ini"});
    const std::string fromOption = render("option.bmp", {c.option, c.value});
    // Two empty results would compare equal, so the equality below proves something only once the
    // file is known to have content.
    EXPECT_FALSE(fromFile.empty());
    EXPECT_NE(fromFile, plain);  // the value makes a difference
    EXPECT_EQ(fromOption, fromFile);
  }
}

// Only the presence of each text is checked, so the order and layout of the help can change
// freely, while renaming an option, its placeholder or its unit cannot.
TEST_F(SterexRenderTool, HelpNamesEveryOptionWithItsUnit) {
  const ToolRun run = Tool({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* text :
       {"--function ID", "--surface FILE", "--pattern FILE", "--settings FILE", "--cols N",
        "--rows N", "--pixel-size MM", "--eye-distance MM", "--picture-distance MM",
        "--multiplication F", "--bias MM", "--average on|off", "--output FILE", "--threads N",
        "--quiet", "pixels", "mm"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
}

// Each case is a failing command line. Status 2 stands for a command line that is refused as
// written, status 1 for one that is accepted but whose files or values cannot give a picture.
TEST_F(SterexRenderTool, ErrorsGiveOneLineAndNoFile) {
  WriteAll(dir_ / "notes.txt", "these are not pixels\n");
  ASSERT_EQ(Tool({"--function", "201", "-o", "whole.bmp"}).status, 0);
  const std::string whole = ReadAll(dir_ / "whole.bmp");
  // Half the rows, with a file header that agrees with the shorter length.
  std::string cut = whole.substr(0, whole.size() / 2);
  // Bytes 2 to 5 of a BMP hold the file size, lowest byte first: a length of 240539 (0x03AB9B) is
  // stored as 9B AB 03 00. With the size field in agreement, the tool has to notice the missing
  // pixel rows themselves.
  for (int i = 0; i < 4; ++i) cut[2 + i] = static_cast<char>(cut.size() >> (8 * i));
  WriteAll(dir_ / "cut.bmp", cut);
  // Stands for a picture the user already has. A later case names it as output and fails, and its
  // content must survive that.
  WriteAll(dir_ / "old.bmp", "the previous picture");
  // Used both as a surface and as a settings file. On POSIX systems a directory can be opened for
  // reading and fails only when read, so it needs its own error text.
  fs::create_directory(dir_ / "folder.ini");
  WriteAll(dir_ / "eyes.ini", "[Scene]\nEyeDistance=0x10\n");  // reads as 0
  // Past 16 bits: the window keeps the low bits (70000 would be 4464, -40000 25536).
  WriteAll(dir_ / "wide.ini", "[Output]\nCols=70000\nRows=600\n");
  WriteAll(dir_ / "tall.ini", "[Output]\nCols=800\nRows=-40000\n");
  // A surface at level 255 everywhere: with Bias 172.5 exactly on the picture plane.
  WriteAll(dir_ / "plane.bmp", TestBmp(16, 16, 8, std::vector<std::uint8_t>(256, 255),
                                       std::vector<std::uint8_t>(768, 128)));

  struct Case {
    std::vector<std::string> args;
    int status;
    // A part of the expected error text, not the whole. Where it ends in a newline, it also fixes
    // how the line ends.
    const char* message;
    // Newlines expected on stderr. The cases about a strip too wide for the picture set 2, since a
    // hint follows the message.
    int lines = 1;
  } const cases[] = {
      {{}, 2, "no surface"},
      {{"--function", "201", "--surface", "whole.bmp", "-o", "x.bmp"}, 2, "not both"},
      {{"--function", "201"}, 2, "no output file"},
      {{"--bogus", "--function", "201", "-o", "x.bmp"}, 2, "unknown option '--bogus'"},
      {{"--function", "999", "-o", "x.bmp"}, 2, "--function: '999' is outside 201 to 205"},
      {{"--function", "201", "-o", "x.bmp", "--cols", "8x"},
       2,
       "--cols: '8x' is not a whole number"},
      {{"--function", "201", "-o", "x.bmp", "--rows", "40000"}, 2, "--rows: '40000' is outside"},
      {{"--function", "201", "-o", "x.bmp", "--pixel-size", "nan"}, 2, "'nan' is not a finite"},
      {{"--function", "201", "-o", "x.bmp", "--bias", "1e99"}, 2, "'1e99' is not a finite"},
      {{"--function", "201", "-o", "x.bmp", "--average", "maybe"}, 2, "not on or off"},
      {{"--function", "201", "-o", "x.bmp", "--threads", "0"}, 2, "--threads: '0' is outside"},
      {{"--function", "201", "-o", "x.bmp", "--random-dots", "8:abc"},
       2,
       "--random-dots seed: 'abc' is not a whole number"},
      {{"--function", "201", "-o", "x.bmp", "--eye-distance"}, 2, "--eye-distance needs a value"},
      // An empty name is no surface file, whichever way it is given.
      {{"--surface=", "-o", "x.bmp"}, 2, "--surface needs a file name"},
      {{"--surface", "", "-o", "x.bmp"}, 2, "--surface needs a file name"},
      {{"--surface", "whole.bmp", "", "--output-dir", "out"}, 2, "--surface needs a file name"},
      {{"--function", "201", "-o", "x.bmp", "--pixel-size", "0"}, 1, "PixelSize must be"},
      {{"--function", "201", "-o", "x.bmp", "--picture-distance", "-3"}, 1, "PictureDistance must"},
      {{"--function", "201", "-o", "x.bmp", "--cols", "0"}, 1, "Cols must be at least 1"},
      {{"--function", "201", "-o", "x.bmp", "--rows", "-5"}, 1, "Rows must be at least 1"},
      {{"--surface", "missing.bmp", "-o", "x.bmp"},
       1,
       "missing.bmp: file cannot be opened (No such file or directory)"},
      {{"--surface", "folder.ini", "-o", "x.bmp"},
       1,
       "folder.ini: file cannot be opened (Is a directory)"},
      {{"--surface", "notes.txt", "-o", "x.bmp"}, 1, "notes.txt: file is not a PNG, JPEG or BMP"},
      {{"--function", "201", "-o", "x.bmp", "--random-dots", "8:99999999999999999999"},
       2,
       "'99999999999999999999' is outside 0 to 4294967295"},
      {{"--surface", "cut.bmp", "-o", "x.bmp"}, 1, "cut.bmp: file is truncated"},
      {{"--function", "201", "--pattern", "missing.bmp", "-o", "x.bmp"}, 1, "missing.bmp: file"},
      {{"--function", "201", "--settings", "missing.ini", "-o", "x.bmp"},
       1,
       "missing.ini: cannot read the settings file"},
      {{"--function", "201", "--settings", "folder.ini", "-o", "x.bmp"},
       1,
       "folder.ini: cannot read the settings file (it is a directory)"},
      {{"--function", "201", "--settings", "wide.ini", "-o", "x.bmp"},
       1,
       "wide.ini: Cols=70000 under [Output] is not a size a picture can have (1 to 32767)\n"},
      {{"--function", "201", "--settings", "tall.ini", "-o", "x.bmp"}, 1, "tall.ini: Rows=-40000"},
      {{"--function", "201", "--settings", "eyes.ini", "-o", "x.bmp"},
       1,
       "EyeDistance must be at least one pixel, PixelSize 0.5 mm, for the eyes to see any depth "
       "(it is 0 mm)"},
      {{"--function", "201", "-o", "x.bmp", "--eye-distance", "-90"}, 1, "EyeDistance must"},
      {{"--function", "201", "-o", "x.bmp", "--bias", "200", "--average", "off"},
       1,
       "sterex-render: Input surface overlaps the picture plane!\n"},
      {{"--function", "201", "-o", "x.bmp", "--cols", "320"},
       1,
       "sterex-render: Wrong Eye-Surface distance or inappropriate bitmap format.",
       2},  // and what to change
      // A scene that leaves no row a strip to repeat would be a blank picture: a script must
      // not take it for a result.
      {{"--surface", "plane.bmp", "-o", "x.bmp", "--bias", "172.5", "--average", "off"},
       1,
       "would show no depth"},
      {{"--function", "201", "-o", "x.bmp", "--eye-distance", "1"},
       1,
       "or EyeDistance 1 mm is too small for PixelSize 0.5 mm\n"},
      {{"--function", "201", "-o", "no/such/dir/x.bmp"}, 1, "directory no/such/dir does not exist"},
      {{"--function", "201", "-o", "."}, 1, ".: is a directory"},
      // A name that asks for a format the tool does not write gets no BMP or GIF under it.
      {{"--function", "201", "-o", "x.jpg"},
       2,
       "x.jpg: the tool writes BMP, PNG (.png) or GIF (.gif) files, not .jpg"},
      {{"--function", "201", "-o", "out.d/x.TIFF"}, 2, "not .TIFF"},
      {{"--surface", "plane.bmp", "plane.bmp", "--animate", "-o", "a.webp"}, 2, "not .webp"},
      {{"--function", "201", "-o", "old.bmp", "--cols", "320"}, 1, "Wrong Eye-Surface", 2},
  };
  // Taken after all input files exist, so a difference later on can come only from the tool.
  const std::vector<std::string> before = Files();
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.status, c.status) << line << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << line << "\n" << run.err;
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the program's name.
    EXPECT_EQ(run.err.rfind("sterex-render: ", 0), 0u) << line;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.lines) << line << "\n" << run.err;
    EXPECT_EQ(Files(), before) << line;  // nothing written, no temporary file left
  }
  // The listing compares names only, so the content of the existing picture needs its own check.
  EXPECT_EQ(ReadAll(dir_ / "old.bmp"), "the previous picture");
}

// A strip too wide for the picture is refused with the program's message and a line that
// names the settings and the narrowest picture whose strips fit: that width works, one
// column less does not.
TEST_F(SterexRenderTool, TooWideAStripSaysWhichWidthWorks) {
  const std::vector<std::string> scenes[] = {
      {"--function", "201", "--cols", "320"},
      {"--function", "203", "--eye-distance", "200"},
      {"--function", "202", "--pixel-size", "0.2", "--cols", "400", "--average", "off", "--bias",
       "30"},
  };
  // Entry i belongs to scene i, so the two arrays must keep the same order. Each entry lists the
  // scene's own values along with the defaults for the rest, and names the bias only where
  // averaging is off.
  const std::string settings[] = {
      "--eye-distance 90, --picture-distance 300, --pixel-size 0.5, --multiplication 1 and "
      "--average on",
      "--eye-distance 200, --picture-distance 300, --pixel-size 0.5, --multiplication 1 and "
      "--average on",
      "--eye-distance 90, --picture-distance 300, --pixel-size 0.2, --multiplication 1 and "
      "--average off with --bias 30",
  };
  for (std::size_t i = 0; i < std::size(scenes); ++i) {
    std::vector<std::string> args = scenes[i];
    SCOPED_TRACE(args[1]);
    args.insert(args.end(), {"-o", "x.bmp"});
    const ToolRun run = Tool(args);
    ASSERT_EQ(run.status, 1);
    // Start of the second line. If there were no newline, npos + 1 would wrap to 0 and the hint
    // would be the whole text, which then fails the prefix check below.
    const std::size_t second = run.err.find('\n') + 1;
    // The comparison stops before the row number, which is left free to differ between scenes.
    EXPECT_EQ(run.err.rfind("sterex-render: Wrong Eye-Surface distance or inappropriate bitmap "
                            "format. (at row ",
                            0),
              0u)
        << run.err;
    const std::string hint = run.err.substr(second);
    EXPECT_EQ(hint.rfind("sterex-render: with " + settings[i] + " the widest strip", 0), 0u)
        << hint;
    int cols = 0;
    // The settings listed in the hint do not include --cols, so the first match is the suggested
    // width.
    ASSERT_EQ(std::sscanf(hint.c_str() + hint.find("--cols "), "--cols %d", &cols), 1) << hint;
    ASSERT_EQ(std::count(hint.begin(), hint.end(), '\n'), 1) << hint;

    // The first and third scenes already carry a --cols, so the test relies on the last one given
    // taking effect. Being last also lets args.back() replace the width below: if the hint says
    // 450, then 450 must succeed and 449 must fail.
    args.insert(args.end(), {"--cols", std::to_string(cols)});
    EXPECT_EQ(Tool(args).status, 0) << cols;
    args.back() = std::to_string(cols - 1);
    const ToolRun narrower = Tool(args);
    EXPECT_EQ(narrower.status, 1) << cols - 1;
    EXPECT_NE(narrower.err.find("Wrong Eye-Surface"), std::string::npos) << narrower.err;
  }
}

// A file-size limit (ulimit -f) makes the writes fail part-way, as a full disk does: the
// failure is reported and no temporary or partial file is left.
TEST_F(SterexRenderTool, WriteCutShortByAFileSizeLimitLeavesNoFile) {
  WriteAll(dir_ / "old.bmp", "the previous picture");
  const std::vector<std::string> before = Files();
  // The limit belongs to the whole test process, so the old value is kept to be put back after
  // each run.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // One case for each writer, BMP and PNG, and one where the output already exists and must not be
  // lost.
  struct Case {
    const char* output;
    const char* message;
  } const cases[] = {{"x.bmp", "x.bmp: cannot write the BMP file (File too large)"},
                     {"x.png", "x.png: cannot write the PNG file (File too large)"},
                     {"old.bmp", "old.bmp: cannot write the BMP file (File too large)"}};
  for (const Case& c : cases) {
    // The limit is inherited by the tool; the test itself writes nothing this large.
    rlimit limit = saved;
    // Only the soft limit is lowered; with the hard limit untouched, the process may raise it
    // again without special rights. 20000 bytes is far less than the 480000 bytes of pixels in an
    // 800 by 600 picture at 8 bits.
    limit.rlim_cur = 20000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // By default a write past the limit ends a process with SIGXFSZ. The expected status 1 and
    // "File too large" need the write to return an error instead, so that signal must not kill the
    // tool.
    const ToolRun run = Tool({"--function", "201", "-o", c.output});
    // Restored before the results are checked, so a failed check cannot leave the limit in force
    // for the tests that follow.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_EQ(run.status, 1) << c.output << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(Files(), before) << c.output;
  }
  // old.bmp is in the listing before and after, so only its content shows that the failed write
  // did not touch it.
  EXPECT_EQ(ReadAll(dir_ / "old.bmp"), "the previous picture");
}

}  // namespace
