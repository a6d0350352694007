// The menu commands through their dialogs, as a user answers them: patterns and surfaces
// from files (refused ones reported, the right ones kept), the Generate dialog, saving
// the picture (whole or not at all), About and Help, also while a picture is computed.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "app/main_window.h"
#include "app/startup.h"
#include "dialogs/select_dialog.h"
#include "image/dibfile.h"
#include "image/dibfile_io.h"
#include "platform/commdlg/commdlg.h"
#include "platform/help/help_viewer.h"
#include "platform/host/headless.h"
#include "platform/user/controls/controls.h"
#include "resources/command_ids.h"
#include "surface/generate_surface.h"
#include "tests/app/commands_fixture.h"
#include "tests/image/bmp_builder.h"
#include "tests/image/memory_limit.h"

namespace app_test {
namespace {

struct FileCase {
  const char* what;
  imagetest::BmpLayout desc;
  bool notABitmap;
  const char* message;  // null: kept
};

constexpr char kDepthReason[] = "\nbitmap colour depth is not supported";
constexpr char kCompressedReason[] = "\ncompressed bitmaps are not supported";
constexpr char kShortReason[] = "\nfile is too short for an image";

void WriteCase(const fs::path& file, const FileCase& c) {
  if (c.notABitmap)
    std::ofstream(file) << "not a picture";
  else
    ASSERT_TRUE(imagetest::write_bmp(file, c.desc));
}

TEST_F(SterexCommands, LoadPatternKeepsTheImagesItTakesAndRemembersTheirFullPath) {
  const std::string notEightBit = "Opened DIB pattern file has not 256 colors format !";
  const std::string cannotOpen = "Cannot open DIB pattern file !";
  const std::string messages[] = {notEightBit + kDepthReason, notEightBit + kCompressedReason,
                                  notEightBit, cannotOpen + kShortReason};
  const FileCase cases[] = {
      {"16 bits, which the reader refuses", {.bit_count = 16}, false, messages[0].c_str()},
      {"run-length compressed", {.compression = 1}, false, messages[1].c_str()},
      {"4 bits, which the readers take but a pattern may not have",
       {.bit_count = 4},
       false,
       messages[2].c_str()},
      {"not a bitmap", {}, true, messages[3].c_str()},
      {"24 bits, reduced to 256 colours", {.width = 6, .bit_count = 24}, false, nullptr},
      {"8 bits", {.width = 9, .height = 4}, false, nullptr},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    LoadShippedPattern();
    const PackedDib old = AppState.Pattern;
    const std::string before = ReadSettings();
    boxes.clear();
    const fs::path file = dir / "cwd" / "tile.bmp";
    WriteCase(file, c);
    Choose(file.string());
    Command(IDM_LOADPATTERN);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(captions.back(), "Open");
    EXPECT_TRUE(GoEnabled());
    if (c.message) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.message);
      EXPECT_EQ(boxes[0].caption, "Error");
      EXPECT_EQ(boxes[0].type, MB_ICONEXCLAMATION);
      EXPECT_EQ(boxes[0].owner, window);
      EXPECT_EQ(AppState.Pattern, old) << "the old pattern stays";
      EXPECT_EQ(ReadSettings(), before);
    } else {
      EXPECT_TRUE(boxes.empty());
      ASSERT_NE(AppState.Pattern, nullptr);
      EXPECT_EQ(DibBitCount(AppState.Pattern), 8);
      EXPECT_EQ(DibWidth(AppState.Pattern), c.desc.width);
      EXPECT_NE(ReadSettings().find("DefaultPattern=" + file.string() + "\n"), std::string::npos)
          << ReadSettings();
    }
  }
  // The next start loads the remembered pattern, from another working directory.
  DestroyWindow(window);
  fs::current_path(dir);
  boxes.clear();
  ASSERT_NE(Start(SW_SHOWNORMAL, kInstance), 0);
  EXPECT_TRUE(boxes.empty());
  ASSERT_NE(AppState.Pattern, nullptr);
  EXPECT_EQ(DibWidth(AppState.Pattern), 9);

