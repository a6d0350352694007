// The queue: posting, peeking, WM_PAINT synthesis, WM_QUIT, translation of key presses,
// nested loops answered by the script, and closing through SC_CLOSE.
#include "tests/platform/user/user_fixture.h"

namespace user_test {
namespace {

namespace wt = w16::testing;

// Each test starts with a painted 100 by 100 popup, an empty log and nothing waiting. Several
// tests expect PeekMessage to find nothing, so a paint left over from creation would break them.
class UserQueue : public UserFixture {
 protected:
  void SetUp() override {
    UserFixture::SetUp();
    ASSERT_NE(RegisterTestClass("Test", 0, 0, GetStockObject(WHITE_BRUSH)), 0);
    w = Popup(0, 0, 100, 100);
    wt::RunUntilIdle();
    Log().clear();
  }
  HWND w = 0;
};

TEST_F(UserQueue, PeekMessageNoRemoveKeepsAndRemoveTakes) {
  PostMessage(w, WM_USER + 1, 1, 10);
  PostMessage(w, WM_USER + 2, 2, 20);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_USER + 1);
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE | PM_NOYIELD));
  EXPECT_EQ(m.message, WM_USER + 1) << "still first";
  // The range takes the second message out of the middle and leaves the first in its place, which
  // the next call then finds. A range of 0 to 0 means no filter.
  ASSERT_TRUE(PeekMessage(&m, 0, WM_USER + 2, WM_USER + 2, PM_REMOVE));
  EXPECT_EQ(m.wParam, 2) << "a range filter skips to the matching message";
  ASSERT_TRUE(PeekMessage(&m, w, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 1);
  EXPECT_EQ(m.lParam, 10);
  EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_TRUE(Log().empty()) << "peeking dispatches nothing";
}

TEST_F(UserQueue, AWindowFilterTakesItsDescendantsMessages) {
  HWND c = Child(w, 1, 0, 0, 10, 10);
  HWND other = Popup(0, 0, 10, 10);
  wt::RunUntilIdle();
  // This message is posted first but belongs to another top-level window, so the filter on w has
  // to pass over it and return the child's. It is still there for the unfiltered call later, ahead
  // of WM_QUIT.
  PostMessage(other, WM_USER, 0, 0);
  PostMessage(c, WM_USER, 1, 0);
  PostQuitMessage(0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, w, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, c);
  EXPECT_FALSE(PeekMessage(&m, w, 0, 0, PM_REMOVE)) << "no WM_QUIT for a window filter";
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, other);
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
}

TEST_F(UserQueue, PaintIsSynthesisedOnlyWhenNothingElseWaits) {
  // The window is invalid before the message is posted, yet the posted one comes out first: a
  // paint has no place in the queue and is made up only when the queue has nothing else.
  InvalidateRect(w, nullptr, TRUE);
  PostMessage(w, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER);
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_PAINT);
  // WM_PAINT is not removed: it stays until the window is validated.
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_PAINT);
  // The default handling paints and so validates the window, which is what ends the stream of
  // WM_PAINT. It also erases, because the window was invalidated with TRUE, so WM_ERASEBKGND is
  // logged after WM_PAINT.
  DispatchMessage(&m);
  EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  auto seq = Sequence({WM_PAINT, WM_ERASEBKGND});
  std::vector<std::pair<HWND, UINT>> want = {{w, WM_PAINT}, {w, WM_ERASEBKGND}};
  EXPECT_EQ(seq, want);
}

TEST_F(UserQueue, UpdateWindowPaintsBeforeItReturns) {
  HWND c = Child(w, 1, 10, 10, 20, 20);
  wt::RunUntilIdle();
  Log().clear();
  InvalidateRect(w, nullptr, FALSE);
  // No message loop runs in this test after the log is cleared, so whatever is logged was sent
  // from inside UpdateWindow.
  UpdateWindow(w);
  auto seq = Sequence({WM_PAINT});
  std::vector<std::pair<HWND, UINT>> want = {{w, WM_PAINT}, {c, WM_PAINT}};
  EXPECT_EQ(seq, want) << "the parent first, then the child its paint covered";
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
  Log().clear();
  UpdateWindow(w);
  EXPECT_TRUE(Log().empty()) << "nothing to paint, nothing sent";
  ShowWindow(w, SW_HIDE);
  InvalidateRect(w, nullptr, TRUE);
  UpdateWindow(w);
  EXPECT_EQ(Count(w, WM_PAINT), 0) << "hidden windows do not paint";
}

TEST_F(UserQueue, QuitComesAfterPostedMessagesAndEndsGetMessage) {
  PostMessage(w, WM_USER, 0, 0);
  PostQuitMessage(3);
  MSG m;
  // GetMessage returns 0 only for WM_QUIT, which is how a message loop ends. The exit code given
  // to PostQuitMessage arrives in wParam.
  EXPECT_EQ(GetMessage(&m, 0, 0, 0), 1);
  EXPECT_EQ(m.message, WM_USER);
  EXPECT_EQ(GetMessage(&m, 0, 0, 0), 0);
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3);
}

