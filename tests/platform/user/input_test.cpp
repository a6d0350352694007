// Input: hit testing with HTTRANSPARENT, disabled windows, capture, double clicks on the
// virtual clock, cursors, focus and activation, the keyboard, the wheel, and the inert
// owner of a modal popup.
#include "tests/platform/user/user_fixture.h"

namespace user_test {
namespace {

namespace wt = w16::testing;

// Answers the hit test itself and so has to log it here, because LoggingProc is not reached for
// that message. The tests count these entries to prove that the window was asked before the mouse
// passed through it.
LRESULT TransparentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCHITTEST) {
    Log().push_back({hwnd, message, wParam, lParam});
    return HTTRANSPARENT;
  }
  return LoggingProc(hwnd, message, wParam, lParam);
}

// Gives each test an active popup and three window classes: one plain, one with CS_DBLCLKS and one
// transparent to the mouse. The log starts empty, so the counts in a test cover its own actions.
class UserInput : public UserFixture {
 protected:
  void SetUp() override {
    UserFixture::SetUp();
    ASSERT_NE(RegisterTestClass("Test", 0, 0, GetStockObject(WHITE_BRUSH)), 0);
    ASSERT_NE(RegisterTestClass("Dbl", CS_DBLCLKS, 0, GetStockObject(WHITE_BRUSH)), 0);
    ASSERT_NE(RegisterTestClass("Glass", 0, 0, 0, TransparentProc), 0);
    // The popup has no frame, so its client origin is at screen 100,100 and a child at 10,10
    // starts at screen 110,110. It is also the first surface made, which is why later tests
    // address it by the number 1.
    top = Popup(100, 100, 300, 200);
    wt::RunUntilIdle();
    // Creating, showing and painting the popup all leave messages in the log. They are handled
    // first and then dropped, or exact counts such as one WM_PAINT would be off.
    Log().clear();
  }
  HWND top = 0;
};