  // Cancelling keeps the pattern.
  const PackedDib kept = AppState.Pattern;
  Cancel();
  Command(IDM_LOADPATTERN);
  EXPECT_EQ(AppState.Pattern, kept);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SterexCommands, OpenSurfaceReadsFirstAndReplacesTheSurfaceOnlyWithAnImageItTakes) {
  const std::string notEightBit = "Opened DIB surface file has not 256 colors format !";
  const std::string cannotOpen = "Cannot open DIB surface file !";
  const std::string messages[] = {notEightBit + kDepthReason, notEightBit + kCompressedReason,
                                  cannotOpen + kShortReason,
                                  cannotOpen + "\nbitmap pixel offset lies outside the file"};
  const FileCase cases[] = {
      {"16 bits, which the reader refuses", {.bit_count = 16}, false, messages[0].c_str()},
      {"run-length compressed", {.compression = 1}, false, messages[1].c_str()},
      {"not a bitmap", {}, true, messages[2].c_str()},
      {"rows offset past the file", {.off_bits = 1000000000}, false, messages[3].c_str()},
      {"24 bits, grey by luminance", {.width = 17, .bit_count = 24}, false, nullptr},
      {"4 bits", {.width = 19, .bit_count = 4}, false, nullptr},
      {"8 bits, rows after a gap", {.width = 33, .height = 21, .gap = 10}, false, nullptr},
      {"8 bits", {.width = 33, .height = 21}, false, nullptr},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    const PackedDib old = AppState.Surface;
    boxes.clear();
    const fs::path file = dir / "cwd" / "heights.bmp";
    WriteCase(file, c);
    Choose(file.string());
    Command(IDM_OPENSURFACE);
    EXPECT_EQ(captions.back(), "Open Surface");
    EXPECT_EQ(AppState.FileDialog.lpstrTitle, nullptr) << "the title was for that call only";
    EXPECT_TRUE(GoEnabled());
    if (c.message) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.message);
      EXPECT_EQ(boxes[0].caption, "Error");
      EXPECT_EQ(boxes[0].type, MB_ICONEXCLAMATION);
      EXPECT_EQ(AppState.Surface, old) << "the old surface stays";
    } else {
      EXPECT_TRUE(boxes.empty());
      ASSERT_NE(AppState.Surface, nullptr);
      EXPECT_EQ(DibBitCount(AppState.Surface), 8);
      EXPECT_EQ(DibWidth(AppState.Surface), c.desc.width);
      EXPECT_TRUE(AppState.SurfaceLevels.empty());
      if (c.desc.bit_count == 8) {
        // The rows are the file's, from where its header says they start.
        const std::vector<std::uint8_t> bytes = imagetest::make_bmp(c.desc);
        const std::size_t rows_at = bytes[10] | bytes[11] << 8;
        const std::size_t rows = imagetest::pixel_bytes_for(c.desc);
        ASSERT_EQ(bytes.size(), rows_at + rows);
        EXPECT_TRUE(std::equal(bytes.begin() + rows_at, bytes.end(), DibBits(AppState.Surface)));
      }
    }
  }
  // A picture from the opened surface is the batch tool's.
  const std::vector<BYTE> reference = ReferencePicture();
  ASSERT_FALSE(reference.empty());
  Command(IDM_GO);
  EXPECT_EQ(PictureBytes(), reference);
  const PackedDib kept = AppState.Surface;
  Cancel();
  Command(IDM_OPENSURFACE);
  EXPECT_EQ(AppState.Surface, kept);
}