TEST_F(UserQueue, NestedLoopsAskTheScriptWhenTheQueueRunsDry) {
  // A command polls like a long computation; inside it a modal loop runs until the
  // script answers it.
  bool modalEnded = false;
  int polls = 0;
  int scriptCalls = 0;
  // The script runs when GetMessage finds the queue empty. Returning true promises that it has
  // supplied something to do, and the posted message keeps that promise.
  wt::SetScript([&] {
    ++scriptCalls;
    PostMessage(w, WM_USER + 9, 0, 0);  // "the user answered"
    return true;
  });
  OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_COMMAND) {
      // Row 0 dispatches the waiting WM_USER + 1. Row 1 finds nothing and enters the modal loop,
      // where GetMessage calls the script once. Row 2 polls an empty queue again. That makes three
      // polls and one script call, so PeekMessage must return FALSE on an empty queue without
      // asking the script.
      for (int row = 0; row < 3; ++row) {
        MSG pm;
        while (PeekMessage(&pm, 0, 0, 0, PM_REMOVE)) {
          TranslateMessage(&pm);
          DispatchMessage(&pm);
        }
        ++polls;
        if (row == 1) {
          MSG mm;
          // The flag is tested before GetMessage. The other way round, the loop would wait once
          // more after its answer and call the script a second time.
          while (!modalEnded && GetMessage(&mm, 0, 0, 0)) {
            if (mm.message == WM_USER + 9) modalEnded = true;
            DispatchMessage(&mm);
          }
        }
      }
      return 0;
    }
    (void)h;
    return std::nullopt;
  };
  PostMessage(w, WM_COMMAND, 12, 0);
  PostMessage(w, WM_USER + 1, 0, 0);
  MSG m;
  ASSERT_EQ(GetMessage(&m, 0, 0, 0), 1);
  DispatchMessage(&m);
  EXPECT_TRUE(modalEnded);
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(scriptCalls, 1);
  EXPECT_EQ(Count(w, WM_USER + 1), 1) << "the poll dispatched what was waiting";
}

TEST_F(UserQueue, KeyPressesBecomeCharactersFromTheTypedText) {
  // Keys and text go to the window with the focus, and the checks below look only at messages for
  // w.
  SetFocus(w);
  struct Case {
    const char* what;
    std::function<void()> type;
    // 0 where text arrives without a key press, so that no key message is looked for.
    UINT keyMessage;
    UINT charMessage;
    WPARAM ch;
  } cases[] = {
      {"letter", [] { wt::TypeText("a"); }, WM_KEYDOWN, WM_CHAR, 'a'},
      {"capital", [] { wt::TypeText("Q"); }, WM_KEYDOWN, WM_CHAR, 'Q'},
      {"alt letter", [] { wt::TypeText("f", input::kAlt); }, WM_SYSKEYDOWN, WM_SYSCHAR, 'f'},
      {"enter", [] { wt::PressKey(VK_RETURN); }, WM_KEYDOWN, WM_CHAR, '\r'},
      {"escape", [] { wt::PressKey(VK_ESCAPE); }, WM_KEYDOWN, WM_CHAR, 27},
      {"ctrl+c", [] { wt::PressKey('C', input::kControl); }, WM_KEYDOWN, WM_CHAR, 3},
      {"alt+n without text", [] { wt::PressKey('N', input::kAlt); }, WM_SYSKEYDOWN, WM_SYSCHAR,
       'n'},
      {"text alone", [] { input::Text("\xC3\xA9", 0); }, 0, WM_CHAR, 0xE9},
  };
  // Each case must give exactly one character message, of the expected kind and none of the other.
  // Ctrl+C gives 3 because C is the third letter, Alt+N without text gets its lower-case letter
  // from the key itself, and the two UTF-8 bytes C3 A9 become the single character 0xE9.
  for (const Case& c : cases) {
    Log().clear();
    c.type();
    wt::RunUntilIdle();
    if (c.keyMessage) {
      EXPECT_NE(Last(w, c.keyMessage), nullptr) << c.what;
    }
    const Logged* ch = Last(w, c.charMessage);
    ASSERT_NE(ch, nullptr) << c.what;
    EXPECT_EQ(ch->wParam, c.ch) << c.what;
    EXPECT_EQ(Count(w, c.charMessage), 1) << c.what;
    UINT other = c.charMessage == WM_CHAR ? WM_SYSCHAR : WM_CHAR;
    EXPECT_EQ(Count(w, other), 0) << c.what;
  }
  // Without TranslateMessage a key press makes no character.
  Log().clear();
  // The loop below leaves out TranslateMessage on purpose: the press still arrives as WM_KEYDOWN,
  // but its text is never turned into a character.
  wt::TypeText("z");
  MSG m;
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  EXPECT_EQ(Count(w, WM_KEYDOWN), 1);
  EXPECT_EQ(Count(w, WM_CHAR), 0);
}

