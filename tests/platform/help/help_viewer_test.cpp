// The help viewer driven as a user would: opening at the index, jumps by mouse and by
// keyboard, Back and History, scrolling, the second call, HELP_QUIT, a missing or broken
// file, and its place on the screen kept for the next time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>

#include "platform/kernel/data_dirs.h"
#include "platform/user/controls/controls.h"
#include "tests/platform/help/help_fixture.h"

namespace help_test {
namespace {

using HelpViewer = HelpFixture;

// A contents topic with two jumps and a long topic that needs scrolling.
std::string SmallFile() {
  std::string text =
      ".help Test Help\n"
      ".topic index Contents\n"
      "Read {the long topic|long} or {the short one|short}.\n"
      ".topic short Short topic\n"
      ".keywords brief\n"
      "Back to the {contents|index}.\n"
      ".topic long Long topic\n"
      ".keywords length\n";
  for (int i = 0; i < 80; ++i) text += "Paragraph " + std::to_string(i) + " of the long topic.\n\n";
  text += "The end, with a jump to {the short topic|short}.\n";
  return text;
}

TEST_F(HelpViewer, OpensAtTheIndexWithTheFilesCaption) {
  const std::string path = Write("test.hlp", SmallFile());
  EXPECT_TRUE(WinHelp(0, path.c_str(), HELP_INDEX, 0));
  wt::RunUntilIdle();
  ASSERT_NE(Viewer(), 0);
  EXPECT_TRUE(IsWindowVisible(Viewer()));
  EXPECT_EQ(Caption(Viewer()), "Test Help");
  EXPECT_EQ(Topic(), "index");
  EXPECT_EQ(GetActiveWindow(), Viewer());
  // Back has nowhere to go yet.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Viewer(), help::kBackButton)));
  // Jumps are drawn in green: some pixel of the first jump's run is.
  const help::Layout* layout = help::help_viewer_layout();
  ASSERT_FALSE(layout->jumps.empty());
  const help::Run& run = layout->runs[static_cast<std::size_t>(layout->jumps[0].runs[0])];
  const POINT origin = help::help_viewer_text_origin();
  bool green = false;
  for (int y = run.y; y < run.y + run.height && !green; ++y)
    for (int x = run.x; x < run.x + run.width && !green; ++x)
      green = wt::ClientPixel(Viewer(), origin.x + x, origin.y + y) == RGB(0, 128, 0);
  EXPECT_TRUE(green);
}

TEST_F(HelpViewer, ShowsTheIconOfTheProgramThatAsked) {
  const std::uint32_t pixels[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
  const HICON icon = RegisterIconResource("APPICON", IconImage{2, 2, pixels});
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.hInstance = 1;
  wc.hIcon = icon;
  wc.lpszClassName = "HelpCaller";
  ASSERT_NE(RegisterClass(&wc), 0);
  const HWND caller =
      CreateWindow("HelpCaller", "Caller", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, 0, 0, 1, nullptr);
  const std::string path = Write("test.hlp", SmallFile());
  ASSERT_TRUE(WinHelp(caller, path.c_str(), HELP_INDEX, 0));
  EXPECT_NE(icon, 0);
  EXPECT_EQ(GetClassWord(Viewer(), GCW_HICON), icon);
}

TEST_F(HelpViewer, JumpsBackAndHistory) {
  const std::string path = Write("test.hlp", SmallFile());
  ASSERT_TRUE(WinHelp(0, path.c_str(), HELP_INDEX, 0));
  wt::RunUntilIdle();
  ASSERT_TRUE(ClickJump("short"));
  EXPECT_EQ(Topic(), "short");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Viewer(), help::kBackButton)));
  ASSERT_TRUE(ClickJump("index"));
  EXPECT_EQ(Topic(), "index");
  ASSERT_TRUE(ClickJump("long"));
  EXPECT_EQ(Topic(), "long");

  ClickButton(help::kBackButton);
  EXPECT_EQ(Topic(), "index");
  ClickButton(help::kBackButton);
  EXPECT_EQ(Topic(), "short");
  ClickButton(help::kContentsButton);
  EXPECT_EQ(Topic(), "index");

  // History lists the topics shown, the latest first, as jumps.
  ClickButton(help::kHistoryButton);
  EXPECT_TRUE(help::help_viewer_shows_history());
  const help::Layout* layout = help::help_viewer_layout();
  const char* const visits[] = {"index", "short", "index", "long", "index", "short", "index"};
  ASSERT_EQ(layout->jumps.size(), std::size(visits));
  for (std::size_t i = 0; i < std::size(visits); ++i)
    EXPECT_EQ(layout->jumps[i].target, visits[i]) << i;
  ASSERT_TRUE(ClickJump("long"));
  EXPECT_EQ(Topic(), "long");
  ClickButton(help::kBackButton);
  EXPECT_TRUE(help::help_viewer_shows_history());
}

