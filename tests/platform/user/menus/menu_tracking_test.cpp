// Menu tracking: drop-down menus opened by the mouse and the keyboard, navigation between
// bar items and within popups, commands posted, greyed items that never send, the command
// item on the bar, the right-hand popup's position, and a screenshot of an open menu.
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/user/input.h"
#include "tests/platform/user/menus/menu_fixture.h"

namespace menu_test {
namespace {

using MenuMouse = MenuTest;
using MenuKeyboard = MenuTest;

// The click is only queued; the menu opens once RunSteps runs the queue, and the step runs when
// the menu's loop waits for more input. So what a step checks is the state after all earlier input
// has been handled.
TEST_F(MenuMouse, ClickOnABarItemDropsItsPopupBelowItAndAClickedItemSendsItsCommand) {
  HWND hwnd = MainWindow();
  RECT file = BarItemRect(hwnd, kFileMenu);
  wt::Click(Center(file));
  RunSteps({[&] {
    std::vector<HWND> popups = OpenPopups();
    // An ASSERT in a step leaves only that lambda, not the test. If it fails here, the closing
    // click is never made, the loop waits again with no step left, and RunSteps reports that and
    // sends Escapes to end the menu.
    ASSERT_EQ(popups.size(), 1u);
    RECT pr = ScreenRectOf(popups[0]);
    EXPECT_EQ(pr.left, file.left);
    EXPECT_EQ(pr.top, file.bottom);
    EXPECT_EQ(detail::TrackedBarHilite(hwnd), kFileMenu);
    EXPECT_EQ(GetActiveWindow(), hwnd) << "the popup takes no activation";
    // The popup has a host surface of its own, and the flag is what marks that surface to the host
    // as a popup menu.
    const host::headless::SurfaceState* s =
        host::headless::Surface(detail::Find(popups[0])->surface);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->flags & host::kSurfacePopupMenu);
    // The popup's first item ("&Open") is chosen.
    wt::Click(Center(PopupItemRect(popups[0], 0)));
  }});
  EXPECT_EQ(Commands(hwnd), std::vector<UINT>{kOpen});
  EXPECT_TRUE(OpenPopups().empty());
  // WM_INITMENU for the bar first, then WM_INITMENUPOPUP for the popup.
  int initMenu = -1, initPopup = -1;
  // The "< 0" tests keep the first occurrence of each message, since the log may hold later ones.
  // The ASSERTs that follow must come before the indices are used: a -1 cast to size_t would read
  // far outside the log.
  for (std::size_t i = 0; i < Log().size(); ++i) {
    if (Log()[i].message == WM_INITMENU && initMenu < 0) initMenu = static_cast<int>(i);
    if (Log()[i].message == WM_INITMENUPOPUP && initPopup < 0) initPopup = static_cast<int>(i);
  }
  ASSERT_GE(initMenu, 0);
  ASSERT_GT(initPopup, initMenu);
  EXPECT_EQ(Log()[static_cast<std::size_t>(initMenu)].wParam, GetMenu(hwnd));
  EXPECT_EQ(Log()[static_cast<std::size_t>(initPopup)].wParam,
            GetSubMenu(GetMenu(hwnd), kFileMenu));
}

// Three steps, because each one needs the result of the one before: the mouse move queued in a
// step is handled before the next step runs. Nothing is clicked until the last step, so the switch
// to View and the cascade come from movement alone.
TEST_F(MenuMouse, MovingOverOtherBarItemsSwitchesAndAClickOutsideCloses) {
  HWND hwnd = MainWindow();
  wt::Click(Center(BarItemRect(hwnd, kFileMenu)));
  RunSteps({[&] { wt::MoveMouse(Center(BarItemRect(hwnd, kViewMenu))); },
            [&] {
              std::vector<HWND> popups = OpenPopups();
              ASSERT_EQ(popups.size(), 1u);
              EXPECT_EQ(ScreenRectOf(popups[0]).left, BarItemRect(hwnd, kViewMenu).left);
              EXPECT_EQ(detail::TrackedBarHilite(hwnd), kViewMenu);
              // Over "&More": its cascade opens to the right.
              wt::MoveMouse(Center(PopupItemRect(popups[0], 1)));
            },
            [&] {
              std::vector<HWND> popups = OpenPopups();
              ASSERT_EQ(popups.size(), 2u);
              // The cascade starts exactly at its parent's right edge, with neither a gap nor an
              // overlap.
              EXPECT_EQ(ScreenRectOf(popups[1]).left, ScreenRectOf(popups[0]).right);
              wt::Click(wt::ClientPointOnScreen(hwnd, 250, 200));  // the client area
            }});
  EXPECT_TRUE(Commands(hwnd).empty());
  EXPECT_EQ(Count(hwnd, WM_LBUTTONDOWN), 0) << "the closing click is used up";
  EXPECT_TRUE(OpenPopups().empty());
  EXPECT_EQ(detail::TrackedBarHilite(hwnd), -1);
}

// The second click has to end the loop by itself. Had it reopened the popup or left the bar
// active, the loop would wait again after the only step and RunSteps would fail the test.
TEST_F(MenuMouse, ClickingTheOpenItemAgainClosesTheMenu) {
  HWND hwnd = MainWindow();
  POINT file = Center(BarItemRect(hwnd, kFileMenu));
  wt::Click(file);
  RunSteps({[&] { wt::Click(file); }});
  EXPECT_TRUE(OpenPopups().empty());
  EXPECT_TRUE(Commands(hwnd).empty());
}

TEST_F(MenuMouse, GreyedItemsNeverSendTheirCommand) {
  HWND hwnd = MainWindow();
  wt::Click(Center(BarItemRect(hwnd, kFileMenu)));
  // Index 1 in the File popup is the greyed item and index 2 the separator; separators count as
  // positions. After each click the next step must still find the popup open, so the size checks
  // stand at the start of the following step.
  RunSteps({[&] { wt::Click(Center(PopupItemRect(OpenPopups()[0], 1))); },  // "&Save"
            [&] {
              EXPECT_EQ(OpenPopups().size(), 1u) << "the menu stays open";
              wt::Click(Center(PopupItemRect(OpenPopups()[0], 2)));  // the separator
            },
            [&] {
              EXPECT_EQ(OpenPopups().size(), 1u);
              // One Escape per level: the first closes the drop-down and leaves the bar active,
              // the second leaves the bar. With only one, the loop would go on waiting.
              wt::PressKey(VK_ESCAPE);
              wt::PressKey(VK_ESCAPE);
            }});
  // The greyed command on the bar itself closes the menu without a command.
  wt::Click(Center(BarItemRect(hwnd, kQuietItem)));
  // RunUntilIdle is enough here without a script, because a click on a bar item that has no popup
  // leaves no menu loop waiting for input.
  wt::RunUntilIdle();
  EXPECT_TRUE(Commands(hwnd).empty());
  // Nor through the keyboard, nor with the item enabled again but disabled.
  wt::PressKey('Q', input::kAlt);
  wt::RunUntilIdle();
  // MF_DISABLED replaces the greyed state: the item is no longer drawn grey but still can't be
  // chosen. This shows that the refusal doesn't hang on MF_GRAYED alone.
  EnableMenuItem(GetMenu(hwnd), kQuiet, MF_BYCOMMAND | MF_DISABLED);
  wt::Click(Center(BarItemRect(hwnd, kQuietItem)));
  wt::RunUntilIdle();
  EXPECT_TRUE(Commands(hwnd).empty());
  EXPECT_FALSE(detail::IsTracking());
}

TEST_F(MenuMouse, ACommandItemOnTheBarSendsItsCommandWithoutAPopup) {
  HWND hwnd = MainWindow();
  int popupsSeen = 0;
  // The handler only counts and returns nullopt, so each message still gets its usual handling.
  OnMessage() = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_INITMENUPOPUP) ++popupsSeen;
    return std::nullopt;
  };
  wt::Click(Center(BarItemRect(hwnd, kRunItem)));
  wt::RunUntilIdle();
  EXPECT_EQ(Commands(hwnd), std::vector<UINT>{kRun});
  EXPECT_EQ(popupsSeen, 0);
  EXPECT_FALSE(detail::IsTracking());
}

