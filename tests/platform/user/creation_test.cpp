// Window classes and windows: registration, creation and destruction order, handles,
// window words, the window tree, text and rectangles.
#include <cstring>

#include "platform/user/menus/menu.h"
#include "tests/platform/user/user_fixture.h"

namespace user_test {
namespace {

// The three fixtures add nothing to UserFixture. They only sort the tests into suites for classes,
// for creation and destruction, and for window state. Tests that call Popup or Child without a
// class name register "Test" first.
class UserClasses : public UserFixture {};
class UserCreation : public UserFixture {};
class UserWindowData : public UserFixture {};

// The second registration passes no CS_GLOBALCLASS and still fails, so a global name blocks local
// ones too. The lookup with instance 0 finds the global class and gives its name back as "Meter",
// the spelling it was registered with, not the one asked for.
TEST_F(UserClasses, NamesMatchWithoutCaseAndClashesFail) {
  EXPECT_NE(RegisterTestClass("Meter", CS_GLOBALCLASS), 0);
  EXPECT_EQ(RegisterTestClass("METER"), 0) << "a global class of that name exists";
  WNDCLASS wc;
  ASSERT_TRUE(GetClassInfo(0, "meter", &wc));
  EXPECT_EQ(wc.style, CS_GLOBALCLASS);
  EXPECT_STREQ(wc.lpszClassName, "Meter");
  // A local class is private to its instance.
  EXPECT_NE(RegisterTestClass("Local"), 0);
  EXPECT_EQ(RegisterTestClass("local"), 0);
  EXPECT_TRUE(GetClassInfo(kInstance, "LOCAL", &wc));
  // Instance 2 can neither look up nor create from a class that belongs to kInstance, although the
  // name exists. The call with "NoSuchClass" fails in the same way, with 0.
  EXPECT_FALSE(GetClassInfo(2, "Local", &wc));
  EXPECT_EQ(CreateWindow("Local", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 2, nullptr), 0);
  EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 2, nullptr), 0);
}

// The record is filled in one field at a time, so each refusal has fewer possible causes. By the
// last call the procedure and the name are both set, which leaves the negative cbWndExtra as the
// reason.
TEST_F(UserClasses, BadRecordsAreRefused) {
  WNDCLASS wc;
  EXPECT_EQ(RegisterClass(nullptr), 0);
  EXPECT_EQ(RegisterClass(&wc), 0) << "no procedure, no name";
  wc.lpfnWndProc = LoggingProc;
  EXPECT_EQ(RegisterClass(&wc), 0) << "no name";
  wc.lpszClassName = "Neg";
  wc.cbWndExtra = -2;
  EXPECT_EQ(RegisterClass(&wc), 0);
}

// A class stays registered while a window of it exists, and a refused UnregisterClass leaves it
// usable for a later try. Once it is gone, creating a window from it gives 0.
TEST_F(UserClasses, UnregisterWaitsForTheLastWindow) {
  ASSERT_NE(RegisterTestClass("Gone"), 0);
  HWND w = Popup(0, 0, 10, 10, "Gone");
  ASSERT_NE(w, 0);
  EXPECT_FALSE(UnregisterClass("gone", kInstance));
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass("gone", kInstance));
  EXPECT_EQ(Popup(0, 0, 10, 10, "Gone"), 0);
}