// The desktop types "/" with a key that has no virtual key: its text alone follows the
// release of the key before it, whose press is still waiting. The text is its own
// character, not a second one of that press.
TEST_F(UserQueue, TextAfterAnotherKeysReleaseIsACharacterOfItsOwn) {
  SetFocus(w);
  input::Key('D', true, 0);
  input::Text("d", 0);
  input::Key('D', false, 0);
  // All the input is queued before the loop runs, so the press of D has not been translated yet
  // when this text arrives. It must be neither joined to that press nor lost, and must keep its
  // place before the T.
  input::Text("/", 0);
  input::Key('T', true, 0);
  input::Text("t", 0);
  input::Key('T', false, 0);
  wt::RunUntilIdle();
  std::string typed;
  for (const Logged& l : Log())
    if (l.message == WM_CHAR) typed += static_cast<char>(l.wParam);
  EXPECT_EQ(typed, "d/t");
}

TEST_F(UserQueue, CharactersComeBeforeTheInputThatFollows) {
  SetFocus(w);
  wt::TypeText("ab");
  wt::RunUntilIdle();
  std::vector<UINT> order;
  for (const Logged& l : Log())
    if (l.message == WM_KEYDOWN || l.message == WM_CHAR || l.message == WM_KEYUP)
      order.push_back(l.message);
  // Both letters are waiting before the first press is translated, so its WM_CHAR has to go ahead
  // of input already queued. Added at the end instead, the character for "a" would come after the
  // keys for "b".
  std::vector<UINT> want = {WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYDOWN, WM_CHAR, WM_KEYUP};
  EXPECT_EQ(order, want);
}

TEST_F(UserQueue, CloseButtonGoesThroughScCloseAndWmClose) {
  const auto* surface = host::headless::Surface(1);
  ASSERT_NE(surface, nullptr);
  // A window that refuses WM_CLOSE stays.
  OnMessage() = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Returning 0 keeps WM_CLOSE from the default handling, which is what would destroy the
    // window.
    if (m == WM_CLOSE) return 0;
    return std::nullopt;
  };
  input::CloseRequest(surface->id);
  wt::RunUntilIdle();
  EXPECT_EQ(Count(w, WM_SYSCOMMAND), 1);
  EXPECT_EQ(Last(w, WM_SYSCOMMAND)->wParam, SC_CLOSE);
  EXPECT_EQ(Count(w, WM_CLOSE), 1);
  EXPECT_TRUE(IsWindow(w));
  // The default closes it.
  OnMessage() = nullptr;
  // The pointer is still good here because the refused close left the window and its surface
  // alive. After this run the surface is gone, so it is looked up again instead of being read
  // through the old pointer.
  input::CloseRequest(surface->id);
  wt::RunUntilIdle();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(host::headless::Surface(1), nullptr) << "the surface went with it";
  auto seq = Sequence({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY});
  // The log is not cleared between the two requests: the refused one gives WM_SYSCOMMAND and
  // WM_CLOSE, the accepted one gives both again and then WM_DESTROY.
  ASSERT_EQ(seq.size(), 5u);
  EXPECT_EQ(seq[4].second, WM_DESTROY);
}

TEST_F(UserQueue, MessagesForADestroyedWindowAreDropped) {
  HWND other = Popup(0, 0, 10, 10);
  PostMessage(other, WM_USER, 0, 0);
  PostMessage(w, WM_USER, 0, 0);
  DestroyWindow(other);
  MSG m;
  // The message for the destroyed window was posted first, so it would come out here if it had
  // been kept. The range holds back messages that creating and destroying the popup may have
  // caused.
  ASSERT_TRUE(PeekMessage(&m, 0, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(m.hwnd, w);
  EXPECT_FALSE(PeekMessage(&m, 0, WM_USER, WM_USER, PM_REMOVE));
}

using UserQueueDeathTest = UserQueue;

// EXPECT_DEATH runs its statement in a child process and matches the text against what that
// process writes to stderr, so the test itself goes on to the next case. The three cases are no
// script, a script that gives up, and one that claims success but leaves the queue empty.
TEST_F(UserQueueDeathTest, GetMessageWithNothingToDoFailsLoudlyInsteadOfHanging) {
  // In this style the child starts the test program afresh and runs this test up to the statement,
  // so SetUp and the SetScript calls before it are repeated there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  MSG m;
  EXPECT_DEATH(GetMessage(&m, 0, 0, 0), "no script is installed");
  wt::SetScript([] { return false; });
  EXPECT_DEATH(GetMessage(&m, 0, 0, 0), "the script returned false");
  wt::SetScript([] { return true; });
  EXPECT_DEATH(GetMessage(&m, 0, 0, 0), "without giving it anything to do");
}

}  // namespace
}  // namespace user_test