TEST_F(MenuMouse, ThePopupAtTheRightEndOpensBelowItsItemAndStaysOnTheScreen) {
  // The window's right edge at the screen's right edge: the popup would stick out.
  host::headless::SetScreenSize(800, 600);
  // 440 + 360 = 800, so the window's right edge is the screen's right edge. The popup marked
  // MF_HELP ends there too, which the ASSERT on help.right confirms before the popup's place is
  // judged.
  HWND hwnd = MainWindow(440, 100, 360, 200);
  RECT help = BarItemRect(hwnd, kHelpMenu);
  ASSERT_EQ(help.right, 800);
  wt::Click(Center(help));
  RunSteps({[&] {
    std::vector<HWND> popups = OpenPopups();
    ASSERT_EQ(popups.size(), 1u);
    RECT pr = ScreenRectOf(popups[0]);
    EXPECT_EQ(pr.top, help.bottom);
    EXPECT_EQ(pr.right, 800) << "shifted left to stay on the screen";
    // The popup keeps its width and moves, so its left edge may lie left of the item that opened
    // it.
    EXPECT_LE(pr.left, help.left);
    wt::Click(Center(PopupItemRect(popups[0], 0)));
  }});
  EXPECT_EQ(Commands(hwnd), std::vector<UINT>{kAbout});

  // With room to spare it opens at its item's left edge, beyond the window if need be.
  MoveWindow(hwnd, 100, 100, 360, 200, TRUE);
  // The item's rectangle is in screen coordinates, so it must be read again after the move. The
  // window now ends at 100 + 360 = 460, which leaves the popup room to pass that edge and still
  // fit on the 800 pixel screen.
  help = BarItemRect(hwnd, kHelpMenu);
  wt::Click(Center(help));
  RunSteps({[&] {
    RECT pr = ScreenRectOf(OpenPopups()[0]);
    EXPECT_EQ(pr.left, help.left);
    EXPECT_GT(pr.right, ScreenRectOf(hwnd).right) << "extends beyond the window";
    wt::PressKey(VK_ESCAPE);
    wt::PressKey(VK_ESCAPE);
  }});
}