TEST_F(UserCreation, MessagesOfCreationCarryTheCreationRecord) {
  ASSERT_NE(RegisterTestClass("Test"), 0);
  int param = 7;
  CREATESTRUCT seen;
  std::string nameSeen;
  bool textSetBeforeCreate = false;
  // The handler only watches: std::nullopt leaves each message to its usual handling. That matters
  // for WM_NCCREATE, whose default stores the title that the WM_CREATE branch then reads back.
  OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_CREATE) {
      seen = *reinterpret_cast<CREATESTRUCT*>(l);
      // The name is copied while WM_CREATE is being handled, because the copied record still holds
      // only a pointer to the text.
      nameSeen = seen.lpszName;
      char buf[32];
      GetWindowText(h, buf, sizeof buf);
      textSetBeforeCreate = std::string(buf) == "Title";
    }
    return std::nullopt;
  };
  // The class is found as "test" though it was registered as "Test". A plain WS_POPUP has no
  // frame, so the WM_SIZE checked below carries the full 300 by 200.
  HWND w = CreateWindow("test", "Title", WS_POPUP | WS_VISIBLE, 10, 20, 300, 200, 0, 0, kInstance,
                        &param);
  ASSERT_NE(w, 0);
  auto seq = Sequence({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW});
  std::vector<std::pair<HWND, UINT>> want = {
      {w, WM_NCCREATE}, {w, WM_CREATE}, {w, WM_SIZE}, {w, WM_MOVE}, {w, WM_SHOWWINDOW}};
  EXPECT_EQ(seq, want);
  EXPECT_EQ(seen.lpCreateParams, &param);
  EXPECT_EQ(seen.x, 10);
  EXPECT_EQ(seen.cy, 200);
  EXPECT_EQ(nameSeen, "Title");
  EXPECT_TRUE(textSetBeforeCreate) << "WM_NCCREATE's default stores the title";
  EXPECT_EQ(Last(w, WM_SIZE)->lParam, MAKELPARAM(300, 200));
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_EQ(GetActiveWindow(), w);
}

// The two messages refuse in different ways: WM_NCCREATE by answering 0, WM_CREATE by answering
// -1. In both cases the caller gets 0 and the half-made window still receives WM_NCDESTROY as its
// last message, so per-window data can be released there.
TEST_F(UserCreation, RefusedCreationGivesNoWindow) {
  ASSERT_NE(RegisterTestClass("Test"), 0);
  for (UINT refuse : {WM_NCCREATE, WM_CREATE}) {
    Log().clear();
    OnMessage() = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m == refuse) return refuse == WM_CREATE ? -1 : 0;
      return std::nullopt;
    };
    EXPECT_EQ(Popup(0, 0, 10, 10), 0) << refuse;
    ASSERT_FALSE(Log().empty());
    // CreateWindow returned 0, so the log is the only place where the handle of the refused window
    // can be found.
    EXPECT_FALSE(IsWindow(Log().front().hwnd));
    EXPECT_EQ(Log().back().message, WM_NCDESTROY);
  }
}

