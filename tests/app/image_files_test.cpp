// The window program's surfaces and patterns from PNG, JPEG and BMP files of every depth
// it takes: the picture the window makes from a file is the one sterex-render makes from
// the same file and settings, a 16-bit map keeps its precision, and a file either
// program's readers refuse leaves the old image in place.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "image/dibfile_io.h"
#include "image/readers/image_file.h"
#include "platform/kernel/data_dirs.h"
#include "tests/app/commands_fixture.h"
#include "tests/tools/image_fixtures.h"

extern char** environ;

namespace app_test {
namespace {

using tool_testing::TestBmp;
using tool_testing::WriteTestJpeg;
using tool_testing::WriteTestPng;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Depth-map samples, `channels` per pixel (colours differ, so luminance shows), from a
// level on a scale of 0 to `top`.
std::vector<std::uint16_t> Map(int channels, int top) {
  std::vector<std::uint16_t> samples;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // A fine ramp: at 16 bits neighbouring levels fall in the same 8-bit level.
      const int level = (x * 613 + y * 1187) % 40000 + 9000;
      const auto v = static_cast<std::uint16_t>(std::int64_t{level} * top / 65535);
      if (channels == 1) {
        samples.push_back(v);
      } else {
        samples.insert(samples.end(),
                       {v, static_cast<std::uint16_t>(v / 2), static_cast<std::uint16_t>(top - v)});
      }
    }
  }
  return samples;
}

// A colourful texture: red, green and blue samples row by row.
std::vector<std::uint8_t> Texture(int width, int height) {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x * 255 / width),
                             static_cast<std::uint8_t>(y * 255 / height),
                             static_cast<std::uint8_t>((x * y) % 256)});
    }
  }
  return rgb;
}

