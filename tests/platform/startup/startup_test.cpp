// The program's start: the show command and the command line made from the arguments,
// and the start-up function's result as the exit code.
#include "platform/startup/startup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/user/user.h"

namespace {

using namespace w16;

// Both spellings count at any place among the arguments, but only as a whole word, so -iconicx
// stays. The remaining arguments are joined by single spaces without quotes: "a.bmp" and "b c"
// become a.bmp b c.
TEST(Startup, TheIconicOptionMinimisesAndLeavesTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    int show;
    const char* line;
  } cases[] = {
      {{}, SW_SHOWNORMAL, ""},
      {{"-iconic"}, SW_SHOWMINIMIZED, ""},
      {{"--iconic"}, SW_SHOWMINIMIZED, ""},
      {{"a.bmp", "-iconic", "b c"}, SW_SHOWMINIMIZED, "a.bmp b c"},
      {{"-iconicx", "x"}, SW_SHOWNORMAL, "-iconicx x"},
  };
  for (const Case& c : cases) {
    // The first entry is the program's name, which must not appear in the line.
    std::vector<char*> argv{const_cast<char*>("sterex")};
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    // Starts with other text, so the cases that expect an empty line prove that it was written.
    std::string line = "unchanged";
    EXPECT_EQ(ShowCommandFromArguments(static_cast<int>(argv.size()), argv.data(), &line), c.show);
    EXPECT_EQ(line, c.line);
  }
}

int g_calls = 0;
// The starting values differ from the expected ones, so a call that passes nothing on is noticed.
HINSTANCE g_instance = 0, g_previous = 0xFFFF;
int g_show = -1;
std::string g_line;

// Keeps its arguments for the test to check after RunProgram has returned. The 7 differs from the
// 1 given when the host cannot start, so the two results cannot be confused.
int Recording(HINSTANCE instance, HINSTANCE previous, LPSTR line, int show) {
  ++g_calls;
  g_instance = instance;
  g_previous = previous;
  g_line = line;
  g_show = show;
  return 7;
}

TEST(Startup, RunProgramCallsTheStartUpOnceAndReturnsItsResult) {
  setenv("STEREX_HOST", "headless", 1);
  char name[] = "sterex", iconic[] = "-iconic", rest[] = "rest";
  char* argv[] = {name, iconic, rest};
  EXPECT_EQ(RunProgram(3, argv, Recording), 7);
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(g_instance, kProgramInstance);
  EXPECT_EQ(g_previous, 0) << "each running copy is a process of its own";
  EXPECT_EQ(g_show, SW_SHOWMINIMIZED);
  EXPECT_EQ(g_line, "rest");

  // A host that cannot start: the start-up function is not called.
  setenv("STEREX_HOST", "no-such-host", 1);
  EXPECT_EQ(RunProgram(1, argv, Recording), 1);
  EXPECT_EQ(g_calls, 1);
  // The environment belongs to the whole process, so the setting is removed for the tests that
  // follow.
  unsetenv("STEREX_HOST");
}

HWND g_left[2] = {0, 0};
int g_destroyed = 0;

// Counts WM_DESTROY for the windows of this class only; the button has a class of its own and is
// not counted.
LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) ++g_destroyed;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Returns without a message loop and without destroying anything, which leaves the clean-up to
// RunProgram.
int LeavesWindowsOpen(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASS wc{};
  wc.lpfnWndProc = CountingProc;
  wc.hInstance = instance;
  wc.lpszClassName = "StartupLeftOpen";
  RegisterClass(&wc);
  g_left[0] = CreateWindow("StartupLeftOpen", "one", WS_OVERLAPPEDWINDOW, 0, 0, 100, 80, 0, 0,
                           instance, nullptr);
  // An owned window with a child control, as the help viewer is.
  g_left[1] = CreateWindow("StartupLeftOpen", "two", WS_OVERLAPPEDWINDOW, 0, 0, 100, 80, g_left[0],
                           0, instance, nullptr);
  CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE, 1, 1, 40, 20, g_left[1], 0, instance,
               nullptr);
  return 3;
}

TEST(Startup, WindowsTheProgramLeftOpenAreDestroyedWhenItEnds) {
  setenv("STEREX_HOST", "headless", 1);
  char name[] = "sterex";
  char* argv[] = {name};
  EXPECT_EQ(RunProgram(1, argv, LeavesWindowsOpen), 3);
  // Without these checks, windows that were never created would also pass as destroyed.
  ASSERT_NE(g_left[0], 0);
  ASSERT_NE(g_left[1], 0);
  EXPECT_FALSE(IsWindow(g_left[0]));
  EXPECT_FALSE(IsWindow(g_left[1]));
  // Exactly two: the owned window must not get a second WM_DESTROY when its owner goes too.
  EXPECT_EQ(g_destroyed, 2);
  EXPECT_EQ(GetTopWindow(0), 0);
  unsetenv("STEREX_HOST");
}

}  // namespace