TEST_F(UserInput, TransparentWindowsPassTheMouseToTheSiblingBelowThenTheParent) {
  // A group frame created first lies on top of the control inside it.
  HWND frame = Child(top, 1, 10, 10, 200, 100, "Glass");
  HWND button = Child(top, 2, 20, 20, 50, 20, "Test");
  wt::RunUntilIdle();
  Log().clear();
  // The point 25,25 lies in both children. The button starts at 20,20, so it must see 5,5 in its
  // own coordinates.
  wt::Click(wt::ClientPointOnScreen(top, 25, 25));
  wt::RunUntilIdle();
  EXPECT_GE(Count(frame, WM_NCHITTEST), 1) << "the frame was asked first";
  EXPECT_EQ(Count(frame, WM_LBUTTONDOWN), 0);
  ASSERT_EQ(Count(button, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(Last(button, WM_LBUTTONDOWN)->lParam, MAKELPARAM(5, 5)) << "client coordinates";
  EXPECT_EQ(Count(button, WM_LBUTTONUP), 1);
  // Where no sibling lies beneath, the parent gets it.
  Log().clear();
  // The point 150,80 is inside the frame, which reaches to 210,110, but outside the button, which
  // ends at 70,40. The parent therefore gets the click with its own coordinates unchanged.
  wt::Click(wt::ClientPointOnScreen(top, 150, 80));
  wt::RunUntilIdle();
  EXPECT_GE(Count(frame, WM_NCHITTEST), 1);
  ASSERT_EQ(Count(top, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(Last(top, WM_LBUTTONDOWN)->lParam, MAKELPARAM(150, 80));
}

TEST_F(UserInput, DisabledAndHiddenChildrenAreSkipped) {
  HWND c = Child(top, 1, 10, 10, 50, 50, "Test");
  EnableWindow(c, FALSE);
  wt::Click(wt::ClientPointOnScreen(top, 20, 20));
  wt::RunUntilIdle();
  EXPECT_EQ(Count(c, WM_LBUTTONDOWN), 0);
  // A disabled child is passed over before any message is sent to it, unlike a transparent one,
  // which is asked and declines.
  EXPECT_EQ(Count(c, WM_NCHITTEST), 0);
  EXPECT_EQ(Count(top, WM_LBUTTONDOWN), 1);
  EnableWindow(c, TRUE);
  ShowWindow(c, SW_HIDE);
  wt::Click(wt::ClientPointOnScreen(top, 20, 20));
  wt::RunUntilIdle();
  EXPECT_EQ(Count(c, WM_LBUTTONDOWN), 0);
  // The log was not cleared between the two clicks, so this is the total of both.
  EXPECT_EQ(Count(top, WM_LBUTTONDOWN), 2);
}

TEST_F(UserInput, CaptureRoutesTheMouseToTheCapturingWindow) {
  HWND c = Child(top, 1, 10, 10, 50, 50, "Test");
  SetCapture(c);
  EXPECT_TRUE(host::headless::MouseCaptured());
  wt::MoveMouse(POINT{5, 5});  // outside every window
  wt::RunUntilIdle();
  const Logged* move = Last(c, WM_MOUSEMOVE);
  ASSERT_NE(move, nullptr);
  POINT m = MAKEPOINT(move->lParam);
  // The child's client area starts at screen x 110, so the pointer at 5 gives -105. MAKEPOINT
  // reads the packed halves as signed 16-bit values; read unsigned, the same bits would be 65431.
  EXPECT_EQ(m.x, 5 - 110);  // negative client coordinates survive the packing
  // This point is over the parent and well outside the 50 by 50 child. Taking off the child's
  // origin of 10,10 turns 200,150 into the 190,140 expected below.
  wt::Click(wt::ClientPointOnScreen(top, 200, 150));
  wt::RunUntilIdle();
  ASSERT_EQ(Count(c, WM_LBUTTONDOWN), 1);
  POINT p = MAKEPOINT(Last(c, WM_LBUTTONDOWN)->lParam);
  EXPECT_EQ(p.x, 190);
  EXPECT_EQ(p.y, 140);
  EXPECT_EQ(Count(top, WM_LBUTTONDOWN), 0);
  EXPECT_EQ(Count(c, WM_NCHITTEST), 0) << "no hit testing while captured";
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), 0);
  // Capture is held in two places, the window layer and the host, and the release must clear both.
  // A host still capturing would keep the mouse from other programs.
  EXPECT_FALSE(host::headless::MouseCaptured());
}

TEST_F(UserInput, ButtonUpGoesToTheWindowThatTookTheButtonDown) {
  HWND a = Child(top, 1, 10, 10, 50, 50, "Test");
  HWND b = Child(top, 2, 100, 10, 50, 50, "Test");
  POINT pa = wt::ClientPointOnScreen(a, 5, 5), pb = wt::ClientPointOnScreen(b, 5, 5);
  // The events go in one by one because Click presses and releases at a single point, while this
  // test needs the release over another window. Nobody calls SetCapture: the press alone ties the
  // mouse to the first window.
  input::MouseMove(pa.x, pa.y);
  input::MouseButton(pa.x, pa.y, input::kLeft, true);
  input::MouseMove(pb.x, pb.y);
  input::MouseButton(pb.x, pb.y, input::kLeft, false);
  wt::RunUntilIdle();
  EXPECT_EQ(Count(a, WM_LBUTTONUP), 1);
  EXPECT_EQ(Count(b, WM_LBUTTONUP), 0);
  // The move made while the button was down must not leak to the window under the pointer.
  EXPECT_EQ(Count(b, WM_MOUSEMOVE), 0);
  wt::MoveMouse(pb);
  wt::RunUntilIdle();
  EXPECT_EQ(Count(b, WM_MOUSEMOVE), 1) << "after the release the mouse is free again";
}

TEST_F(UserInput, DoubleClicksNeedTheClassStyleAndComeInTime) {
  HWND dbl = Child(top, 1, 10, 10, 50, 50, "Dbl");
  HWND plain = Child(top, 2, 100, 10, 50, 50, "Test");
  wt::DoubleClick(wt::ClientPointOnScreen(dbl, 5, 5));
  wt::DoubleClick(wt::ClientPointOnScreen(plain, 5, 5));
  wt::RunUntilIdle();
  // With the class style the second press arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN,
  // which leaves one of each. Without the style both presses are plain, hence two and none below.
  EXPECT_EQ(Count(dbl, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(Count(dbl, WM_LBUTTONDBLCLK), 1);
  EXPECT_EQ(Count(plain, WM_LBUTTONDOWN), 2);
  EXPECT_EQ(Count(plain, WM_LBUTTONDBLCLK), 0);
  // Two single clicks far apart on the clock are two clicks.
  Log().clear();
  POINT p = wt::ClientPointOnScreen(dbl, 5, 5);
  // Moves the clock on so that the next click cannot pair up with the double click made earlier on
  // the same window.
  wt::AdvanceClock(1000);
  wt::Click(p);
  // One millisecond beyond the limit, the nearest gap that must no longer count as a double click.
  wt::AdvanceClock(GetDoubleClickTime() + 1);
  wt::Click(p);
  wt::RunUntilIdle();
  EXPECT_EQ(Count(dbl, WM_LBUTTONDOWN), 2);
  EXPECT_EQ(Count(dbl, WM_LBUTTONDBLCLK), 0);
  // Within the time, the layer's own clock makes the double click.
  Log().clear();
  wt::AdvanceClock(1000);
  wt::Click(p);
  wt::AdvanceClock(100);
  wt::Click(p);
  wt::RunUntilIdle();
  EXPECT_EQ(Count(dbl, WM_LBUTTONDBLCLK), 1);
}

TEST_F(UserInput, RightButtonAndNonClientMessages) {
  // The border is one pixel wide, so a window of 52 by 52 has a client area of 50 by 50 that
  // starts one pixel in.
  HWND framed = Child(top, 1, 10, 10, 52, 52, "Test", WS_BORDER);
  RECT wr;
  GetWindowRect(framed, &wr);
  POINT border{wr.left, wr.top};
  wt::RightClick(wt::ClientPointOnScreen(framed, 3, 4));
  // The window's own corner is border and not client area, so the press must come as a non-client
  // message with HTBORDER.
  wt::Click(border);  // the border pixel at the window's top left
  wt::RunUntilIdle();
  ASSERT_EQ(Count(framed, WM_RBUTTONDOWN), 1);
  EXPECT_EQ(Last(framed, WM_RBUTTONDOWN)->lParam, MAKELPARAM(3, 4));
  EXPECT_EQ(Count(framed, WM_RBUTTONUP), 1);
  ASSERT_EQ(Count(framed, WM_NCLBUTTONDOWN), 1);
  EXPECT_EQ(Last(framed, WM_NCLBUTTONDOWN)->wParam, HTBORDER);
  EXPECT_EQ(Last(framed, WM_NCLBUTTONDOWN)->lParam, MAKELPARAM_POINT(border.x, border.y))
      << "screen coordinates";
  EXPECT_EQ(Count(framed, WM_LBUTTONDOWN), 0);
}

TEST_F(UserInput, SetCursorUsesTheClassCursor) {
  WNDCLASS wc;
  wc.lpfnWndProc = LoggingProc;
  wc.hInstance = kInstance;
  wc.hCursor = LoadCursor(0, IDC_IBEAM);
  wc.lpszClassName = "Beam";
  ASSERT_NE(RegisterClass(&wc), 0);
  EXPECT_NE(LoadCursor(0, IDC_WAIT), LoadCursor(0, IDC_CROSS));
  // An integer id that names no standard cursor gives a null handle, not a default shape.
  EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(1)), 0);
  HWND c = Child(top, 1, 10, 10, 50, 50, "Beam");
  wt::MoveMouse(wt::ClientPointOnScreen(c, 5, 5));
  wt::RunUntilIdle();
  ASSERT_EQ(Count(c, WM_SETCURSOR), 1);
  // The low word holds the hit-test code and the high word the mouse message that caused the
  // request.
  EXPECT_EQ(Last(c, WM_SETCURSOR)->lParam, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  // The child's default handling offers the message to its parent before it sets its own class
  // cursor. A parent that answered TRUE would keep the child's cursor from showing.
  EXPECT_EQ(Count(top, WM_SETCURSOR), 1) << "the parent is asked first";
  EXPECT_EQ(host::headless::Cursor(), host::CursorShape::IBeam);
  wt::MoveMouse(wt::ClientPointOnScreen(top, 200, 150));
  wt::RunUntilIdle();
  // The beam must not stay behind once the pointer has left the child.
  EXPECT_EQ(host::headless::Cursor(), host::CursorShape::Arrow);
}

TEST_F(UserInput, FocusMovesWithKillAndSetFocus) {
  HWND a = Child(top, 1, 0, 0, 10, 10);
  HWND b = Child(top, 2, 20, 0, 10, 10);
  EXPECT_EQ(SetFocus(a), top) << "activation gave the focus to the top-level window";
  Log().clear();
  EXPECT_EQ(SetFocus(b), a);
  // Filters the log down to these two messages in the order they came. The window losing the focus
  // has to hear of it before the one gaining it, and each is told the other's handle in wParam.
  auto seq = Sequence({WM_KILLFOCUS, WM_SETFOCUS});
  std::vector<std::pair<HWND, UINT>> want = {{a, WM_KILLFOCUS}, {b, WM_SETFOCUS}};
  EXPECT_EQ(seq, want);
  EXPECT_EQ(Last(a, WM_KILLFOCUS)->wParam, b);
  EXPECT_EQ(Last(b, WM_SETFOCUS)->wParam, a);
  EXPECT_EQ(GetFocus(), b);
  // Keys go to the focus window.
  wt::PressKey(VK_TAB, input::kShift);
  wt::RunUntilIdle();
  // Both keys give a WM_KEYDOWN, but Shift makes no character, so there is a single WM_CHAR. Shift
  // does not change the tab character either.
  ASSERT_EQ(Count(b, WM_KEYDOWN), 2);  // Shift, Tab
  ASSERT_EQ(Count(b, WM_CHAR), 1);
  EXPECT_EQ(Last(b, WM_CHAR)->wParam, '\t');
  EXPECT_EQ(SetFocus(0), b);
  EXPECT_EQ(GetFocus(), 0);
}

TEST_F(UserInput, ClickActivatesAnInactiveWindowThroughMouseActivate) {
  // The newer popup takes the activation from the fixture's window, so the click below has
  // something to change.
  HWND other = Popup(500, 100, 100, 100);
  wt::RunUntilIdle();
  ASSERT_EQ(GetActiveWindow(), other);
  Log().clear();
  HWND c = Child(top, 1, 10, 10, 50, 50, "Test");
  wt::Click(wt::ClientPointOnScreen(c, 5, 5));
  wt::RunUntilIdle();
  EXPECT_EQ(GetActiveWindow(), top);
  ASSERT_EQ(Count(c, WM_MOUSEACTIVATE), 1);
  // wParam carries the top-level window that would be activated, not the child that was clicked.
  EXPECT_EQ(Last(c, WM_MOUSEACTIVATE)->wParam, top);
  EXPECT_EQ(Count(top, WM_MOUSEACTIVATE), 1) << "the default asks the parent";
  ASSERT_NE(Last(top, WM_ACTIVATE), nullptr);
  EXPECT_EQ(Last(top, WM_ACTIVATE)->wParam, WA_CLICKACTIVE);
  EXPECT_EQ(Last(other, WM_ACTIVATE)->wParam, WA_INACTIVE);
  EXPECT_EQ(Count(c, WM_LBUTTONDOWN), 1) << "the activating click is delivered";
  // 1 is the surface of the fixture's popup, now in front of the newer one.
  EXPECT_EQ(host::headless::Stacking().front(), 1) << "and raised on the desktop";
  // A window that eats the activating click.
  OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // This answer lets the activation happen but drops the press. Returning no value leaves a
    // message to its usual handling.
    if (h == other && m == WM_MOUSEACTIVATE) return MA_ACTIVATEANDEAT;
    return std::nullopt;
  };
  Log().clear();
  wt::ClickClient(other, 5, 5);
  wt::RunUntilIdle();
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_EQ(Count(other, WM_LBUTTONDOWN), 0);
  // Only the press is swallowed. The release still comes, so a window procedure must cope with a
  // button up that had no button down before it.
  EXPECT_EQ(Count(other, WM_LBUTTONUP), 1);
}

TEST_F(UserInput, KeysWithoutFocusGoToTheActiveWindowAndAltMakesSystemKeys) {
  SetFocus(0);
  wt::PressKey('X', input::kAlt);
  wt::PressKey(VK_F10);
  wt::RunUntilIdle();
  // X counts because Alt is held. F10 counts without Alt, since it is a system key on its own.
  EXPECT_EQ(Count(top, WM_SYSKEYDOWN), 3);  // Alt, X, F10
  const Logged* x = nullptr;
  for (const Logged& l : Log())
    if (l.message == WM_SYSKEYDOWN && l.wParam == 'X') x = &l;
  ASSERT_NE(x, nullptr);
  // Bit 29 of lParam tells a key typed with Alt from a system key sent for another reason.
  EXPECT_TRUE(x->lParam & (1L << 29)) << "context code: Alt is down";
  EXPECT_EQ(Count(top, WM_SYSKEYUP), 3);
  EXPECT_EQ(Count(top, WM_KEYDOWN), 0);
}

TEST_F(UserInput, KeyStateFollowsTheRetrievedMessages) {
  SetFocus(top);
  // Filled in by the handler below, since the state has to be read while the Tab message is being
  // handled. After the queue has run, Shift is up again.
  std::int16_t shiftDuringTab = 0;
  OnMessage() = [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_KEYDOWN && w == VK_TAB) shiftDuringTab = GetKeyState(VK_SHIFT);
    return std::nullopt;
  };
  wt::PressKey(VK_TAB, input::kShift);
  // PressKey has queued the presses and releases, but nothing has been taken from the queue.
  // GetKeyState follows the messages retrieved and still shows the old state, while
  // GetAsyncKeyState follows the input itself and has already seen Shift go up.
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0) << "nothing retrieved yet";
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0) << "released again by now";
  wt::RunUntilIdle();
  // A key that is down sets the top bit of the 16-bit result, which makes the value negative.
  EXPECT_LT(shiftDuringTab, 0);
  // Tested as not negative instead of zero because the lowest bit is a toggle that a press may
  // leave set.
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  // Only a press, and the queue is not run: the asynchronous state must show it at once.
  input::Key(VK_CONTROL, true, input::kControl);
  EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
}