TEST_F(HelpViewer, KeyboardSelectsAndFollowsJumpsAndScrolls) {
  const std::string path = Write("test.hlp", SmallFile());
  ASSERT_TRUE(WinHelp(0, path.c_str(), HELP_INDEX, 0));
  wt::RunUntilIdle();
  EXPECT_EQ(help::help_viewer_focus_jump(), -1);
  wt::PressKey(VK_TAB);
  wt::RunUntilIdle();
  EXPECT_EQ(help::help_viewer_focus_jump(), 0);
  wt::PressKey(VK_TAB);
  wt::PressKey(VK_TAB);  // wraps round to the first again
  wt::PressKey(VK_TAB, input::kShift);
  wt::RunUntilIdle();
  EXPECT_EQ(help::help_viewer_focus_jump(), 1);
  wt::PressKey(VK_RETURN);
  wt::RunUntilIdle();
  EXPECT_EQ(Topic(), "short");
  wt::PressKey(VK_BACK);
  wt::RunUntilIdle();
  EXPECT_EQ(Topic(), "index");

  // The long topic scrolls by line, by page, to the end and back to the top.
  wt::PressKey(VK_TAB);
  wt::PressKey(VK_RETURN);
  wt::RunUntilIdle();
  ASSERT_EQ(Topic(), "long");
  const int line = help::help_viewer_layout()->line_height;
  EXPECT_EQ(help::help_viewer_scroll(), 0);
  wt::PressKey(VK_DOWN);
  wt::RunUntilIdle();
  EXPECT_EQ(help::help_viewer_scroll(), line);
  wt::PressKey(VK_NEXT);
  wt::RunUntilIdle();
  EXPECT_GT(help::help_viewer_scroll(), 5 * line);
  wt::PressKey(VK_END);
  wt::RunUntilIdle();
  const int bottom = help::help_viewer_scroll();
  wt::PressKey(VK_DOWN);
  wt::RunUntilIdle();
  EXPECT_EQ(help::help_viewer_scroll(), bottom);  // no further than the end
  // The jump at the very end is on view now and can be clicked.
  ASSERT_TRUE(ClickJump("short"));
  EXPECT_EQ(Topic(), "short");
  EXPECT_EQ(help::help_viewer_scroll(), 0);  // a new topic starts at its top
  wt::PressKey(VK_BACK);
  wt::PressKey(VK_HOME);
  wt::RunUntilIdle();
  EXPECT_EQ(help::help_viewer_scroll(), 0);
  // Tab to the last jump scrolls it into view.
  wt::PressKey(VK_TAB, input::kShift);
  wt::RunUntilIdle();
  const help::Layout* layout = help::help_viewer_layout();
  const help::Run& last = layout->runs[static_cast<std::size_t>(layout->jumps.back().runs[0])];
  RECT pane{};
  GetClientRect(GetDlgItem(Viewer(), help::kTextPane), &pane);
  EXPECT_GT(help::help_viewer_scroll(), bottom - pane.bottom);
  EXPECT_GE(last.y, help::help_viewer_scroll());
  EXPECT_LE(last.y + last.height, help::help_viewer_scroll() + pane.bottom);
}

// Two topics longer than the viewer, each ending with a jump to the other.
std::string TwoLongTopics() {
  std::string text =
      ".help Test Help\n"
      ".topic index Contents\n"
      "Read {the first long topic|first}.\n";
  for (const char* topic : {"first", "second"}) {
    const std::string other = std::string(topic) == "first" ? "second" : "first";
    text += std::string(".topic ") + topic + " The " + topic + " topic\n";
    for (int i = 0; i < 60; ++i) text += "Paragraph " + std::to_string(i) + ".\n\n";
    text += "On to {the " + other + " topic|" + other + "}.\n";
  }
  return text;
}

// Scrolled to its end, a topic left for another long one (by a jump, or Back) shows the new
// one from its top: a scroll position kept from the old topic would fit the new one too.
TEST_F(HelpViewer, AnotherLongTopicStartsAtItsTop) {
  const std::string path = Write("test.hlp", TwoLongTopics());
  ASSERT_TRUE(WinHelp(0, path.c_str(), HELP_INDEX, 0));
  wt::RunUntilIdle();
  ASSERT_TRUE(ClickJump("first"));
  const auto scroll_to_end = [] {
    wt::PressKey(VK_END);
    wt::RunUntilIdle();
    ASSERT_GT(help::help_viewer_scroll(), 10 * help::help_viewer_layout()->line_height);
  };
  scroll_to_end();
  ASSERT_TRUE(ClickJump("second"));
  EXPECT_EQ(Topic(), "second");
  EXPECT_EQ(help::help_viewer_scroll(), 0) << "after a jump";
  scroll_to_end();
  ClickButton(help::kBackButton);
  EXPECT_EQ(Topic(), "first");
  EXPECT_EQ(help::help_viewer_scroll(), 0) << "after Back";
  EXPECT_EQ(SendMessage(GetDlgItem(Viewer(), help::kScrollBar), SBM_GETPOS, 0, 0), 0)
      << "the scroll bar shows the top too";
}