TEST_F(UserCreation, DestructionReachesParentThenChildrenAndFreesChildrenFirst) {
  ASSERT_NE(RegisterTestClass("Test"), 0);
  HWND top = Popup(0, 0, 200, 200);
  HWND a = Child(top, 1, 0, 0, 50, 50);
  HWND a1 = Child(a, 11, 0, 0, 10, 10);
  HWND b = Child(top, 2, 60, 0, 50, 50);
  HWND owned = CreateWindow("Test", "", WS_POPUP, 0, 0, 10, 10, top, 0, kInstance, nullptr);
  bool childAliveDuringParentDestroy = false;
  OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // a1 lies two levels below top, so this shows that the whole subtree still exists while top
    // handles WM_DESTROY.
    if (m == WM_DESTROY && h == top) childAliveDuringParentDestroy = IsWindow(a1);
    return std::nullopt;
  };
  Log().clear();
  EXPECT_TRUE(DestroyWindow(top));
  auto seq = Sequence({WM_DESTROY, WM_NCDESTROY});
  // An owned window goes completely before its owner starts. After that WM_DESTROY travels
  // downwards and WM_NCDESTROY comes back up: a gets WM_DESTROY, a1 gets both messages, then a
  // gets WM_NCDESTROY. Only when that branch is finished does b begin, and top's WM_NCDESTROY
  // closes the sequence.
  std::vector<std::pair<HWND, UINT>> want = {
      {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {top, WM_DESTROY}, {a, WM_DESTROY},
      {a1, WM_DESTROY},    {a1, WM_NCDESTROY},    {a, WM_NCDESTROY}, {b, WM_DESTROY},
      {b, WM_NCDESTROY},   {top, WM_NCDESTROY}};
  EXPECT_EQ(seq, want);
  EXPECT_TRUE(childAliveDuringParentDestroy);
  for (HWND h : {top, a, a1, b, owned}) EXPECT_FALSE(IsWindow(h)) << h;
  // Stale handles fail safely everywhere.
  EXPECT_EQ(SendMessage(a, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessage(a, WM_USER, 0, 0));
  EXPECT_FALSE(DestroyWindow(a));
  EXPECT_EQ(GetWindowWord(a, GWW_ID), 0);
  EXPECT_EQ(GetParent(a), 0);
  // The rectangle starts with values other than zero, so a right edge of 0 proves that
  // GetClientRect wrote to it even for a dead handle.
  RECT r{1, 2, 3, 4};
  GetClientRect(a, &r);
  EXPECT_EQ(r.right, 0);
  // A new window does not take a handle that just died.
  HWND fresh = Popup(0, 0, 10, 10);
  for (HWND h : {top, a, a1, b, owned}) EXPECT_NE(fresh, h);
}

TEST_F(UserCreation, DestroyingFocusCaptureAndActiveWindowsResetsThem) {
  ASSERT_NE(RegisterTestClass("Test"), 0);
  HWND first = Popup(0, 0, 100, 100);
  // For a WS_POPUP window the parent argument names the owner, so first owns top instead of
  // containing it. The last check depends on this link.
  HWND top =
      CreateWindow("Test", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, first, 0, kInstance, nullptr);
  HWND child = Child(top, 1, 0, 0, 50, 50);
  SetFocus(child);
  SetCapture(child);
  ASSERT_EQ(GetFocus(), child);
  ASSERT_EQ(GetActiveWindow(), top);
  // Losing the child clears both focus and capture; neither passes to its parent. Activation is
  // only affected when top itself is destroyed.
  DestroyWindow(child);
  EXPECT_EQ(GetFocus(), 0);
  EXPECT_EQ(GetCapture(), 0);
  DestroyWindow(top);
  EXPECT_EQ(GetActiveWindow(), first) << "the owner takes over activation";
}

// A new child goes below its existing siblings, so GW_CHILD, which returns the topmost one, keeps
// giving the first child made.
TEST_F(UserCreation, ChildrenStackInCreationOrder) {
  ASSERT_NE(RegisterTestClass("Test"), 0);
  HWND top = Popup(0, 0, 200, 200);
  HWND a = Child(top, 1, 0, 0, 10, 10);
  HWND b = Child(top, 2, 0, 0, 10, 10);
  HWND c = Child(top, 3, 0, 0, 10, 10);
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), 0);
  EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
  EXPECT_EQ(GetWindow(b, GW_HWNDLAST), c);
  EXPECT_EQ(GetDlgItem(top, 2), b);
  EXPECT_EQ(GetDlgCtrlID(c), 3);
  EXPECT_EQ(GetParent(b), top);
  // The order goes from a, b, c to c, a, b.
  SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), c);
  // The second argument names the window that c is placed behind, so c, a, b becomes a, c, b. The
  // zero coordinates are ignored because of the two SWP flags.
  SetWindowPos(c, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
  EXPECT_TRUE(IsChild(top, c));
  EXPECT_FALSE(IsChild(c, top));
}

