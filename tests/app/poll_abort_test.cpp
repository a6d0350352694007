// PollAbort on its own: what it dispatches, what it drops and what it leaves queued.
#include "app/state/poll_abort.h"

#include "platform/host/headless.h"
#include "resources/command_ids.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

// A message from the range private to a window class, so one in the log or the queue was posted by
// a test.
constexpr UINT kProbe = WM_USER + 5;

// Window and message in order of arrival. It outlives each test because the window procedure is a
// plain function with no fixture to write to, so SetUp() has to empty it.
std::vector<std::pair<HWND, UINT>>& Log() {
  static std::vector<std::pair<HWND, UINT>> log;
  return log;
}

LRESULT LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Other messages go unrecorded, since the tests compare the whole log and a paint or activation
  // would upset them.
  if (message == kProbe || message == WM_CLOSE || message == WM_COMMAND)
    Log().emplace_back(hwnd, message);
  if (message == WM_CLOSE) return 0;  // never destroyed here
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class PollAbortTest : public SterexTest {
 protected:
  void SetUp() override {
    SterexTest::SetUp();
    Log().clear();
    WNDCLASS wc;
    wc.lpfnWndProc = LoggingProc;
    wc.hInstance = kInstance;
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "PollProbe";
    ASSERT_NE(RegisterClass(&wc), 0);
    // Both windows share one class and procedure; `main` counts as the main window only because
    // the tests pass it to PollAbort.
    main = CreateWindow("PollProbe", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, 0,
                        0, kInstance, nullptr);
    other = CreateWindow("PollProbe", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 10, 200, 100,
                         0, 0, kInstance, nullptr);
    wt::RunUntilIdle();
  }
  // What is left in the queue, removed.
  std::vector<std::pair<HWND, UINT>> Rest() {
    std::vector<std::pair<HWND, UINT>> rest;
    MSG msg;
    // Takes messages for either window without dispatching them, so reading the rest adds nothing
    // to Log().
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
      if (msg.message != WM_PAINT) rest.emplace_back(msg.hwnd, msg.message);
    return rest;
  }
  HWND main = 0;
  HWND other = 0;
};

TEST_F(PollAbortTest, AnEmptyQueueGivesZeroAtOnce) {
  const int beeps = host::headless::BeepCount();
  EXPECT_EQ(PollAbort(main), 0);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(host::headless::BeepCount(), beeps);
}

TEST_F(PollAbortTest, ACloseForTheMainWindowBeepsIsDroppedAndEndsThePoll) {
  // One message ahead of the close and two behind it show where the poll ends: had it run on,
  // {main, kProbe} would be in the log instead of in Rest().
  PostMessage(other, kProbe, 0, 0);
  PostMessage(main, WM_CLOSE, 0, 0);
  PostMessage(main, kProbe, 0, 0);
  PostMessage(other, WM_CLOSE, 0, 0);
  const int beeps = host::headless::BeepCount();
  EXPECT_EQ(PollAbort(main), 0);
  EXPECT_EQ(host::headless::BeepCount(), beeps + 1);
  // Before it: dispatched; the close itself: gone; behind it: still queued, in order.
  EXPECT_EQ(Log(), (std::vector<std::pair<HWND, UINT>>{{other, kProbe}}));
  EXPECT_EQ(Rest(), (std::vector<std::pair<HWND, UINT>>{{main, kProbe}, {other, WM_CLOSE}}));
}

TEST_F(PollAbortTest, StopAsksOnceAndOnlyYesStops) {
  struct Case {
    const char* what;
    std::function<void()> answer;
    int result;
  } cases[] = {
      {"Yes by its mnemonic", [] { wt::TypeText("y"); }, 1},
      {"Yes by Enter, the default", [] { wt::PressKey(VK_RETURN); }, 1},
      {"No", [] { wt::TypeText("n"); }, 0},
      {"Escape is No", [] { wt::PressKey(VK_ESCAPE); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    Log().clear();
    // Queued before the poll, because the box is opened and answered inside PollAbort, which
    // returns only afterwards. Capturing `c` by reference holds as the answer runs within this
    // pass of the loop.
    answers.push_back([&](HWND) { c.answer(); });
    PostMessage(main, WM_COMMAND, IDM_STOP, 0);
    EXPECT_EQ(PollAbort(main), c.result);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Abort picture computing?");
    EXPECT_EQ(boxes[0].owner, main);
    EXPECT_TRUE(Log().empty()) << "the command is consumed, not dispatched";
    // Left queued, it would be met by the next case's poll.
    Rest();  // the answer's key release
  }
  // The same command for another window is just dispatched.
  PostMessage(other, WM_COMMAND, IDM_STOP, 0);
  boxes.clear();
  EXPECT_EQ(PollAbort(main), 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Log(), (std::vector<std::pair<HWND, UINT>>{{other, WM_COMMAND}}));
}

}  // namespace
}  // namespace app_test