TEST_F(UserInput, OwnerOfAModalPopupStaysInert) {
  HWND field = Child(top, 1, 10, 10, 50, 20, "Test");
  SetFocus(field);
  // WS_POPUP without WS_CHILD makes the window argument an owner, not a parent. The dialog gets
  // its own surface, number 2, next to the owner's number 1.
  HWND dialog = CreateWindow("Test", "Dialog", WS_POPUP | WS_CAPTION, 150, 150, 100, 80, top, 0,
                             kInstance, nullptr);
  // Disabling the owner by hand builds the state of a running modal dialog without entering its
  // message loop, so the test can go on feeding input.
  EnableWindow(top, FALSE);
  ShowWindow(dialog, SW_SHOW);
  wt::RunUntilIdle();
  ASSERT_EQ(GetActiveWindow(), dialog);
  // Takes the activation away from the dialog. Without it the dialog would be active already, and
  // the click on the owner could not be seen to bring it forward.
  HWND other = Popup(700, 100, 50, 50);  // an unrelated window comes to the top
  wt::RunUntilIdle();
  ASSERT_EQ(GetActiveWindow(), other);
  Log().clear();
  // Beeps are compared with a starting value, so earlier ones do not matter. The refused click
  // must add exactly one.
  int beeps = host::headless::BeepCount();
  wt::ClickClient(field, 5, 5);
  wt::TypeText("q");
  wt::RunUntilIdle();
  EXPECT_EQ(Count(field, WM_LBUTTONDOWN), 0);
  EXPECT_EQ(Count(top, WM_LBUTTONDOWN), 0);
  // The disabled owner is not even hit tested, so the field inside it cannot be reached although
  // the field itself is enabled.
  EXPECT_EQ(Count(top, WM_NCHITTEST), 0);
  EXPECT_EQ(GetActiveWindow(), dialog) << "the click brought up the modal popup";
  EXPECT_EQ(host::headless::Stacking().front(), 2);
  EXPECT_EQ(host::headless::BeepCount(), beeps + 1);
  EXPECT_EQ(Count(dialog, WM_KEYDOWN), 1) << "the keys went to the active popup";
  // The desktop giving the focus to the owner activates the popup instead.
  SetActiveWindow(other);
  // Here the host reports that surface 1, the owner's, has the focus. No click is involved, so
  // this is a second way in that needs the same redirection.
  input::FocusChanged(1, true);
  wt::RunUntilIdle();
  EXPECT_EQ(GetActiveWindow(), dialog);
  // The desktop's close button on the owner closes nothing while the popup is up.
  SetActiveWindow(other);
  // Read afresh so that a beep from the steps above cannot be taken for the one this close request
  // must cause.
  beeps = host::headless::BeepCount();
  input::CloseRequest(1);
  wt::RunUntilIdle();
  EXPECT_TRUE(IsWindow(top));
  EXPECT_TRUE(IsWindow(dialog));
  // The request is stopped before it becomes a system command, so the owner's procedure has no
  // chance to act on it.
  EXPECT_EQ(Count(top, WM_SYSCOMMAND), 0);
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_EQ(host::headless::BeepCount(), beeps + 1);
  // Once enabled again the owner takes input.
  EnableWindow(top, TRUE);
  // The owner is enabled before the popup goes, the order modal dialogs need: a disabled owner
  // could not take over the activation.
  DestroyWindow(dialog);
  Log().clear();
  wt::ClickClient(field, 5, 5);
  wt::RunUntilIdle();
  EXPECT_EQ(Count(field, WM_LBUTTONDOWN), 1);
}