TEST_F(SterexCommands, GenerateSurfaceMakesTheChosenFunctionAndCancelChangesNothing) {
  const PackedDib old = AppState.Surface;
  steps.push_back([](HWND) { wt::PressKey(VK_ESCAPE); });
  Command(IDM_GENERATESURFACE);
  EXPECT_EQ(AppState.Surface, old);

  steps.push_back([&](HWND dialog) {
    captions.push_back(Caption(dialog));
    // The function is clicked before OK because the dialog's template starts with OK disabled.
    ASSERT_TRUE(wt::ClickControl(dialog, 204));
    ASSERT_TRUE(wt::ClickControl(dialog, IDOK));
  });
  Command(IDM_GENERATESURFACE);
  EXPECT_EQ(captions.back(), "Generate 3D Surface");
  ASSERT_NE(AppState.Surface, nullptr);
  // Copied out because MakeSurface frees this surface. At 8 bits a row of 640 pixels is a multiple
  // of four bytes and has no padding, so the image is 640 * 480 = 307200 bytes.
  const std::vector<BYTE> made(DibBits(AppState.Surface), DibBits(AppState.Surface) + 640 * 480);
  // Makes the same function without the dialog, as the expected result for the bytes the dialog
  // produced.
  MakeSurface(204);
  EXPECT_EQ(std::vector<BYTE>(DibBits(AppState.Surface), DibBits(AppState.Surface) + 640 * 480),
            made);
  EXPECT_TRUE(GoEnabled());
}

