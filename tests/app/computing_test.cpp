// "&Go!" and the computing mode: the picture the batch tool makes, row by row under the
// menu "STOP"; stopping within a row; a refused close; the refusals and their message
// boxes; "Adjust &Window" at any time.
#include "app/main_window.h"
#include "platform/host/headless.h"
#include "render/picture_rows.h"
#include "resources/command_ids.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

using SterexComputing = SterexTest;

// The menu bar's item at `position` as text.
std::string BarText(HWND window, int position) {
  char text[32] = {};
  GetMenuString(GetMenu(window), static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

class SterexPicture : public SterexTest {
 protected:
  void SetUp() override {
    SterexTest::SetUp();
    WriteSettings(SmallScene());
    ASSERT_NE(Start(), 0);
    LoadShippedPattern();
    MakeSurface(201);
    reference = ReferencePicture();
    ASSERT_FALSE(reference.empty());
    boxes.clear();  // the start's, about the pattern that is not there
    rowBytes = static_cast<std::size_t>((SceneSettings.Cols + 3) / 4 * 4);
  }
  // Row r of a picture's bytes, counted from the top.
  std::vector<BYTE> Row(const std::vector<BYTE>& bytes, int fromTop) const {
    const std::size_t r = static_cast<std::size_t>(SceneSettings.Rows - 1 - fromTop);
    return std::vector<BYTE>(bytes.begin() + r * rowBytes,
                             bytes.begin() + r * rowBytes + SceneSettings.Cols);
  }
  std::vector<BYTE> reference;
  std::size_t rowBytes = 0;
};

TEST_F(SterexPicture, GoMakesTheBatchToolsPictureRowByRowUnderTheStopMenu) {
  struct Seen {
    std::string command;  // the bar's second item
    bool closeGreyed = false;
    int rowsDone = 0;  // rows from the top that match the finished picture
  };
  std::vector<Seen> seen;
  onComputingPaint = [&](int) {
    const std::vector<BYTE> now = PictureBytes();
    int done = 0;
    while (done < SceneSettings.Rows && Row(now, done) == Row(reference, done)) ++done;
    seen.push_back(
        Seen{BarText(window, 1),
             (GetMenuState(AppState.SystemMenu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) != 0, done});
  };
  const int beeps = host::headless::BeepCount();
  Command(IDM_GO);

  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(PictureBytes(), reference);
  EXPECT_EQ(DibWidth(AppState.Picture), 160);
  EXPECT_EQ(DibHeight(AppState.Picture), 24);
  EXPECT_EQ(host::headless::BeepCount(), beeps + 1);
  // The fresh picture's paint, then one after every row, the rows filling from the top.
  ASSERT_EQ(seen.size(), 25u);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].command, "&Stop!") << i;
    EXPECT_TRUE(seen[i].closeGreyed) << i;
    EXPECT_EQ(seen[i].rowsDone, static_cast<int>(i == 0 ? 0 : i)) << i;
  }
  // The normal mode is back, "&Save Output..." enabled from now on.
  EXPECT_EQ(BarText(window, 1), "&Go!");
  EXPECT_EQ(AppState.Computing, 0);
  EXPECT_FALSE(GetMenuState(AppState.SystemMenu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(ItemState(IDM_SAVEOUTPUT) & MF_GRAYED);
  EXPECT_FALSE(ItemState(IDM_GO) & MF_GRAYED);
  // The picture is shown at the top left, pixel for pixel; white beside it.
  const PackedDib p = AppState.Picture;
  const BYTE* colours = p + DibHeaderSize(p);
  for (POINT at : {POINT{0, 0}, POINT{100, 5}, POINT{159, 23}}) {
    const BYTE index = Row(reference, at.y)[static_cast<std::size_t>(at.x)];
    const BYTE* q = colours + 4 * index;
    EXPECT_EQ(wt::ClientPixel(window, at.x, at.y), RGB(q[2], q[1], q[0])) << at.x << "," << at.y;
  }
  EXPECT_EQ(wt::ClientPixel(window, 161, 5), RGB(255, 255, 255));
  EXPECT_EQ(wt::ClientPixel(window, 5, 30), RGB(255, 255, 255));
}

TEST_F(SterexPicture, StopWithinARowAsksAndYesKeepsTheRowsAboveAndThisRowsStrip) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    boxes.clear();
    // After the second finished row (repaint 3), the user chooses "&Stop!" with Alt+S.
    onComputingPaint = [&](int paint) {
      if (paint == 3) wt::PressKey('S', input::kAlt);
    };
    answers.push_back([yes](HWND) { wt::TypeText(yes ? "y" : "n"); });
    const int beeps = host::headless::BeepCount();
    Command(IDM_GO);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Abort picture computing?");
    EXPECT_EQ(boxes[0].caption, "Sterex");
    EXPECT_EQ(boxes[0].type, MB_ICONQUESTION | MB_YESNO);
    EXPECT_EQ(boxes[0].owner, window);
    EXPECT_EQ(host::headless::BeepCount(), beeps + 1);
    EXPECT_EQ(BarText(window, 1), "&Go!");
    EXPECT_FALSE(ItemState(IDM_SAVEOUTPUT) & MF_GRAYED);
    const std::vector<BYTE> picture = PictureBytes();
    if (!yes) {
      EXPECT_EQ(picture, reference) << "No carries on to the end";
      continue;
    }
    EXPECT_EQ(Row(picture, 0), Row(reference, 0));
    EXPECT_EQ(Row(picture, 1), Row(reference, 1));
    // The third row has its strip (the reference's first c0 columns) and zeros after it.
    std::int16_t c0 = 0;
    PackedDib scratch = DibCreate(AppState.Pattern, SceneSettings.Cols, SceneSettings.Rows);
    ASSERT_EQ(RenderSetup(AppState.Pattern, AppState.Surface, scratch), RenderRefusal::None);
    ASSERT_EQ(RenderRowStrip(static_cast<std::int16_t>(SceneSettings.Rows - 3), c0),
              RenderRefusal::None);
    DibFree(scratch);
    ASSERT_GT(c0, 0);
    std::vector<BYTE> third = Row(reference, 2);
    std::fill(third.begin() + c0, third.end(), 0);
    EXPECT_EQ(Row(picture, 2), third);
    for (int r = 3; r < SceneSettings.Rows; ++r)
      EXPECT_EQ(Row(picture, r), std::vector<BYTE>(SceneSettings.Cols, 0)) << r;
  }
}