// A desktop that is slow to report: it carries out every activation request the layer
// makes (raise, or show with activation) before the layer reads the focus changes that
// followed the earlier ones, as a window manager does when the program is busy.
class LaggingDesktop {
 public:
  LaggingDesktop() {
    host_ = *host::headless_host();
    host_.raise = [](host::SurfaceId id) {
      self_->requests_.push_back(id);
      host::headless_host()->raise(id);
    };
    host_.show = [](host::SurfaceId id, bool visible, bool activate) {
      if (visible && activate) self_->requests_.push_back(id);
      host::headless_host()->show(id, visible, activate);
    };
    self_ = this;
    host::set_current_host(&host_);
  }
  ~LaggingDesktop() {
    host::set_current_host(host::headless_host());
    self_ = nullptr;
  }
  // The desktop has these requests in flight; it answers them all, then the layer reads
  // the focus changes, which may make requests for the next round. Returns the rounds
  // that made requests, up to `limit`.
  int Run(std::vector<host::SurfaceId> inFlight, host::SurfaceId focused, int limit = 20) {
    requests_ = std::move(inFlight);
    focused_ = focused;
    int rounds = 0;
    for (; rounds < limit && !requests_.empty(); ++rounds) {
      std::vector<host::SurfaceId> now;
      now.swap(requests_);
      for (host::SurfaceId id : now) Focus(id);
      w16::testing::RunUntilIdle();
    }
    return rounds;
  }
  // The desktop moves its focus by itself (a click on the frame, Alt+Tab).
  void Focus(host::SurfaceId id) {
    if (id == focused_) return;
    if (focused_) input::FocusChanged(focused_, false);
    input::FocusChanged(id, true);
    focused_ = id;
  }
  host::SurfaceId focused() const { return focused_; }
  std::vector<host::SurfaceId>& requests() { return requests_; }