TEST_F(MenuMouse, ScreenshotOfAnOpenDropDown) {
  HWND hwnd = MainWindow(40, 40, 420, 220);
  CheckMenuItem(GetMenu(hwnd), kTick, MF_BYCOMMAND | MF_CHECKED);
  wt::Click(Center(BarItemRect(hwnd, kViewMenu)));
  // Moving over item 1 opens its cascade. The screenshot waits for the second step, when the move
  // has been handled and the highlight drawn.
  RunSteps({[&] { wt::MoveMouse(Center(PopupItemRect(OpenPopups()[0], 1))); },
            [&] {
              std::string path = std::string(MENU_TEST_OUTPUT_DIR) + "/menu_dropdown.png";
              EXPECT_TRUE(wt::SaveScreenshot(path));
              std::printf("screenshot: %s\n", path.c_str());
              // The highlighted item shows in the highlight colour.
              POINT more = Center(PopupItemRect(OpenPopups()[0], 1));
              EXPECT_EQ(wt::ScreenPixel(more.x + 30, PopupItemRect(OpenPopups()[0], 1).top + 1),
                        GetSysColor(COLOR_HIGHLIGHT));
              // Three levels are open, the cascade, the drop-down and the bar, so three Escapes
              // are needed.
              wt::PressKey(VK_ESCAPE);
              wt::PressKey(VK_ESCAPE);
              wt::PressKey(VK_ESCAPE);
            }});
  (void)hwnd;
}

