// Start-up: the classes, the main window and its menus, the settings and the default
// pattern with their message boxes, the show command, a second copy, and the end.
#include "app/startup.h"

#include <sys/stat.h>

#include <fstream>

#include "app/main_window.h"
#include "platform/host/headless.h"
#include "platform/user/user_state.h"
#include "resources/command_ids.h"
#include "resources/program_resources.h"
#include "tests/app/app_fixture.h"
#include "tests/image/bmp_builder.h"
#include "tests/tools/image_fixtures.h"

namespace app_test {
namespace {

using SterexStartUp = SterexTest;

TEST_F(SterexStartUp, WithoutSettingsTheDefaultsAndTheShippedPatternAreLoaded) {
  // No STEREX.INI, and no default.BMP in the working directory: the data folder has it.
  ASSERT_NE(Start(), 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(SceneSettings.Rows, 600);
  EXPECT_EQ(SceneSettings.Cols, 800);
  EXPECT_EQ(SceneSettings.PixelSize, 0.5f);
  EXPECT_EQ(SceneSettings.EyeDistance, 90.0f);
  EXPECT_EQ(SceneSettings.PictureDistance, 300.0f);
  EXPECT_EQ(SceneSettings.Multiplication, 1.0f);
  EXPECT_EQ(SceneSettings.Bias, 0.0f);
  EXPECT_EQ(SceneSettings.Average, 1);
  ASSERT_NE(AppState.Pattern, nullptr);
  EXPECT_EQ(DibBitCount(AppState.Pattern), 8);
  EXPECT_FALSE(fs::exists(dir / "config" / "sterex" / "STEREX.INI")) << "reading creates nothing";

  // The class and the window as the program describes them.
  WNDCLASS wc;
  ASSERT_TRUE(GetClassInfo(kInstance, "STEREX", &wc));
  EXPECT_EQ(wc.style, CS_HREDRAW | CS_VREDRAW);
  EXPECT_EQ(wc.lpfnWndProc, &WNDPROC);
  EXPECT_EQ(wc.hIcon, LoadIcon(kInstance, "STEREX"));
  EXPECT_NE(wc.hIcon, 0);
  EXPECT_EQ(wc.hbrBackground, GetStockObject(WHITE_BRUSH));
  WNDCLASS other;
  EXPECT_TRUE(GetClassInfo(kInstance, "Meter", &other));
  EXPECT_TRUE(GetClassInfo(kInstance, "TrStatic", &other));
  char title[32];
  GetWindowText(window, title, sizeof title);
  EXPECT_STREQ(title, "Sterex");
  EXPECT_EQ(GetWindowLong(window, GWL_STYLE) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_FALSE(IsIconic(window));
  // The desktop shows the program's icon for the window.
  const host::headless::SurfaceState* surface =
      host::headless::Surface(detail::Find(window)->surface);
  ASSERT_NE(surface, nullptr);
  const IconImage icon = SterexIconImage();
  EXPECT_EQ(surface->icon, std::vector<std::uint32_t>(icon.pixels, icon.pixels + 32 * 32));

  // The normal menu with "&Go!" and "&Save Output..." greyed, the menu "STOP" at hand.
  EXPECT_TRUE(ItemState(IDM_GO) & MF_GRAYED);
  EXPECT_TRUE(ItemState(IDM_SAVEOUTPUT) & MF_GRAYED);
  EXPECT_FALSE(ItemState(IDM_OPENSURFACE) & MF_GRAYED);
  EXPECT_TRUE(IsMenu(AppState.StopMenu));
  EXPECT_NE(AppState.StopMenu, GetMenu(window));
  EXPECT_EQ(AppState.SystemMenu, GetSystemMenu(window, FALSE));
  EXPECT_EQ(AppState.Computing, 0);
  EXPECT_EQ(AppState.Instance, kInstance);

  // A generated surface enables "&Go!".
  MakeSurface(201);
  EXPECT_FALSE(ItemState(IDM_GO) & MF_GRAYED);
}

TEST_F(SterexStartUp, PatternsThatCannotServeAreReportedBeforeTheWindowExists) {
  const std::string cannotOpen = "Cannot open default DIB pattern file\npattern.bmp: ";
  const std::string notEightBit = "Opened DIB pattern file has not 256 colors format !";
  const std::string messages[] = {
      cannotOpen + "file cannot be opened (No such file or directory)",
      cannotOpen + "file is too short for an image",
      notEightBit + "\npattern.bmp: bitmap colour depth is not supported", notEightBit,
      cannotOpen + "is not a regular file"};
  struct Case {
    const char* what;
    const char* file;  // written into the working directory; null: none
    imagetest::BmpLayout desc;
    const char* message;  // null: loaded, no message
    int width = 5;        // of the pattern loaded
  } cases[] = {
      {"missing", nullptr, {}, messages[0].c_str()},
      {"not a bitmap", "pattern.bmp", {}, messages[1].c_str()},
      // Refused for its depth as "&Load Pattern..." refuses it, whether the reader or the
      // program refuses the depth.
      {"16 bits", "pattern.bmp", {.bit_count = 16}, messages[2].c_str()},
      {"4 bits", "pattern.bmp", {.bit_count = 4}, messages[3].c_str()},
      {"24 bits, reduced to 256 colours", "pattern.bmp", {.bit_count = 24}, nullptr},
      {"8 bits, found without regard to case", "PATTERN.BMP", {}, nullptr},
      {"a colour PNG, named by its contents", "pattern.bmp", {}, nullptr, 3},
      // Nothing writes to it: start-up must not wait for a writer.
      {"a FIFO", "pattern.bmp", {}, messages[4].c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    WriteSettings("[Output]\nDefaultPattern=pattern.bmp\n[Surface]\nAverage=1\n");
    if (c.file) {
      if (std::string(c.what) == "not a bitmap")
        std::ofstream(dir / "cwd" / c.file) << "hello";
      else if (std::string(c.what) == "a FIFO")
        ASSERT_EQ(mkfifo((dir / "cwd" / c.file).c_str(), 0600), 0);
      else if (std::string(c.what).find("PNG") != std::string::npos)
        ASSERT_TRUE(tool_testing::WriteTestPng(
            dir / "cwd" / c.file, 3, 2, 3, 8,
            {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 200, 200, 200, 1, 2, 3}));
      else
        ASSERT_TRUE(imagetest::write_bmp(dir / "cwd" / c.file, c.desc));
    }
    ASSERT_NE(Start(), 0);
    if (c.message) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.message);
      EXPECT_EQ(boxes[0].caption, "Error");
      EXPECT_EQ(boxes[0].type, MB_TASKMODAL | MB_ICONEXCLAMATION);
      EXPECT_EQ(boxes[0].owner, 0);
      EXPECT_FALSE(boxes[0].mainWindowExisted);
      EXPECT_EQ(AppState.Pattern, nullptr);
    } else {
      EXPECT_TRUE(boxes.empty());
      ASSERT_NE(AppState.Pattern, nullptr);
      EXPECT_EQ(DibBitCount(AppState.Pattern), 8);
      EXPECT_EQ(DibWidth(AppState.Pattern), c.width);
    }
    // The stored Average is read whatever became of the pattern, so that the Options
    // dialog shows it and its OK does not write a 0 over it.
    EXPECT_EQ(SceneSettings.Average, 1);
    EXPECT_TRUE(IsWindowVisible(window)) << "the window opens all the same";
    MakeSurface(202);
    EXPECT_EQ((ItemState(IDM_GO) & MF_GRAYED) != 0, c.message != nullptr);
  }
}

TEST_F(SterexStartUp, APatternSavedUnderALongPathIsLoadedInFull) {
  // Far past the 80 bytes the numbers are read into.
  fs::path deep = dir / "cwd";
  for (int i = 0; i < 8; ++i) deep /= "a-folder-with-a-rather-long-name-" + std::to_string(i);
  fs::create_directories(deep);
  const fs::path pattern = deep / "my pattern.bmp";
  ASSERT_GT(pattern.string().size(), 300u);
  ASSERT_TRUE(imagetest::write_bmp(pattern, imagetest::BmpLayout{.width = 7}));
  WriteSettings("[Output]\nDefaultPattern=" + pattern.string() + "\n");
  ASSERT_NE(Start(), 0);
  EXPECT_TRUE(boxes.empty());
  ASSERT_NE(AppState.Pattern, nullptr);
  EXPECT_EQ(DibWidth(AppState.Pattern), 7);
}

TEST_F(SterexStartUp, TheShowCommandReachesTheWindowUnchanged) {
  ASSERT_NE(Start(SW_SHOWMINIMIZED), 0);
  EXPECT_TRUE(IsIconic(window));
}

TEST_F(SterexStartUp, ASecondCopyMakesNoClassesAndOpensItsOwnWindow) {
  WriteSettings(SmallScene());
  ASSERT_NE(Start(), 0);
  const HWND first = window;
  boxes.clear();
  // Making the classes again would fail: they exist. A second copy uses them.
  const HWND second = StartSterex(kInstance, kInstance, SW_SHOWNORMAL);
  ASSERT_NE(second, 0);
  EXPECT_NE(second, first);
  ASSERT_EQ(boxes.size(), 1u) << "its own attempt at the default pattern";
  EXPECT_EQ(
      boxes[0].text,
      "Cannot open default DIB pattern file\n/nonexistent/none.bmp: file cannot be opened (No "
      "such file or directory)");
  DestroyWindow(second);
  window = first;
  // Without a previous copy the classes are made, so a second first copy fails to start.
  EXPECT_EQ(StartSterex(kInstance, 0, SW_SHOWNORMAL), 0);
}

TEST_F(SterexStartUp, ExitAndTheCloseButtonEndTheLoopWithCodeZeroAndFreeTheImages) {
  for (bool viaMenu : {true, false}) {
    SCOPED_TRACE(viaMenu ? "&Exit" : "Close");
    TearDown();
    SetUp();
    WriteSettings(SmallScene());
    const unsigned instances = ProcInstanceCount();
    ASSERT_NE(Start(), 0);
    LoadShippedPattern();
    MakeSurface(203);
    Command(IDM_GO);
    ASSERT_NE(AppState.Picture, nullptr);
    if (viaMenu)
      PostMessage(window, WM_COMMAND, IDM_EXIT, 0);
    else
      PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(RunMessageLoop(window), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(AppState.Pattern, nullptr);
    EXPECT_EQ(AppState.Surface, nullptr);
    EXPECT_EQ(AppState.Picture, nullptr);
    EXPECT_FALSE(IsMenu(AppState.StopMenu));
    EXPECT_EQ(ProcInstanceCount(), instances) << "the hook's procedure instance is released";
    window = 0;
  }
}

}  // namespace
}  // namespace app_test