 private:
  static inline LaggingDesktop* self_ = nullptr;
  host::Host host_{};
  std::vector<host::SurfaceId> requests_;
  host::SurfaceId focused_ = 0;
};

host::SurfaceId SurfaceTitled(const char* title) {
  for (host::SurfaceId id : host::headless::Stacking())
    if (host::headless::Surface(id)->title == title) return id;
  return 0;
}

TEST_F(UserInput, ActivationFollowsTheDesktopWithoutAskingItBack) {
  // The owner disabled under its modal popup, and an unrelated window beside them.
  SetWindowText(top, "owner");
  HWND dialog = CreateWindow("Test", "dialog", WS_POPUP | WS_CAPTION, 150, 150, 100, 80, top, 0,
                             kInstance, nullptr);
  EnableWindow(top, FALSE);
  ShowWindow(dialog, SW_SHOW);
  HWND viewer = CreateWindow("Test", "viewer", WS_POPUP | WS_CAPTION | WS_VISIBLE, 500, 100, 200,
                             200, 0, 0, kInstance, nullptr);
  wt::RunUntilIdle();
  const host::SurfaceId owner = SurfaceTitled("owner"), popup = SurfaceTitled("dialog"),
                        other = SurfaceTitled("viewer");
  ASSERT_TRUE(owner && popup && other);
  LaggingDesktop desktop;

  // Two requests in flight (the popup's, then the viewer's the user clicked): each focus
  // change they bring is taken as it is, and the layer ends where the desktop does.
  EXPECT_EQ(desktop.Run({popup, other}, other), 1) << "the layer kept asking the desktop back";
  EXPECT_EQ(GetActiveWindow(), viewer);
  EXPECT_EQ(desktop.focused(), other);

  // The desktop focusing the disabled owner brings up the popup with one request, even
  // from a desktop that answers it by focusing the owner again.
  desktop.Focus(owner);
  wt::RunUntilIdle();
  EXPECT_EQ(GetActiveWindow(), dialog);
  ASSERT_EQ(desktop.requests(), std::vector<host::SurfaceId>{popup});
  desktop.requests().clear();
  for (int i = 0; i < 5; ++i) {
    desktop.Focus(popup);
    desktop.Focus(owner);
    wt::RunUntilIdle();
  }
  EXPECT_TRUE(desktop.requests().empty()) << desktop.requests().size() << " requests";
  EXPECT_EQ(GetActiveWindow(), dialog);
  // A click of the user's on the owner asks again.
  wt::ClickClient(top, 5, 5);
  wt::RunUntilIdle();
  EXPECT_EQ(desktop.requests(), std::vector<host::SurfaceId>{popup});

  // The layer's own activations still ask the desktop.
  desktop.requests().clear();
  SetActiveWindow(viewer);
  EXPECT_EQ(desktop.requests(), std::vector<host::SurfaceId>{other});
}