TEST_F(MenuMouse, StatesSetWhileThePopupOpensAreTheOnesThatCount) {
  HWND hwnd = MainWindow();
  OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // The message arrives before the popup is shown, so a state changed here must show in the
    // drawing and also decide whether the click counts.
    if (m == WM_INITMENUPOPUP) EnableMenuItem(GetMenu(h), kOpen, MF_BYCOMMAND | MF_GRAYED);
    return std::nullopt;
  };
  wt::Click(Center(BarItemRect(hwnd, kFileMenu)));
  RunSteps({[&] {
              HWND popup = OpenPopups()[0];
              RECT open = PopupItemRect(popup, 0);
              RECT wr = ScreenRectOf(popup);
              bool grey = false;
              // Scans one row of pixels through the middle of the item, where its text runs; a
              // single grey pixel is enough. WindowPixel takes window coordinates, hence the
              // subtraction of the popup's screen position.
              for (int x = open.left; x < open.right; ++x)
                if (wt::WindowPixel(popup, x - wr.left, (open.top + open.bottom) / 2 - wr.top) ==
                    GetSysColor(COLOR_GRAYTEXT))
                  grey = true;
              EXPECT_TRUE(grey) << "drawn greyed";
              wt::Click(Center(open));
            },
            [] {
              // The click on the greyed item left the popup open, so this step closes both levels.
              wt::PressKey(VK_ESCAPE);
              wt::PressKey(VK_ESCAPE);
            }});
  EXPECT_TRUE(Commands(hwnd).empty());
}

TEST_F(MenuMouse, TheWindowDestroyedWhileItsMenuIsOpenEndsTheMenu) {
  HWND hwnd = MainWindow();
  wt::Click(Center(BarItemRect(hwnd, kViewMenu)));
  RunSteps({[&] { wt::MoveMouse(Center(PopupItemRect(OpenPopups()[0], 1))); },
            [&] {
              ASSERT_EQ(OpenPopups().size(), 2u);
              // Posted, not sent: the message waits in the queue until the menu's loop takes it,
              // so the window is destroyed from inside that loop. The loop must then notice and
              // return without further input, as there is no step left to close it.
              PostMessage(hwnd, WM_CLOSE, 0, 0);  // dispatched by the menu's own loop
            }});
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_TRUE(OpenPopups().empty());
  // The test makes no menu besides the window's own, so zero means that the bar and its popups,
  // the cascade included, were all freed.
  EXPECT_EQ(detail::LiveMenuCount(), 0) << "the bar went with the window";
}

TEST_F(MenuMouse, TheMenuClosesWhenTheWindowLosesTheFocus) {
  HWND hwnd = MainWindow();
  wt::PressKey('F', input::kAlt);
  RunSteps({[&] {
    ASSERT_EQ(OpenPopups().size(), 1u);
    // Reports the loss of focus straight to the input layer, as the host would. No Escape follows,
    // so the loss alone has to end the loop.
    input::FocusChanged(detail::Find(hwnd)->surface, false);
  }});
  EXPECT_TRUE(OpenPopups().empty());
  EXPECT_TRUE(Commands(hwnd).empty());
}

// TrackPopupMenu runs its own loop and returns only when the popup is gone, so the script has to
// be set before the call. RunSteps doesn't fit, because it starts the loop by running the queue.
TEST_F(MenuMouse, TrackPopupMenuShowsAPopupWhereAskedAndPostsTheChosenCommand) {
  HWND hwnd = MainWindow();
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 7, "&Seven");
  AppendMenu(popup, MF_STRING | MF_GRAYED, 8, "&Eight");
  // Typed into the popup while it is up: the greyed letter does nothing, the other chooses.
  wt::SetScript([&] {
    std::vector<HWND> popups = OpenPopups();
    EXPECT_EQ(popups.size(), 1u);
    if (!popups.empty()) {
      EXPECT_EQ(ScreenRectOf(popups[0]).left, 200);
      EXPECT_EQ(ScreenRectOf(popups[0]).top, 150);
    }
    // "e" goes to the greyed item and must leave the popup open; only then can "s" choose command
    // 7.
    wt::TypeText("es");
    return true;
  });
  EXPECT_TRUE(TrackPopupMenu(popup, TPM_LEFTALIGN, 200, 150, 0, hwnd, nullptr));
  wt::SetScript(nullptr);
  // The command is posted, so it reaches the window and the log only when the queue runs after
  // TrackPopupMenu has returned.
  wt::RunUntilIdle();
  EXPECT_EQ(Commands(hwnd), std::vector<UINT>{7});
  EXPECT_TRUE(OpenPopups().empty());
  EXPECT_FALSE(TrackPopupMenu(0x7777, 0, 0, 0, 0, hwnd, nullptr));
  DestroyMenu(popup);
}