TEST_F(HelpViewer, TheWheelScrollsThreeLinesANotchOverTheTextOrTheScrollBar) {
  const std::string path = Write("test.hlp", SmallFile());
  ASSERT_TRUE(WinHelp(0, path.c_str(), HELP_KEY, reinterpret_cast<std::uintptr_t>("length")));
  wt::RunUntilIdle();
  const int line = help::help_viewer_layout()->line_height;
  const POINT text = wt::ClientPointOnScreen(GetDlgItem(Viewer(), help::kTextPane), 50, 50);
  input::MouseWheel(text.x, text.y, -2 * WHEEL_DELTA);  // two notches toward the user
  wt::RunUntilIdle();
  EXPECT_EQ(help::help_viewer_scroll(), 6 * line);
  const POINT bar = wt::ClientPointOnScreen(GetDlgItem(Viewer(), help::kScrollBar), 5, 60);
  input::MouseWheel(bar.x, bar.y, WHEEL_DELTA);
  wt::RunUntilIdle();
  EXPECT_EQ(help::help_viewer_scroll(), 3 * line);
  input::MouseWheel(text.x, text.y, 10 * WHEEL_DELTA);  // no further than the top
  wt::RunUntilIdle();
  EXPECT_EQ(help::help_viewer_scroll(), 0);
}

TEST_F(HelpViewer, ScrollBarScrollsTheText) {
  const std::string path = Write("test.hlp", SmallFile());
  ASSERT_TRUE(WinHelp(0, path.c_str(), HELP_KEY, reinterpret_cast<std::uintptr_t>("LENGTH")));
  wt::RunUntilIdle();
  ASSERT_EQ(Topic(), "long");
  HWND bar = GetDlgItem(Viewer(), help::kScrollBar);
  ASSERT_NE(bar, 0);
  RECT r{};
  GetClientRect(bar, &r);
  wt::ClickClient(bar, r.right / 2, r.bottom - 3);  // the down arrow
  wt::RunUntilIdle();
  EXPECT_EQ(help::help_viewer_scroll(), help::help_viewer_layout()->line_height);
  wt::ClickClient(bar, r.right / 2, r.bottom - r.right - 5);  // the track below the thumb
  wt::RunUntilIdle();
  EXPECT_GT(help::help_viewer_scroll(), 2 * help::help_viewer_layout()->line_height);
  // A short topic has nothing to scroll: its bar is disabled.
  ClickButton(help::kContentsButton);
  EXPECT_FALSE(IsWindowEnabled(bar));
}

// Made taller at the end of a long topic, the viewer scrolls back so that the text ends at
// its bottom, and the scroll bar follows: the width, and so the layout, stays the same.
TEST_F(HelpViewer, ATallerViewerAtTheEndScrollsBackToTheEnd) {
  const std::string path = Write("test.hlp", SmallFile());
  ASSERT_TRUE(WinHelp(0, path.c_str(), HELP_KEY, reinterpret_cast<std::uintptr_t>("LENGTH")));
  wt::RunUntilIdle();
  RECT r{};
  GetWindowRect(Viewer(), &r);
  MoveWindow(Viewer(), r.left, r.top, r.right - r.left, 300, TRUE);
  wt::RunUntilIdle();
  wt::PressKey(VK_END);
  wt::RunUntilIdle();
  const int atEnd = help::help_viewer_scroll();
  ASSERT_GT(atEnd, 0);
  MoveWindow(Viewer(), r.left, r.top, r.right - r.left, 500, TRUE);
  wt::RunUntilIdle();
  EXPECT_EQ(help::help_viewer_scroll(), atEnd - 200);
  HWND bar = GetDlgItem(Viewer(), help::kScrollBar);
  EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), help::help_viewer_scroll());
}