TEST_F(UserInput, TheWheelGoesToTheWindowUnderThePointerAndUpToItsParent) {
  HWND child = Child(top, 1, 10, 10, 100, 50, "Test");
  HWND other = Popup(700, 100, 50, 50);
  SetFocus(other);  // the focus plays no part: the pointer chooses
  wt::RunUntilIdle();
  Log().clear();
  const POINT over = wt::ClientPointOnScreen(child, 20, 20);
  input::MouseWheel(over.x, over.y, -WHEEL_DELTA);
  wt::RunUntilIdle();
  ASSERT_EQ(Count(child, WM_MOUSEWHEEL), 1);
  // The cast brings back the sign of the wheel step: -120 kept in 16 bits reads as 65416 when
  // taken as unsigned.
  EXPECT_EQ(static_cast<std::int16_t>(Last(child, WM_MOUSEWHEEL)->wParam), -WHEEL_DELTA);
  // Wheel messages carry screen coordinates, unlike button messages, so the parent can be handed
  // the same lParam without conversion.
  EXPECT_EQ(Last(child, WM_MOUSEWHEEL)->lParam, MAKELPARAM_POINT(over.x, over.y));
  // The logging procedure leaves it to DefWindowProc, which hands it to the parent.
  ASSERT_EQ(Count(top, WM_MOUSEWHEEL), 1);
  EXPECT_EQ(static_cast<std::int16_t>(Last(top, WM_MOUSEWHEEL)->wParam), -WHEEL_DELTA);
  EXPECT_EQ(Count(other, WM_MOUSEWHEEL), 0);

  // Nothing under the pointer, or a window that a modal popup disabled: no message.
  Log().clear();
  input::MouseWheel(5, 5, WHEEL_DELTA);
  // The child stays enabled and only its parent is disabled. The wheel over the child must still
  // reach neither of them.
  EnableWindow(top, FALSE);
  input::MouseWheel(over.x, over.y, WHEEL_DELTA);
  wt::RunUntilIdle();
  EXPECT_EQ(Count(child, WM_MOUSEWHEEL), 0);
  EXPECT_EQ(Count(top, WM_MOUSEWHEEL), 0);
}