// ---- Keyboard --------------------------------------------------------------------------

// One keyboard action of a table case.
struct Key {
  // Ignored when typed is set. The defaults below let the table write a plain key as {VK_DOWN}.
  UINT vk;
  unsigned modifiers = 0;
  char typed = 0;  // a character typed (key press with its text) instead
};
Key Alt() {
  return Key{VK_MENU, 0};
}  // Alt pressed and released alone
// The character itself serves as the virtual key code, which holds for capital letters, digits and
// the space. Pass 'F', not 'f': the code of 'f' is 0x66, which is VK_NUMPAD6.
Key AltWith(char c) {
  return Key{static_cast<UINT>(c), input::kAlt};
}
Key Typed(char c) {
  return Key{0, 0, c};
}

// typed is tested first, since such a Key has a vk of 0. VK_MENU gets its own branch because a
// lone Alt is a press with the Alt modifier on and a release with it already off.
void Press(const Key& k) {
  if (k.typed) {
    wt::TypeText(std::string(1, k.typed), k.modifiers);
  } else if (k.vk == VK_MENU) {
    input::Key(VK_MENU, true, input::kAlt);
    input::Key(VK_MENU, false, 0);
  } else {
    wt::PressKey(k.vk, k.modifiers);
  }
}

// All keys of a case are queued before the loop starts, and RunSteps gets no steps. Each sequence
// must therefore leave the menu by itself; this is why the case with Enter on a greyed item ends
// with two Escapes.
TEST_F(MenuKeyboard, KeySequencesChooseTheRightCommand) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::vector<UINT> commands;
    std::vector<UINT> sysCommands;
  };
  // Opening a popup by keyboard highlights its first item, and greyed items can be highlighted
  // while separators are skipped. Thus in File, Down twice goes from Open over Save to Exit. With
  // File open, Right three times passes positions 1 and 2 and opens View at position 3, where
  // Enter picks its first item.
  const Case cases[] = {
      {"Alt, Down opens File at its first item, Enter",
       {Alt(), {VK_DOWN}, {VK_RETURN}},
       {kOpen},
       {}},
      {"F10 enters the bar too", {{VK_F10}, {VK_DOWN}, {VK_RETURN}}, {kOpen}, {}},
      {"Down skips the separator", {AltWith('F'), {VK_DOWN}, {VK_DOWN}, {VK_RETURN}}, {kExit}, {}},
      {"Up wraps to the last item", {AltWith('F'), {VK_UP}, {VK_RETURN}}, {kExit}, {}},
      {"a letter in the popup", {AltWith('F'), Typed('x')}, {kExit}, {}},
      {"Enter on a greyed item does nothing",
       {AltWith('F'), {VK_DOWN}, {VK_RETURN}, {VK_ESCAPE}, {VK_ESCAPE}},
       {},
       {}},
      {"Alt with the letter of a bar command", {AltWith('R')}, {kRun}, {}},
      {"Alt with the letter of a greyed bar command", {AltWith('Q')}, {}, {}},
      {"Alt with a letter no item has", {AltWith('Z')}, {}, {}},
      {"Right moves along the bar, Enter on a bar command",
       {Alt(), {VK_RIGHT}, {VK_RETURN}},
       {kRun},
       {}},
      {"Right with a popup open opens the next one",
       {AltWith('F'), {VK_RIGHT}, {VK_RIGHT}, {VK_RIGHT}, {VK_RETURN}},
       {kTick},
       {}},
      {"the cascade opens with Right and closes with Left",
       {AltWith('V'), {VK_DOWN}, {VK_RIGHT}, {VK_LEFT}, {VK_UP}, {VK_RETURN}},
       {kTick},
       {}},
      {"into the cascade", {AltWith('V'), Typed('m'), {VK_RETURN}}, {kDeep}, {}},
      {"Escape closes one level", {AltWith('F'), {VK_ESCAPE}, {VK_RIGHT}, {VK_RETURN}}, {kRun}, {}},
      {"Escape twice leaves the menu", {AltWith('F'), {VK_ESCAPE}, {VK_ESCAPE}}, {}, {}},
      {"Alt leaves the menu", {AltWith('F'), Alt()}, {}, {}},
      {"Left from File reaches the system menu",
       {AltWith('F'), {VK_LEFT}, {VK_UP}, {VK_RETURN}},
       {},
       {SC_CLOSE}},
      {"Alt+Space opens the system menu", {AltWith(' '), Typed('n')}, {}, {SC_MINIMIZE}},
      {"Left wraps from the system menu to the right end",
       {AltWith(' '), {VK_LEFT}, {VK_RETURN}},
       {kAbout},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new window, and MainWindow clears the log, so the commands counted belong
    // to this case alone.
    HWND hwnd = MainWindow();
    std::vector<UINT> sys;
    OnMessage() = [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
      // The low four bits of wParam are reserved in WM_SYSCOMMAND, so they are masked off before
      // comparing. SC_KEYMENU and SC_MOUSEMENU must pass through, as they are what starts the
      // menu; swallowing them would leave nothing to test.
      if (m == WM_SYSCOMMAND && (w & 0xFFF0) != SC_KEYMENU && (w & 0xFFF0) != SC_MOUSEMENU) {
        sys.push_back(w);
        return 0;  // recorded, not carried out
      }
      return std::nullopt;
    };
    for (const Key& k : c.keys) Press(k);
    RunSteps({});
    EXPECT_EQ(Commands(hwnd), c.commands);
    EXPECT_EQ(sys, c.sysCommands);
    EXPECT_TRUE(OpenPopups().empty());
    // The handler refers to sys, which ends with this pass of the loop, so it is removed before
    // DestroyWindow sends more messages.
    OnMessage() = nullptr;
    DestroyWindow(hwnd);
    Log().clear();
  }
}