TEST_F(SterexPicture, ACloseRequestWhileComputingBeepsAndChangesNothing) {
  onComputingPaint = [&](int paint) {
    if (paint == 2) {
      PostMessage(window, WM_CLOSE, 0, 0);
      PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);  // the desktop's close button
      // Sent at once from inside the computation, as "&Exit" would.
      SendMessage(window, WM_CLOSE, 0, 0);
    }
  };
  const int beeps = host::headless::BeepCount();
  Command(IDM_GO);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(PictureBytes(), reference);
  EXPECT_GE(host::headless::BeepCount(), beeps + 3) << "two refusals and the end";
  EXPECT_TRUE(boxes.empty());
  // Afterwards the window closes normally.
  PostMessage(window, WM_CLOSE, 0, 0);
  wt::RunUntilIdle();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(wt::QuitSeen());
  EXPECT_EQ(wt::QuitCode(), 0);
}

TEST_F(SterexPicture, AdjustWindowGivesAClientAreaOfColsByRowsAlsoWhileComputing) {
  // AdjustWindowRect counts one line of menu bar; a window this narrow wraps the bar, and
  // the lines beyond the first come out of the client area.
  const auto clientIs = [&](int w, int h) {
    RECT c, wr;
    GetClientRect(window, &c);
    GetWindowRect(window, &wr);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int wrappedLines = origin.y - wr.top - GetSystemMetrics(SM_CYMENU);
    return c.right == w && c.bottom == h - wrappedLines;
  };
  RECT before;
  GetWindowRect(window, &before);
  Command(IDM_ADJUSTWINDOW);
  EXPECT_TRUE(clientIs(160, 24));
  RECT after;
  GetWindowRect(window, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);

  SceneSettings.Cols = 200;
  SceneSettings.Rows = 40;
  reference = ReferencePicture();
  bool adjusted = false;
  onComputingPaint = [&](int paint) {
    if (paint == 2) {
      // Through the menu "STOP", where the item stays enabled: Alt+O, then W.
      wt::PressKey('O', input::kAlt);
      wt::TypeText("w");
    }
    if (paint == 10) adjusted = clientIs(200, 40);
  };
  Command(IDM_GO);
  EXPECT_TRUE(adjusted);
  EXPECT_EQ(PictureBytes(), reference) << "the computation went on";
}