// The default place and size are left to the platform, so only limits are tested: more than 100
// each way, with the right edge on the screen. Without WS_VISIBLE the window stays hidden.
TEST_F(UserCreation, DefaultPositionAndSizeForOverlappedWindows) {
  ASSERT_NE(RegisterTestClass("Test"), 0);
  HWND w = CreateWindow("Test", "Sterex", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, kInstance, nullptr);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_GT(r.right - r.left, 100);
  EXPECT_GT(r.bottom - r.top, 100);
  EXPECT_LE(r.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_FALSE(IsWindowVisible(w));
}

TEST_F(UserWindowData, ExtraBytesStartAtZeroAndStayInBounds) {
  // Six extra bytes make three words, at offsets 0, 2 and 4.
  ASSERT_NE(RegisterTestClass("Meter", CS_GLOBALCLASS, 6), 0);
  HWND top = Popup(0, 0, 100, 100, "Meter");
  HWND m = Child(top, 113, 0, 0, 50, 10, "meter");
  for (int off : {0, 2, 4}) EXPECT_EQ(GetWindowWord(m, off), 0);
  EXPECT_EQ(SetWindowWord(m, 0, 100), 0);
  EXPECT_EQ(SetWindowWord(m, 2, 0xFFFF), 0);
  EXPECT_EQ(SetWindowWord(m, 0, 700), 100) << "the previous value comes back";
  EXPECT_EQ(GetWindowWord(m, 2), 0xFFFF);
  // The long at offset 0 covers the first two words, with the word at 0 as its low half: 700 low
  // and 0xFFFF high.
  EXPECT_EQ(GetWindowLong(m, 0), MAKELONG(700, 0xFFFF));
  // Past the end nothing is read or written.
  EXPECT_EQ(SetWindowWord(m, 5, 1), 0);
  // A word at offset 5 would need bytes 5 and 6, and a long at offset 4 would need bytes 4 to 7,
  // but the last valid byte is 5. An access that fits only in part is refused whole, and the word
  // at 4 is still 0 after the failed write.
  EXPECT_EQ(GetWindowWord(m, 5), 0);
  EXPECT_EQ(GetWindowLong(m, 4), 0);
  EXPECT_EQ(GetWindowWord(m, 4), 0);
  EXPECT_EQ(GetWindowWord(m, 6), 0);
  EXPECT_EQ(GetWindowWord(top, 0), 0) << "each window has its own bytes";
  EXPECT_EQ(GetWindowWord(m, GWW_ID), 113);
  EXPECT_EQ(GetWindowWord(m, GWW_HINSTANCE), kInstance);
  EXPECT_EQ(GetWindowWord(m, GWW_HWNDPARENT), top);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(m, GWL_STYLE)), WS_CHILD | WS_VISIBLE);
}

LRESULT SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Holds the earlier procedure in the form GetWindowLong returns, a token to be called through
// CallWindowProc and not cast to a function. It must be set before SubclassProc is installed on
// any window, because every message but WM_USER + 5 is forwarded to it.
LONG g_oldProc = 0;
LRESULT SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 5) return 55;
  return CallWindowProc(g_oldProc, hwnd, message, wParam, lParam);
}

TEST_F(UserWindowData, SubclassingThroughTheProcedureToken) {
  ASSERT_NE(RegisterTestClass("Test"), 0);
  HWND w = Popup(0, 0, 10, 10);
  g_oldProc = GetWindowLong(w, GWL_WNDPROC);
  ASSERT_NE(g_oldProc, 0);
  // SetWindowLong needs a token for SubclassProc, and only a window that already uses the
  // procedure can supply one. The probe window exists for that, and the token still works after
  // the probe is destroyed. Destroying it already sends messages through SubclassProc, so
  // g_oldProc has to be set by then.
  LONG token = 0;
  {
    HWND probe = Popup(0, 0, 10, 10);
    // Install through the pointer form, read back through the token form.
    SetWindowLongPtr(probe, GWL_WNDPROC, reinterpret_cast<LPARAM>(&SubclassProc));
    token = GetWindowLong(probe, GWL_WNDPROC);
    DestroyWindow(probe);
  }
  EXPECT_EQ(SetWindowLong(w, GWL_WNDPROC, token), g_oldProc);
  EXPECT_EQ(SendMessage(w, WM_USER + 5, 0, 0), 55);
  Log().clear();
  SendMessage(w, WM_USER + 6, 0, 0);
  EXPECT_EQ(Count(w, WM_USER + 6), 1) << "other messages reach the old procedure";
  WNDCLASS wc;
  ASSERT_TRUE(GetClassInfo(kInstance, "Test", &wc));
  // CallWindowProc also accepts a plain procedure pointer, here the one from the class record. It
  // calls that procedure directly and so passes by the subclass still installed on w.
  EXPECT_EQ(CallWindowProc(wc.lpfnWndProc, w, WM_USER + 7, 0, 0), 0);
  EXPECT_EQ(Count(w, WM_USER + 7), 1);
}