TEST_F(HelpViewer, ASecondCallReusesTheViewerAndQuitClosesIt) {
  const std::string path = Write("test.hlp", SmallFile());
  ASSERT_TRUE(WinHelp(0, path.c_str(), HELP_INDEX, 0));
  wt::RunUntilIdle();
  const HWND first = Viewer();
  ASSERT_TRUE(WinHelp(0, path.c_str(), HELP_KEY, reinterpret_cast<std::uintptr_t>("brief")));
  wt::RunUntilIdle();
  EXPECT_EQ(Viewer(), first);
  EXPECT_EQ(Topic(), "short");
  ClickButton(help::kBackButton);  // the first call's topic is remembered
  EXPECT_EQ(Topic(), "index");

  // An unknown keyword shows the index and says it did not find the topic.
  EXPECT_FALSE(WinHelp(0, path.c_str(), HELP_KEY, reinterpret_cast<std::uintptr_t>("nothing")));
  EXPECT_EQ(Viewer(), first);
  EXPECT_EQ(Topic(), "index");
  EXPECT_FALSE(WinHelp(0, path.c_str(), 0x0001, 0));  // a command the engine does not know

  int windows = 0;
  for (HWND w = GetTopWindow(0); w; w = GetWindow(w, GW_HWNDNEXT)) ++windows;
  EXPECT_EQ(windows, 1);
  EXPECT_TRUE(WinHelp(0, path.c_str(), HELP_QUIT, 0));
  wt::RunUntilIdle();
  EXPECT_EQ(Viewer(), 0);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_TRUE(WinHelp(0, path.c_str(), HELP_QUIT, 0));  // nothing open: still fine
}

TEST_F(HelpViewer, MissingAndBrokenFilesAreReportedAndOpenNothing) {
  struct Case {
    std::string name;
    std::string expected;  // a part of the message
  };
  Write("broken.hlp", ".help Broken\n.topic a A\nsee {b|nowhere}\n");
  const Case cases[] = {
      {"NOSUCH.HLP", "Cannot find the help file NOSUCH.HLP."},
      {"NOSUCH.HLP", "Looked in:\n" + std::filesystem::current_path().string()},
      {dir() + "/gone/x.hlp", "Cannot find the help file " + dir() + "/gone/x.hlp."},
      {dir() + "/broken.hlp", "line 3: a jump names the topic \"nowhere\""},
  };
  for (const Case& c : cases) {
    std::string caption;
    wt::SetScript([&] {
      caption = Caption(GetActiveWindow());
      wt::PressKey(VK_RETURN);
      return true;
    });
    EXPECT_FALSE(WinHelp(0, c.name.c_str(), HELP_INDEX, 0)) << c.name;
    EXPECT_EQ(caption, "Help");  // the box was up
    const std::string& said = help::help_last_message();
    EXPECT_NE(said.find(c.expected), std::string::npos) << said;
    EXPECT_EQ(Viewer(), 0);
  }
}

TEST_F(HelpViewer, FindsABareNameInTheCurrentDirectoryWithoutRegardToCase) {
  Write("lower.hlp", SmallFile());
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir());
  const BOOL shown = WinHelp(0, "LOWER.HLP", HELP_INDEX, 0);
  std::filesystem::current_path(before);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Topic(), "index");
}

TEST_F(HelpViewer, AFileBesideTheProgramComesBeforeOneInTheCurrentDirectory) {
  // Named for this process, so that runs side by side do not share the file.
  const std::string name = "beside-" + std::to_string(::getpid()) + ".hlp";
  const std::string beside = w16::executable_directory() + "/" + name;
  std::ofstream(beside) << ".help Beside\n.topic index I\nx\n";
  Write(name, ".help Current\n.topic index I\nx\n");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir());
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const BOOL shown = WinHelp(0, upper.c_str(), HELP_INDEX, 0);
  std::filesystem::current_path(before);
  std::filesystem::remove(beside);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Caption(Viewer()), "Beside");
}

TEST_F(HelpViewer, KeepsItsPlaceOnTheScreenForTheNextTime) {
  const std::string path = Write("test.hlp", SmallFile());
  ASSERT_TRUE(WinHelp(0, path.c_str(), HELP_INDEX, 0));
  wt::RunUntilIdle();
  MoveWindow(Viewer(), 100, 120, 400, 300, TRUE);
  wt::RunUntilIdle();
  ASSERT_TRUE(WinHelp(0, path.c_str(), HELP_QUIT, 0));
  wt::ResetLayer();  // as a new run of the program

  ASSERT_TRUE(WinHelp(0, path.c_str(), HELP_INDEX, 0));
  wt::RunUntilIdle();
  RECT r{};
  GetWindowRect(Viewer(), &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 120);
  EXPECT_EQ(r.right - r.left, 400);
  EXPECT_EQ(r.bottom - r.top, 300);
  // The text follows the new width: no run reaches past the text area.
  RECT pane{};
  GetClientRect(GetDlgItem(Viewer(), help::kTextPane), &pane);
  for (const help::Run& run : help::help_viewer_layout()->runs)
    EXPECT_LE(run.x + run.width, pane.right);
}

}  // namespace
}  // namespace help_test