TEST_F(UserInput, WindowsDestroyedWhileTheirInputIsRoutedAreSafe) {
  // Each window destroys itself at a different step of turning a click into messages.
  struct Case {
    UINT at;
  } cases[] = {{WM_NCHITTEST}, {WM_SETCURSOR}, {WM_MOUSEACTIVATE}, {WM_LBUTTONDOWN}};
  for (const Case& c : cases) {
    // Made anew in each round because the click before it activated the fixture's window again. If
    // that window were already active, no WM_MOUSEACTIVATE would be sent and that case would test
    // nothing.
    HWND other = Popup(600, 600, 50, 50);  // so that the click also activates
    wt::RunUntilIdle();
    HWND victim = Child(top, 1, 10, 10, 50, 50, "Test");
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (h == victim && m == c.at) {
        DestroyWindow(victim);
        // The message counts as handled, and the code that sent it then carries on with a handle
        // that is no longer valid. Each later step of the click must check the window again before
        // using it.
        return 0;
      }
      return std::nullopt;
    };
    Log().clear();
    wt::ClickClient(victim, 5, 5);
    wt::RunUntilIdle();
    EXPECT_FALSE(IsWindow(victim)) << c.at;
    EXPECT_TRUE(IsWindow(top));
    // The handler refers to variables of this round, so it is removed before they go out of scope,
    // and before the next window is destroyed.
    OnMessage() = nullptr;
    DestroyWindow(other);
  }
}