TEST_F(SterexCommands, SettingsRunsTheOptionsDialogAndItsOkChangesTheNextPicture) {
  const std::string before = ReadSettings();
  // Cancelling runs first, while the settings file still holds the text saved in `before`.
  steps.push_back([&](HWND dialog) {
    captions.push_back(Caption(dialog));
    wt::PressKey(VK_ESCAPE);
  });
  Command(IDM_SETTINGS);
  EXPECT_EQ(captions, std::vector<std::string>{"Sterex Options"});
  EXPECT_EQ(ReadSettings(), before) << "cancelled: nothing written";
  // A narrower picture typed into the dialog is the one "&Go!" makes next.
  steps.push_back([](HWND dialog) {
    // Control 109 is the "Cols:" field; SmallScene set it to 160, so 120 is a visible change.
    SetFocus(GetDlgItem(dialog, 109));
    SendDlgItemMessage(dialog, 109, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    wt::TypeText("120");
    // Enter stands for OK, the dialog's default button.
    wt::PressKey(VK_RETURN);
  });
  Command(IDM_SETTINGS);
  EXPECT_EQ(SceneSettings.Cols, 120);
  EXPECT_NE(ReadSettings().find("Cols=120"), std::string::npos) << ReadSettings();
  Command(IDM_GO);
  ASSERT_NE(AppState.Picture, nullptr);
  EXPECT_EQ(DibWidth(AppState.Picture), 120);
}

// The save is the one place a user's file is replaced: it is written whole or not at all.
TEST_F(SterexCommands, SaveOutputWritesThePictureAndAFailedSaveKeepsTheOldFile) {
  // No step is queued, so a save dialog opening here would end the test.
  Command(IDM_SAVEOUTPUT);  // no picture yet: only a beep
  EXPECT_TRUE(captions.empty());
  Command(IDM_GO);
  ASSERT_NE(AppState.Picture, nullptr);
  const fs::path file = dir / "cwd" / "picture.bmp";
  Choose(file.string());
  Command(IDM_SAVEOUTPUT);
  EXPECT_EQ(captions.back(), "Save Output");
  EXPECT_TRUE(boxes.empty());
  // Reads the file back and compares the stored rows, padding included, with the picture in
  // memory.
  const PackedDib read = DibReadFile(file.c_str());
  ASSERT_NE(read, nullptr);
  const std::vector<BYTE> saved(DibBits(read), DibBits(read) + DibRowBytes(read) * DibHeight(read));
  DibFree(read);
  EXPECT_EQ(saved, PictureBytes());

  // A full disk: the message names the reason; the file is as it was, nothing beside it.
  const std::string before = FileBytes(file);
  // A reference to the program's own table of file calls: replacing `write` makes the next save
  // fail without needing a full disk.
  auto& io = w16::detail::dib_file_io();
  const auto write = io.write;
  io.write = [](HFILE, const void*, UINT) -> UINT {
    // The reason travels in errno; ENOSPC is what the message box spells out as "No space left on
    // device".
    errno = ENOSPC;
    return static_cast<UINT>(HFILE_ERROR);
  };
  Choose(file.string());
  steps.push_back([](HWND) { wt::TypeText("y"); });  // "replace it?" asked by the dialog
  Command(IDM_SAVEOUTPUT);
  // Put back before the first ASSERT, which returns from the test on failure and would leave the
  // failing write in place for later tests.
  io.write = write;
  ASSERT_EQ(boxes.size(), 2u) << "the dialog's question, then the failure";
  EXPECT_EQ(boxes[1].text, "Cannot write DIB output file !\nNo space left on device");
  EXPECT_EQ(boxes[1].caption, "Error");
  EXPECT_EQ(boxes[1].type, MB_ICONEXCLAMATION);
  EXPECT_EQ(FileBytes(file), before);
  // Only picture.bmp may be in the working directory, so a temporary file left by the failed save
  // would raise the count. The settings file lies under config/ and does not count.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "cwd"), fs::directory_iterator{}), 1);
}

// A pattern under a 16-byte header, which viewers refuse: the saved picture has the
// 40-byte one, with the pattern's colours and the picture's pixels.
TEST_F(SterexCommands, SaveOutputWritesTheInformationHeaderWhateverThePatternHas) {
  const BYTE* shipped = AppState.Pattern;
  ASSERT_EQ(DibHeaderSize(shipped), 40u);
  ASSERT_EQ(DibNumColors(shipped), 256u);
  const DWORD rows = DibRowBytes(shipped) * DibHeight(shipped);
  // A block 24 bytes longer than the short header needs; the rest stays zero.
  PackedDib shortHeader = DibCreate(nullptr, static_cast<std::int16_t>(DibWidth(shipped)),
                                    static_cast<std::int16_t>(DibHeight(shipped)));
  ASSERT_NE(shortHeader, nullptr);
  std::memcpy(shortHeader, shipped, 16);
  shortHeader[0] = 16;
  std::memcpy(shortHeader + 16, shipped + 40, 256 * 4);
  std::memcpy(shortHeader + 16 + 256 * 4, DibBits(shipped), rows);
  ASSERT_EQ(DibBits(shortHeader), shortHeader + 16 + 256 * 4);
  const std::vector<BYTE> colours(shipped + 40, shipped + 40 + 256 * 4);
  DibFree(AppState.Pattern);
  AppState.Pattern = shortHeader;

  Command(IDM_GO);
  ASSERT_NE(AppState.Picture, nullptr);
  ASSERT_EQ(DibHeaderSize(AppState.Picture), 16u);
  const fs::path file = dir / "cwd" / "picture.bmp";
  Choose(file.string());
  Command(IDM_SAVEOUTPUT);
  EXPECT_TRUE(boxes.empty());
  const std::string bytes = FileBytes(file);
  ASSERT_GE(bytes.size(), 18u);
  EXPECT_EQ(bytes.substr(14, 4), std::string("\x28\0\0\0", 4));
  const PackedDib read = DibReadFile(file.c_str());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(std::vector<BYTE>(read + 40, read + 40 + 256 * 4), colours);
  EXPECT_EQ(std::vector<BYTE>(DibBits(read), DibBits(read) + DibRowBytes(read) * DibHeight(read)),
            PictureBytes());
  DibFree(read);
}

// The one file-dialog record keeps the folder of the last file chosen, but the save dialog
// proposes a name of its own: Enter never replaces an input with the picture.
TEST_F(SterexCommands, SaveOutputProposesANameOfItsOwnInTheLastFolder) {
  const fs::path patterns = dir / "cwd" / "patterns";
  const fs::path maps = dir / "cwd" / "maps";
  fs::create_directories(patterns);
  fs::create_directories(maps);
  ASSERT_TRUE(imagetest::write_bmp(patterns / "tile.bmp", {.width = 9}));
  ASSERT_TRUE(imagetest::write_bmp(maps / "heights.map.bmp", {.width = 64, .height = 48}));
  const std::string tile = FileBytes(patterns / "tile.bmp");
  // Enter at the save dialog as it opens, its name field as proposed.
  std::vector<std::string> proposed;
  auto saveAsProposed = [&] {
    steps.push_back([&](HWND dialog) {
      char text[256] = "";
      GetDlgItemText(dialog, edt1, text, sizeof text);
      proposed.push_back(text);
      wt::PressKey(VK_RETURN);
    });
    Command(IDM_SAVEOUTPUT);
  };

  // After Generate, and a pattern loaded from its folder.
  Choose((patterns / "tile.bmp").string());
  Command(IDM_LOADPATTERN);
  Command(IDM_GO);
  saveAsProposed();
  EXPECT_EQ(proposed.back(), "stereogram.bmp");
  EXPECT_TRUE(fs::exists(patterns / "stereogram.bmp"));
  EXPECT_EQ(FileBytes(patterns / "tile.bmp"), tile);

  // After Open Surface: the surface's name, in the folder last used.
  Choose((maps / "heights.map.bmp").string());
  Command(IDM_OPENSURFACE);
  Command(IDM_GO);
  saveAsProposed();
  EXPECT_EQ(proposed.back(), "heights.map-stereogram.bmp");
  EXPECT_TRUE(fs::exists(maps / "heights.map-stereogram.bmp"));
  Choose((patterns / "tile.bmp").string());
  Command(IDM_LOADPATTERN);
  saveAsProposed();
  EXPECT_EQ(proposed.back(), "heights.map-stereogram.bmp");
  EXPECT_TRUE(fs::exists(patterns / "heights.map-stereogram.bmp"));
  EXPECT_EQ(FileBytes(patterns / "tile.bmp"), tile);
  EXPECT_TRUE(boxes.empty()) << boxes[0].text;

  // Generate again: the surface has no name.
  steps.push_back([](HWND dialog) {
    ASSERT_TRUE(wt::ClickControl(dialog, 202));
    ASSERT_TRUE(wt::ClickControl(dialog, IDOK));
  });
  Command(IDM_GENERATESURFACE);
  Command(IDM_GO);
  saveAsProposed();
  EXPECT_EQ(proposed.back(), "stereogram.bmp");
  ASSERT_EQ(boxes.size(), 1u) << "stereogram.bmp is there: replace it?";
  EXPECT_NE(boxes[0].text.find("already exists"), std::string::npos) << boxes[0].text;
  EXPECT_TRUE(steps.empty());
}

// Under a lowered address-space limit: a file too large to read is refused like a broken
// one, and a picture whose set-up has no memory is refused; the images stay, the normal
// mode comes back, and with the limit gone the same picture is computed.
TEST_F(SterexCommands, NoMemoryIsRefusedAndTheImagesStay) {
  if (memory_testing::kAddressSanitizer) GTEST_SKIP() << "the sanitizer reserves the space";
  if (!memory_testing::InFreshProcess()) {
    EXPECT_EQ(memory_testing::RunThisTestAlone(), 0) << "its own output is above";
    return;
  }
  // 8192 by 8192 RGB: 400 MB of samples from a file of 900 KB; and a file of 600 MB that
  // takes no room on disk.
  const fs::path wide = dir / "cwd" / "wide.png";
  ASSERT_TRUE(memory_testing::WriteBlankPng(wide.string(), 8192, 8192, 2));
  const fs::path huge = dir / "cwd" / "huge.png";
  std::ofstream(huge, std::ios::binary) << "\x89PNG\r\n\x1a\n";
  ASSERT_EQ(truncate(huge.c_str(), 600000000), 0);
  const PackedDib pattern = AppState.Pattern;
  const PackedDib surface = AppState.Surface;
  ASSERT_NE(pattern, nullptr);
  ASSERT_NE(surface, nullptr);
  const struct {
    const fs::path& file;
    WORD command;
    const char* message;
  } reads[] = {
      {wide, IDM_LOADPATTERN,
       "Cannot open DIB pattern file !\nnot enough memory to read the PNG file"},
      {huge, IDM_OPENSURFACE,
       "Cannot open DIB surface file !\nnot enough memory to read the file (600000000 bytes)"},
  };
  for (const auto& c : reads) {
    SCOPED_TRACE(c.file.filename().string());
    boxes.clear();
    Choose(c.file.string());
    {
      memory_testing::AddressSpaceLimit limit(memory_testing::AddressSpaceInUse() + (64u << 20));
      ASSERT_TRUE(limit.set());
      Command(c.command);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.message);
    EXPECT_EQ(AppState.Pattern, pattern);
    EXPECT_EQ(AppState.Surface, surface);
  }

  // A surface of a million cells, whose per-cell table takes 4 MB.
  PackedDib large = DibCreate(nullptr, 1000, 1000);
  ASSERT_NE(large, nullptr);
  for (DWORD i = 0; i < DibRowBytes(large) * 1000; ++i) DibBits(large)[i] = 100 + i % 7;
  DibFree(AppState.Surface);
  AppState.Surface = large;
  AppState.SurfaceLevels.clear();
  boxes.clear();
  {
    memory_testing::AddressSpaceLimit limit(memory_testing::AddressSpaceInUse() + (2u << 20));
    ASSERT_TRUE(limit.set());
    Command(IDM_GO);
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "not enough memory to compute the picture");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(AppState.Computing, 0);
  EXPECT_NE(GetMenu(window), AppState.StopMenu);
  EXPECT_EQ(AppState.Surface, large);
  EXPECT_EQ(AppState.Pattern, pattern);
  boxes.clear();
  Command(IDM_GO);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(PictureBytes(), ReferencePicture());
}

TEST_F(SterexCommands, AboutPausesTheComputationAndHelpOpensBesideIt) {
  // More rows than the 24 of SmallScene, which leaves plenty of computation after the fifth
  // repaint. The reference is rendered after this change so that both pictures have 60 rows.
  SceneSettings.Rows = 60;
  const std::vector<BYTE> reference = ReferencePicture();
  int paints = 0;
  int paintsWhileAbout = -1;
  onComputingPaint = [&](int paint) {
    paints = paint;
    // Repaint 3 comes with two rows finished. Alt+H opens the Help menu and the letter picks the
    // item, so the command arrives through the menu as a user would send it.
    if (paint == 3) {
      wt::PressKey('H', input::kAlt);
      wt::TypeText("a");  // "&About...": modal, the computation waits
    }
    if (paint == 5) {
      wt::PressKey('H', input::kAlt);
      wt::TypeText("h");  // "&Help": the viewer, modeless
    }
  };
  steps.push_back([&](HWND about) {
    captions.push_back(Caption(about));
    // Records the latest repaint number while the About box is up; rows computed behind the box
    // would have pushed it past 3.
    paintsWhileAbout = paints;
    wt::PressKey(VK_RETURN);
  });
  Command(IDM_GO);
  EXPECT_EQ(captions, std::vector<std::string>{"About Sterex"});
  EXPECT_EQ(paintsWhileAbout, 3) << "no row was computed while the About box was up";
  // Neither the pause nor the help viewer may change a single byte of the finished picture.
  EXPECT_EQ(PictureBytes(), reference);
  EXPECT_NE(FindWindow(w16::help::kViewerClass, nullptr), 0) << "the help viewer is open";
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace app_test