TEST_F(UserWindowData, TextGoesThroughTheMessages) {
  ASSERT_NE(RegisterTestClass("Test"), 0);
  HWND w = Popup(0, 0, 10, 10);
  SetWindowText(w, "Hello world");
  EXPECT_EQ(Count(w, WM_SETTEXT), 1);
  EXPECT_EQ(GetWindowTextLength(w), 11);
  // Six bytes hold five characters and the terminator, so "Hello world" is cut to "Hello". The
  // return value counts the characters copied, without the terminator.
  char buf[6];
  EXPECT_EQ(GetWindowText(w, buf, sizeof buf), 5) << "cut to the buffer, terminated";
  EXPECT_STREQ(buf, "Hello");
  EXPECT_EQ(lstrlen(buf), 5);
  EXPECT_EQ(lstrlen(nullptr), 0);
  char copy[16];
  EXPECT_STREQ(lstrcpy(copy, "abc"), "abc");
  EXPECT_EQ(GetWindowText(w, buf, 0), 0);
}

TEST_F(UserWindowData, WsprintfUsesSixteenBitArguments) {
  char buf[64];
  // %d and %u keep only the low 16 bits of the argument: 70000 - 65536 = 4464, 40000 - 65536 =
  // -25536 when read as signed, and -1 reads as 65535 when unsigned. %ld keeps the full value.
  struct Case {
    const char* format;
    int value;
    const char* want;
  } cases[] = {
      {"%d%%", 50, "50%"},     {"%d", 70000, "4464"},    {"%d", 40000, "-25536"},
      {"%ld", 70000, "70000"}, {"%u", -1, "65535"},      {"%04x", 255, "00ff"},
      {"%c!", 'A', "A!"},      {"[%5d]", 42, "[   42]"}, {"%-3d|", 7, "7  |"},
  };
  for (const Case& c : cases) {
    wsprintf(buf, c.format, c.value);
    EXPECT_STREQ(buf, c.want) << c.format;
  }
  wsprintf(buf, "%s=%d", "x", 3);
  EXPECT_STREQ(buf, "x=3");
  std::string big(2000, 'a');
  // The buffer is longer than the text and filled with 'z', so a zero at index 1023 must have been
  // written by wsprintf: 1023 characters plus the terminator make up the 1024 bytes.
  std::vector<char> out(2100, 'z');
  EXPECT_EQ(wsprintf(out.data(), "%s", big.c_str()), 1023) << "the platform's 1024-byte limit";
  EXPECT_EQ(out[1023], '\0');
}

TEST_F(UserWindowData, ClientAndWindowRectsFollowTheStyle) {
  ASSERT_NE(RegisterTestClass("Test"), 0);
  struct Case {
    DWORD style;
    BOOL menu;
    RECT grow;  // left, top, right, bottom added by AdjustWindowRect
  } cases[] = {
      {WS_OVERLAPPEDWINDOW, TRUE, {0, 18, 0, 0}},  // the desktop draws caption and frame
      {WS_OVERLAPPEDWINDOW, FALSE, {0, 0, 0, 0}},
      {WS_POPUP | WS_BORDER, FALSE, {1, 1, 1, 1}},  // the layer draws the border
      {WS_POPUP | WS_CAPTION, FALSE, {0, 0, 0, 0}},
      {WS_CHILD | WS_BORDER, FALSE, {1, 1, 1, 1}},
      {WS_CHILD, TRUE, {0, 0, 0, 0}},  // children have no menu bar
  };
  for (const Case& c : cases) {
    // The origin is at zero, so growth to the left or top shows as a negative coordinate. A menu
    // bar turns top into -18 and leaves the other three sides alone.
    RECT r{0, 0, 800, 600};
    AdjustWindowRect(&r, c.style, c.menu);
    EXPECT_EQ(r.left, -c.grow.left) << c.style;
    EXPECT_EQ(r.top, -c.grow.top) << c.style;
    EXPECT_EQ(r.right, 800 + c.grow.right) << c.style;
    EXPECT_EQ(r.bottom, 600 + c.grow.bottom) << c.style;
  }
  // A window made with the adjusted size has the asked-for client area.
  HWND top = Popup(100, 50, 300, 300);
  RECT r{0, 0, 120, 40};
  AdjustWindowRect(&r, WS_CHILD | WS_BORDER, FALSE);
  // The adjusted size is 122 by 42, one pixel of border on each side of 120 by 40. In screen terms
  // the window starts at 100 + 10 = 110 and 50 + 20 = 70, and its client area one pixel further
  // in, at 111 and 71.
  HWND framed = Child(top, 1, 10, 20, r.right - r.left, r.bottom - r.top, "Test", WS_BORDER);
  RECT client, win;
  GetClientRect(framed, &client);
  GetWindowRect(framed, &win);
  EXPECT_EQ(client.right, 120);
  EXPECT_EQ(client.bottom, 40);
  EXPECT_EQ(win.left, 110);
  EXPECT_EQ(win.top, 70);
  POINT p{0, 0};
  ClientToScreen(framed, &p);
  EXPECT_EQ(p.x, 111);
  EXPECT_EQ(p.y, 71);
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 11);
  POINT q{5, 5};
  // The result is 5 + 1 for the border + 10 for the child's position = 16.
  MapWindowPoints(framed, top, &q, 1);
  EXPECT_EQ(q.x, 16);
}