TEST_F(UserInput, DesktopMovesAndResizesReachTheWindow) {
  const auto* s = host::headless::Surface(1);
  ASSERT_NE(s, nullptr);
  // The host gives the position and the size together. With top 50 and height 240 the bottom edge
  // comes to 290, and as the popup has no frame WM_SIZE reports the full 320 by 240.
  input::SurfaceMoved(s->id, 40, 50, 320, 240);
  wt::RunUntilIdle();
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.bottom, 290);
  EXPECT_EQ(Count(top, WM_MOVE), 1);
  EXPECT_EQ(Last(top, WM_SIZE)->lParam, MAKELPARAM(320, 240));
  // One change of place and size must lead to one repaint, not one for each part of it.
  EXPECT_EQ(Count(top, WM_PAINT), 1);
}

// A window minimised by the program and brought back from the task bar by the desktop
// (or the other way round) is in the state the screen shows.
TEST_F(UserInput, DesktopMinimiseAndRestoreReachTheWindow) {
  ShowWindow(top, SW_SHOWMINIMIZED);
  wt::RunUntilIdle();
  ASSERT_TRUE(IsIconic(top));
  Log().clear();
  // The second argument is the new state, so false means the desktop has restored the window that
  // the program minimised.
  input::SurfaceMinimized(1, false);
  wt::RunUntilIdle();
  EXPECT_FALSE(IsIconic(top));
  ASSERT_EQ(Count(top, WM_SIZE), 1);
  EXPECT_EQ(Last(top, WM_SIZE)->wParam, SIZE_RESTORED);
  // The size from before the minimise comes back, 300 by 200 as the fixture made it.
  EXPECT_EQ(Last(top, WM_SIZE)->lParam, MAKELPARAM(300, 200));
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r.left, 100) << "the desktop keeps the window where it was";
  EXPECT_EQ(r.right - r.left, 300);

  input::SurfaceMinimized(1, true);
  wt::RunUntilIdle();
  EXPECT_TRUE(IsIconic(top));
  EXPECT_EQ(Last(top, WM_SIZE)->wParam, SIZE_MINIMIZED);
  // The host's echo of a state the window already has changes nothing.
  Log().clear();
  // Hosts may report a change that the program itself asked for. Acting on such a report would
  // send the window a second WM_SIZE for a single minimise.
  input::SurfaceMinimized(1, true);
  wt::RunUntilIdle();
  EXPECT_EQ(Count(top, WM_SIZE), 0);
  // Restoring through the program still works from there.
  ShowWindow(top, SW_RESTORE);
  // The queue is not run after ShowWindow. The state changes and WM_SIZE is logged within the call
  // itself, while changes from the desktop above are checked after the queue has run.
  EXPECT_FALSE(IsIconic(top));
  EXPECT_EQ(Last(top, WM_SIZE)->wParam, SIZE_RESTORED);
}

}  // namespace
}  // namespace user_test