std::vector<std::uint8_t> Narrow(const std::vector<std::uint16_t>& samples) {
  return {samples.begin(), samples.end()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The files each case is made of, written into the working directory.
void WriteSurface(const fs::path& path, const std::string& kind) {
  if (kind == "png16") {
    ASSERT_TRUE(WriteTestPng(path, kWidth, kHeight, 1, 16, Map(1, 65535)));
  } else if (kind == "png8") {
    ASSERT_TRUE(WriteTestPng(path, kWidth, kHeight, 1, 8, Map(1, 255)));
  } else if (kind == "jpeg") {
    ASSERT_TRUE(WriteTestJpeg(path, kWidth, kHeight, 3, Narrow(Map(3, 255))));
  } else if (kind == "bmp24") {
    std::vector<std::uint8_t> bgr = Narrow(Map(3, 255));
    for (std::size_t i = 0; i < bgr.size(); i += 3) std::swap(bgr[i], bgr[i + 2]);
    WriteFile(path, TestBmp(kWidth, kHeight, 24, bgr, {}));
  } else {  // an 8-bit BMP: the pixel values are the levels
    std::vector<std::uint8_t> grey;
    for (int i = 0; i < 256; ++i)
      grey.insert(grey.end(), {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
    WriteFile(path, TestBmp(kWidth, kHeight, 8, Narrow(Map(1, 255)), grey));
  }
}

void WritePattern(const fs::path& path, const std::string& kind) {
  constexpr int kSide = 24;
  if (kind == "png") {
    std::vector<std::uint8_t> rgb = Texture(kSide, kSide);
    ASSERT_TRUE(WriteTestPng(path, kSide, kSide, 3, 8, {rgb.begin(), rgb.end()}));
  } else if (kind == "jpeg") {
    ASSERT_TRUE(WriteTestJpeg(path, kSide, kSide, 3, Texture(kSide, kSide)));
  } else if (kind == "bmp24") {
    WriteFile(path, TestBmp(kSide, kSide, 24, Texture(kSide, kSide), {}));
  } else {  // the shipped 8-bit pattern
    fs::copy_file(w16::find_data_file("default.BMP"), path);
  }
}

class SterexImageFiles : public SterexCommands {
 protected:
  // sterex-render with the test's settings file; its exit status.
  int Tool(std::vector<std::string> args) {
    args.insert(args.begin(), {STEREX_RENDER_TOOL, "--settings",
                               (dir / "config" / "sterex" / "STEREX.INI").string()});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Open(UINT command, const fs::path& file) {
    boxes.clear();
    Choose(file.string());
    Command(command);
    EXPECT_TRUE(boxes.empty()) << boxes[0].text;
  }
};

TEST_F(SterexImageFiles, EachFormatGivesTheBatchToolsPicture) {
  const struct {
    const char* surface;
    const char* pattern;
  } cases[] = {
      {"bmp8", "bmp8"}, {"png16", "bmp8"}, {"png8", "png"}, {"jpeg", "jpeg"}, {"bmp24", "bmp24"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.surface) + " surface, " + c.pattern + " pattern");
    const fs::path cwd = dir / "cwd";
    const fs::path surface = cwd / (std::string("surface-") + c.surface);
    const fs::path pattern = cwd / (std::string("pattern-") + c.pattern);
    fs::remove(surface);
    fs::remove(pattern);
    WriteSurface(surface, c.surface);
    WritePattern(pattern, c.pattern);
    Open(IDM_OPENSURFACE, surface);
    Open(IDM_LOADPATTERN, pattern);
    Command(IDM_GO);
    ASSERT_NE(AppState.Picture, nullptr);
    EXPECT_EQ(AppState.SurfaceLevels.empty(), std::string(c.surface) != "png16");
    if (!AppState.SurfaceLevels.empty()) {
      // The 16 bits make the picture: the nearest 8-bit levels make another one.
      EXPECT_NE(PictureBytes(), ReferencePicture());
    }
    // Saved as BMP and as PNG, each the batch tool's file byte for byte.
    for (const std::string ext : {".bmp", ".png"}) {
      const fs::path saved = cwd / ("window" + ext);
      const fs::path made = cwd / ("tool" + ext);
      fs::remove(saved);
      Choose(saved.string());
      Command(IDM_SAVEOUTPUT);
      ASSERT_EQ(
          Tool({"--surface", surface.string(), "--pattern", pattern.string(), "-o", made.string()}),
          0);
      EXPECT_EQ(FileBytes(saved), FileBytes(made)) << ext;
    }
  }
}

// A generated surface after a 16-bit one is computed from its own 8 bits.
TEST_F(SterexImageFiles, AGeneratedSurfaceReplacesTheLevelsOfAnOpenedOne) {
  const fs::path surface = dir / "cwd" / "deep.png";
  WriteSurface(surface, "png16");
  Open(IDM_OPENSURFACE, surface);
  ASSERT_FALSE(AppState.SurfaceLevels.empty());
  steps.push_back([](HWND dialog) {
    ASSERT_TRUE(wt::ClickControl(dialog, 202));
    ASSERT_TRUE(wt::ClickControl(dialog, IDOK));
  });
  Command(IDM_GENERATESURFACE);
  EXPECT_TRUE(AppState.SurfaceLevels.empty());
  Command(IDM_GO);
  EXPECT_EQ(PictureBytes(), ReferencePicture());
}

TEST_F(SterexImageFiles, AFileTheReadersRefuseLeavesTheOldImage) {
  const fs::path cwd = dir / "cwd";
  ASSERT_TRUE(WriteTestPng(cwd / "whole.png", kWidth, kHeight, 1, 8, Map(1, 255)));
  WriteFile(cwd / "cut.png", FileBytes(cwd / "whole.png").substr(0, 60));
  WriteFile(cwd / "cut.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + "not much more");
  ASSERT_TRUE(WriteTestPng(cwd / "wide.png", 40000, 1, 1, 8, std::vector<std::uint16_t>(40000)));
  // A FIFO that nothing writes to: an open that waited for a writer would freeze the
  // window (a regression here hangs until the test's time limit).
  ASSERT_EQ(mkfifo((cwd / "hang.png").c_str(), 0600), 0);
  // The files of each kind of refusal: a cut PNG, a cut JPEG, a PNG too wide to read, a
  // FIFO.
  const char* const files[] = {"cut.png", "cut.jpg", "wide.png", "hang.png"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    // The reason is the readers' own, as sterex-render gives it.
    DecodedImage image;
    std::string reason;
    ASSERT_FALSE(
        ReadPngOrJpegFile((cwd / file).string(), ReadPurpose::Grey, ReadLimits{}, image, reason));
    ASSERT_FALSE(reason.empty());
    for (const UINT command : {IDM_OPENSURFACE, IDM_LOADPATTERN}) {
      const PackedDib surface = AppState.Surface;
      const PackedDib pattern = AppState.Pattern;
      const std::string settings = ReadSettings();
      boxes.clear();
      Choose((cwd / file).string());
      Command(command);
      ASSERT_EQ(boxes.size(), 1u);
      const std::string message = command == IDM_OPENSURFACE ? "Cannot open DIB surface file !"
                                                             : "Cannot open DIB pattern file !";
      EXPECT_EQ(boxes[0].text, message + "\n" + reason);
      EXPECT_EQ(AppState.Surface, surface);
      EXPECT_EQ(AppState.Pattern, pattern);
      EXPECT_EQ(ReadSettings(), settings);
      EXPECT_TRUE(GoEnabled());
    }
  }
}

std::vector<std::string> Items(HWND dialog, int id, UINT count, UINT get) {
  std::vector<std::string> items;
  const LRESULT n = SendDlgItemMessage(dialog, id, count, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    char text[256] = "";
    SendDlgItemMessage(dialog, id, get, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

TEST_F(SterexImageFiles, SaveOutputWritesPngForANameEndingInPngInAnyCase) {
  Command(IDM_GO);
  ASSERT_NE(AppState.Picture, nullptr);
  const fs::path cwd = dir / "cwd";
  for (const char* other : {"depth.png", "photo.jpg", "photo.jpeg", "notes.txt"})
    std::ofstream(cwd / other) << "x";
  std::vector<std::string> types, files;
  steps.push_back([&](HWND dialog) {
    types = Items(dialog, cmb1, CB_GETCOUNT, CB_GETLBTEXT);
    files = Items(dialog, lst1, LB_GETCOUNT, LB_GETTEXT);
    wt::PressKey(VK_ESCAPE);
  });
  Command(IDM_SAVEOUTPUT);
  EXPECT_EQ(types, (std::vector<std::string>{"Images (*.bmp;*.png;*.jpg;*.jpeg)",
                                             "Bitmap Files( *.BMP )", "DIB Files( *.DIB )"}));
  EXPECT_EQ(files, (std::vector<std::string>{"depth.png", "photo.jpeg", "photo.jpg"}));

  const struct {
    const char* typed;
    const char* file;  // as written: the default extension is bmp
    bool png;
  } cases[] = {
      {"a.png", "a.png", true}, {"b.PnG", "b.PnG", true},          {"c.bmp", "c.bmp", false},
      {"d", "d.bmp", false},    {"e.png.bmp", "e.png.bmp", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    boxes.clear();
    Choose((cwd / c.typed).string());
    Command(IDM_SAVEOUTPUT);
    EXPECT_TRUE(boxes.empty());
    const std::string bytes = FileBytes(cwd / c.file);
    EXPECT_EQ(bytes.substr(0, c.png ? 4 : 2), c.png ? "\x89PNG" : "BM");
    if (!c.png) continue;
    // Read back: the picture's pixel values and colours.
    DecodedImage image;
    std::string reason;
    ASSERT_TRUE(ReadPngOrJpegFile((cwd / c.file).string(), ReadPurpose::Colour, ReadLimits{}, image,
                                  reason))
        << reason;
    ASSERT_EQ(image.layout, ImageLayout::Indexed);
    const PackedDib picture = AppState.Picture;
    ASSERT_EQ(image.width, DibWidth(picture));
    ASSERT_EQ(image.height, DibHeight(picture));
    for (std::uint32_t y = 0; y < image.height; ++y) {
      const BYTE* row = DibBits(picture) + (image.height - 1 - y) * DibRowBytes(picture);
      for (std::uint32_t x = 0; x < image.width; ++x)
        ASSERT_EQ(image.samples[y * image.width + x], row[x]) << x << "," << y;
    }
    const BYTE* table = picture + DibHeaderSize(picture);
    for (std::size_t i = 0; i < image.palette.size() && i < DibNumColors(picture); ++i) {
      EXPECT_EQ(image.palette[i].red, table[4 * i + 2]);
      EXPECT_EQ(image.palette[i].green, table[4 * i + 1]);
      EXPECT_EQ(image.palette[i].blue, table[4 * i]);
    }
  }

  // A full disk: the PNG file is written whole or not at all, as a BMP file is.
  const std::string before = FileBytes(cwd / "a.png");
  auto& io = w16::detail::dib_file_io();
  const auto write = io.write;
  io.write = [](HFILE, const void*, UINT) -> UINT {
    errno = ENOSPC;
    return static_cast<UINT>(HFILE_ERROR);
  };
  boxes.clear();
  Choose((cwd / "a.png").string());
  steps.push_back([](HWND) { wt::TypeText("y"); });  // "replace it?"
  Command(IDM_SAVEOUTPUT);
  io.write = write;
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "Cannot write DIB output file !\nNo space left on device");
  EXPECT_EQ(FileBytes(cwd / "a.png"), before);
}

}  // namespace
}  // namespace app_test