TEST_F(UserWindowData, AdjustedSizeGivesTheClientAreaBelowTheMenuBar) {
  ASSERT_NE(RegisterTestClass("Test"), 0);
  HMENU menu = CreateMenu();
  AppendMenu(menu, MF_STRING, 12, "&Go!");
  HWND w = CreateWindow("Test", "Sterex", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, 0,
                        menu, kInstance, nullptr);
  RECT r{0, 0, 800, 600};
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, TRUE);
  // The size passed is the adjusted one, 800 by 618. The menu bar takes 18 of the height, which
  // leaves the 600 that GetClientRect and WM_SIZE report.
  SetWindowPos(w, HWND_TOP, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE);
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 800);
  EXPECT_EQ(client.bottom, 600);
  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  EXPECT_EQ(origin.y, 10 + GetSystemMetrics(SM_CYMENU)) << "the bar takes the top line";
  EXPECT_EQ(Last(w, WM_SIZE)->lParam, MAKELPARAM(800, 600));
}

TEST_F(UserWindowData, SetWindowPosMovesSizesAndReports) {
  ASSERT_NE(RegisterTestClass("Test"), 0);
  HWND w = CreateWindow("Test", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, 0, 0,
                        kInstance, nullptr);
  // Creation has already logged its own WM_SIZE and WM_MOVE, so the log is emptied to make the
  // counts below cover only the later calls.
  Log().clear();
  SetWindowPos(w, HWND_TOP, 0, 0, 800, 618, SWP_NOMOVE);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 10) << "SWP_NOMOVE keeps the position";
  EXPECT_EQ(r.right - r.left, 800);
  EXPECT_EQ(Count(w, WM_SIZE), 1);
  EXPECT_EQ(Count(w, WM_MOVE), 0);
  EXPECT_EQ(Last(w, WM_SIZE)->lParam, MAKELPARAM(800, 618));
  // The size is the same as before, so only the position changes and the one WM_MOVE comes from
  // this call.
  MoveWindow(w, 30, 40, 800, 618, TRUE);
  GetWindowRect(w, &r);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(Count(w, WM_MOVE), 1);
  // The host's record of the window is checked too, to see that changes reach the desktop side.
  // The pointer is kept and read again after the window is hidden.
  const auto* surface = host::headless::Surface(1);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->x, 30);
  EXPECT_EQ(surface->w, 800);
  SetWindowPos(w, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW);
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_FALSE(surface->visible);
}