TEST_F(SterexPicture, PicturesThatCannotBeMadeOrAreRefusedEndWithOneMessageAndTheBeep) {
  // Each picture that cannot be made follows one that was refused, so "&Save Output..."
  // has just been enabled when the failure must grey it again.
  struct Case {
    const char* what;
    std::function<void()> set;
    const char* message;
    UINT type;
    bool saveable;
  } cases[] = {
      {"eyes too far apart", [] { SceneSettings.EyeDistance = 90; },
       "Wrong Eye-Surface distance or inappropriate bitmap format.", MB_ICONHAND, true},
      {"no columns", [] { SceneSettings.Cols = 0; }, "Cannot create DIB picture.",
       MB_ICONEXCLAMATION, false},
      {"surface in front of the plane",
       [] {
         SceneSettings.Average = 0;
         SceneSettings.Bias = 250;
       },
       "Input surface overlaps the picture plane!", MB_ICONHAND, true},
      {"negative rows", [] { SceneSettings.Rows = -5; }, "Cannot create DIB picture.",
       MB_ICONEXCLAMATION, false},
      {"no pixel size", [] { SceneSettings.PixelSize = 0; }, nullptr, MB_ICONHAND, true},
  };
  const SceneSettingsRecord saved = SceneSettings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneSettings = saved;
    c.set();
    boxes.clear();
    const int beeps = host::headless::BeepCount();
    Command(IDM_GO);
    ASSERT_EQ(boxes.size(), 1u);
    if (c.message)
      EXPECT_EQ(boxes[0].text, c.message);
    else
      EXPECT_NE(boxes[0].text.find("PixelSize"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].type, c.type);
    EXPECT_EQ(boxes[0].owner, window);
    EXPECT_EQ(host::headless::BeepCount(), beeps + 1);
    EXPECT_EQ(BarText(window, 1), "&Go!");
    EXPECT_EQ(AppState.Computing, 0);
    EXPECT_EQ(!(ItemState(IDM_SAVEOUTPUT) & MF_GRAYED), c.saveable);
    // Nothing was computed: no picture, or one still all 0.
    const std::vector<BYTE> picture = PictureBytes();
    EXPECT_EQ(std::count(picture.begin(), picture.end(), 0),
              static_cast<std::ptrdiff_t>(picture.size()));
  }
}

// The window shows such a scene's picture, blank or nearly: the user sees what the scene
// gives and loses nothing (the batch tool refuses it, so that a script cannot take it for a
// result).
TEST_F(SterexPicture, ASceneThatLeavesNoRowAStripGivesItsPictureWithoutAMessage) {
  // Level 255 everywhere: with Bias 172.5 exactly on the picture plane.
  DibFree(AppState.Surface);
  AppState.Surface = DibCreate(nullptr, 64, 48);
  ASSERT_NE(AppState.Surface, nullptr);
  std::fill_n(DibBits(AppState.Surface), DibRowBytes(AppState.Surface) * 48, BYTE{255});
  struct Case {
    const char* what;
    std::function<void()> set;
    bool blank;  // all 0, else each row one colour
  } cases[] = {
      {"the surface on the picture plane",
       [] {
         SceneSettings.Average = 0;
         SceneSettings.Bias = 172.5f;
       },
       true},
      {"the eyes two pixels apart", [] { SceneSettings.EyeDistance = 1; }, false},
  };
  const SceneSettingsRecord saved = SceneSettings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneSettings = saved;
    c.set();
    ASSERT_TRUE(ReferencePicture().empty()) << "the render core refuses the scene";
    boxes.clear();
    const int beeps = host::headless::BeepCount();
    Command(IDM_GO);
    EXPECT_TRUE(boxes.empty()) << boxes[0].text;
    EXPECT_EQ(host::headless::BeepCount(), beeps + 1);
    EXPECT_FALSE(ItemState(IDM_SAVEOUTPUT) & MF_GRAYED);
    const std::vector<BYTE> picture = PictureBytes();
    ASSERT_FALSE(picture.empty());
    for (int r = 0; r < SceneSettings.Rows; ++r) {
      const std::vector<BYTE> row = Row(picture, r);
      EXPECT_EQ(std::count(row.begin(), row.end(), c.blank ? 0 : row[0]),
                static_cast<std::ptrdiff_t>(row.size()))
          << r;
    }
  }
}

TEST_F(SterexComputing, StopOutsideAComputationAndPaintingWithoutAPictureDoNothing) {
  WriteSettings(SmallScene());
  ASSERT_NE(Start(), 0);
  boxes.clear();
  const int beeps = host::headless::BeepCount();
  Command(IDM_STOP);
  Command(IDM_SAVEOUTPUT);  // no picture: only a beep
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(host::headless::BeepCount(), beeps + 1);
  InvalidateRect(window, nullptr, TRUE);
  wt::RunUntilIdle();
  RECT c;
  GetClientRect(window, &c);
  for (POINT p : {POINT{0, 0}, POINT{c.right / 2, c.bottom / 2}, POINT{c.right - 1, c.bottom - 1}})
    EXPECT_EQ(wt::ClientPixel(window, p.x, p.y), RGB(255, 255, 255));
}

}  // namespace
}  // namespace app_test