TEST_F(MenuKeyboard, AltAloneHighlightsTheFirstItemAndAltWithAnotherKeyDoesNot) {
  HWND hwnd = MainWindow();
  Press(Alt());
  RunSteps({[&] {
    EXPECT_EQ(detail::TrackedBarHilite(hwnd), kFileMenu);
    EXPECT_TRUE(OpenPopups().empty()) << "nothing drops down yet";
    RECT file = BarItemRect(hwnd, kFileMenu);
    RECT wr = ScreenRectOf(hwnd);
    EXPECT_EQ(wt::WindowPixel(hwnd, file.left - wr.left + 1, file.top - wr.top + 1),
              GetSysColor(COLOR_HIGHLIGHT));
    // One Escape is enough, as no popup is open and only the bar is active.
    wt::PressKey(VK_ESCAPE);
  }});
  // Alt held while another key goes down and up, then released: no menu.
  input::Key(VK_MENU, true, input::kAlt);
  constexpr UINT kF2 = 0x71;
  // The modifier stays on for both events because Alt is still down; its release comes last and
  // must not count as Alt pressed alone.
  input::Key(kF2, true, input::kAlt);
  input::Key(kF2, false, input::kAlt);
  input::Key(VK_MENU, false, 0);
  // With no steps given, this also fails if the release started a menu, since its loop would then
  // wait for input.
  RunSteps({});
  EXPECT_EQ(detail::TrackedBarHilite(hwnd), -1);
  // A key the desktop takes between Alt's press and release: it grabs the keyboard for
  // its window menu (Alt+Space), or the focus leaves the window and comes back. No menu.
  const host::SurfaceId surface = host::headless::Stacking().front();
  const std::vector<std::function<void()>> meanwhile = {[] { input::KeyboardTaken(); },
                                                        [&] {
                                                          input::FocusChanged(surface, false);
                                                          input::FocusChanged(surface, true);
                                                        }};
  // In both cases the release arrives with the window able to take keys again and no other key
  // seen in between. Only forgetting the earlier press keeps it from looking like a lone Alt.
  for (const auto& taken : meanwhile) {
    input::Key(VK_MENU, true, input::kAlt);
    taken();
    input::Key(VK_MENU, false, 0);
    RunSteps({});
    EXPECT_EQ(detail::TrackedBarHilite(hwnd), -1);
  }
}

}  // namespace
}  // namespace menu_test