// A top-level window is never made larger than the desktop allows for it (here the
// virtual screen, which draws no frame): the largest that fits, at the place asked for.
// A child window is not limited.
TEST_F(UserWindowData, SizesAreLimitedToTheLargestTheScreenAllows) {
  host::headless::SetScreenSize(1024, 768);
  ASSERT_NE(RegisterTestClass("Test"), 0);
  HWND w = CreateWindow("Test", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 200, 100, 0, 0,
                        kInstance, nullptr);
  HWND child =
      CreateWindow("Test", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, w, 0, kInstance, nullptr);
  Log().clear();
  // Both sides are over the limit and are cut to 1024 by 768. The window is not shifted to fit: it
  // stays at (10, 20), so its right edge lies at 1034. WM_SIZE comes once and carries the reduced
  // size, never the requested one.
  SetWindowPos(w, HWND_TOP, 0, 0, 6000, 30018, SWP_NOMOVE);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right - r.left, 1024);
  EXPECT_EQ(r.bottom - r.top, 768);
  const auto* surface = host::headless::Surface(1);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->w, 1024);
  EXPECT_EQ(surface->h, 768);
  ASSERT_EQ(Count(w, WM_SIZE), 1);
  EXPECT_EQ(Last(w, WM_SIZE)->lParam, MAKELPARAM(1024, 768));
  // Either side alone.
  MoveWindow(w, 0, 0, 5000, 300, TRUE);
  // The limit works on each side by itself: the width is cut to 1024 while the height of 300
  // passes unchanged.
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, 1024);
  EXPECT_EQ(r.bottom - r.top, 300);
  MoveWindow(child, 0, 0, 3000, 3000, TRUE);
  GetWindowRect(child, &r);
  EXPECT_EQ(r.right - r.left, 3000);
}

TEST_F(UserWindowData, ShowCommandsSetTheWindowState) {
  ASSERT_NE(RegisterTestClass("Test"), 0);
  HWND w =
      CreateWindow("Test", "", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, 0, 0, kInstance, nullptr);
  // ShowWindow returns whether the window was visible before the call, which is false here. A
  // minimised window counts as visible, so the next call returns true.
  EXPECT_FALSE(ShowWindow(w, SW_SHOWMINIMIZED));
  EXPECT_TRUE(IsIconic(w));
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_EQ(Last(w, WM_SIZE)->wParam, SIZE_MINIMIZED);
  const auto* surface = host::headless::Surface(1);
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(surface->minimized) << "the desktop is told to minimise the shown surface";
  EXPECT_TRUE(ShowWindow(w, SW_SHOWMAXIMIZED));
  EXPECT_TRUE(IsZoomed(w));
  EXPECT_FALSE(IsIconic(w));
  EXPECT_FALSE(surface->minimized);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(Last(w, WM_SIZE)->wParam, SIZE_MAXIMIZED);
  // Restoring returns to the placement from before both the minimising and the maximising, so left
  // is 10 and the width 200 again.
  ShowWindow(w, SW_RESTORE);
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_FALSE(IsZoomed(w));
  EXPECT_TRUE(ShowWindow(w, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_EQ(GetActiveWindow(), 0);
  ShowWindow(w, SW_SHOWNA);
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_EQ(GetActiveWindow(), 0) << "SW_SHOWNA does not activate";
}

TEST_F(UserWindowData, EnableWindowSendsEnableAndReportsThePreviousState) {
  ASSERT_NE(RegisterTestClass("Test"), 0);
  HWND top = Popup(0, 0, 100, 100);
  HWND c = Child(top, 1, 0, 0, 10, 10);
  SetFocus(c);
  // The return value tells whether the window was disabled before the call: false the first time,
  // then true for the repeated disabling and also for the call that enables it again.
  EXPECT_FALSE(EnableWindow(c, FALSE));
  EXPECT_FALSE(IsWindowEnabled(c));
  EXPECT_EQ(Last(c, WM_ENABLE)->wParam, FALSE);
  EXPECT_EQ(GetFocus(), 0) << "a disabled window loses the focus";
  EXPECT_TRUE(EnableWindow(c, FALSE));
  EXPECT_EQ(Count(c, WM_ENABLE), 1) << "no message without a change";
  EXPECT_TRUE(EnableWindow(c, TRUE));
  EXPECT_TRUE(IsWindowEnabled(c));
}

}  // namespace
}  // namespace user_test
