// The system menu: the standard items, the window's own copy and its reset, and a greyed
// Close against every way the system closes a window.
#include "platform/user/input.h"
#include "tests/platform/user/menus/menu_fixture.h"

namespace menu_test {
namespace {

using SystemMenu = MenuTest;

TEST_F(SystemMenu, TheCopyHasTheStandardItemsAndIsKeptUntilReset) {
  HWND hwnd = MainWindow();
  int before = detail::LiveMenuCount();
  HMENU sys = GetSystemMenu(hwnd, FALSE);
  ASSERT_TRUE(IsMenu(sys));
  EXPECT_EQ(GetSystemMenu(hwnd, FALSE), sys) << "the same copy each time";
  struct Item {
    UINT id;
    const char* text;
  };
  const Item items[] = {{SC_RESTORE, "&Restore"},    {SC_MOVE, "&Move"},         {SC_SIZE, "&Size"},
                        {SC_MINIMIZE, "Mi&nimize"},  {SC_MAXIMIZE, "Ma&ximize"}, {0, ""},
                        {SC_CLOSE, "&Close\tAlt+F4"}};
  ASSERT_EQ(GetMenuItemCount(sys), static_cast<int>(std::size(items)));
  for (std::size_t i = 0; i < std::size(items); ++i) {
    SCOPED_TRACE(i);
    int pos = static_cast<int>(i);
    EXPECT_EQ(GetMenuItemID(sys, pos), items[i].id);
    char text[32] = "?";
    GetMenuString(sys, static_cast<UINT>(pos), text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, items[i].text);
  }
  EXPECT_EQ(GetMenuState(sys, 5, MF_BYPOSITION), MF_SEPARATOR);

  // Changes stay in the copy; TRUE throws it away and returns 0.
  EnableMenuItem(sys, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_EQ(GetMenuState(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(GetSystemMenu(hwnd, TRUE), 0);
  EXPECT_FALSE(IsMenu(sys));
  EXPECT_EQ(detail::LiveMenuCount(), before);
  HMENU fresh = GetSystemMenu(hwnd, FALSE);
  EXPECT_EQ(GetMenuState(fresh, SC_CLOSE, MF_BYCOMMAND), MF_ENABLED) << "the standard menu again";

  // The copy goes with its window; other windows have their own.
  HWND other = MainWindow(300, 300);
  HMENU otherSys = GetSystemMenu(other, FALSE);
  EXPECT_NE(otherSys, fresh);
  DestroyWindow(hwnd);
  EXPECT_FALSE(IsMenu(fresh));
  EXPECT_EQ(GetSystemMenu(hwnd, TRUE), 0) << "the reset after the window went is harmless";
  EXPECT_TRUE(IsMenu(otherSys));
  EXPECT_EQ(GetSystemMenu(0x7777, FALSE), 0);
}

// The ways the system closes a window, each made to happen from outside.
enum class Way { SystemMenuByKeys, SystemMenuByLetter, AltF4, HostCloseButton };

void Ask(Way way, HWND hwnd) {
  switch (way) {
    case Way::SystemMenuByKeys:
      wt::PressKey(VK_SPACE, input::kAlt);
      wt::PressKey(VK_UP);  // from the first item up to the last, Close
      wt::PressKey(VK_RETURN);
      break;
    case Way::SystemMenuByLetter:
      wt::PressKey(VK_SPACE, input::kAlt);
      wt::TypeText("c");
      break;
    case Way::AltF4:
      wt::PressKey(VK_F4, input::kAlt);
      break;
    case Way::HostCloseButton:
      input::CloseRequest(detail::Find(hwnd)->surface);
      break;
  }
}

TEST_F(SystemMenu, AGreyedCloseBlocksEveryWayOfClosingByTheSystem) {
  const Way ways[] = {Way::SystemMenuByKeys, Way::SystemMenuByLetter, Way::AltF4,
                      Way::HostCloseButton};
  for (Way way : ways) {
    SCOPED_TRACE(static_cast<int>(way));
    HWND hwnd = MainWindow();
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    EnableMenuItem(sys, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    Ask(way, hwnd);
    // A greyed item keeps the system menu open: Escape closes it.
    bool menuOpened = way == Way::SystemMenuByKeys || way == Way::SystemMenuByLetter;
    if (menuOpened)
      RunSteps({[] {
        wt::PressKey(VK_ESCAPE);
        wt::PressKey(VK_ESCAPE);
      }});
    else
      RunSteps({});
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(Count(hwnd, WM_CLOSE), 0);

    // Enabled again, the same way closes it.
    EnableMenuItem(sys, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    Log().clear();
    Ask(way, hwnd);
    RunSteps({});
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Count(hwnd, WM_CLOSE), 1);
    Log().clear();
  }
}

TEST_F(SystemMenu, AltF4ThatIsRefusedDoesNotEnterTheMenuBar) {
  HWND hwnd = MainWindow();
  EnableMenuItem(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  wt::PressKey(VK_F4, input::kAlt);
  RunSteps({});  // the release of Alt after F4 is no Alt alone
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(Count(hwnd, WM_INITMENU), 0);
  // The desktop's window manager may take Alt+F4 for itself: the window sees Alt go down
  // and up around the desktop's close request.
  input::Key(VK_MENU, true, input::kAlt);
  input::CloseRequest(detail::Find(hwnd)->surface);
  input::Key(VK_MENU, false, 0);
  RunSteps({});
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(Count(hwnd, WM_INITMENU), 0);
}

TEST_F(SystemMenu, ChosenItemsArriveAsSystemCommands) {
  HWND hwnd = MainWindow();
  wt::PressKey(VK_SPACE, input::kAlt);
  RunSteps({[&] {
    std::vector<HWND> popups = OpenPopups();
    ASSERT_EQ(popups.size(), 1u);
    RECT pr = ScreenRectOf(popups[0]);
    RECT wr = ScreenRectOf(hwnd);
    EXPECT_EQ(pr.left, wr.left) << "at the window's top left";
    EXPECT_EQ(pr.top, wr.top);
    // The standard items follow the window's state: a normal window cannot be restored.
    HMENU shown = static_cast<HMENU>(GetWindowWord(popups[0], 0));
    EXPECT_EQ(GetMenuState(shown, SC_RESTORE, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuState(shown, SC_MAXIMIZE, MF_BYCOMMAND), MF_ENABLED);
    wt::Click(Center(PopupItemRect(popups[0], 4)));  // "Ma&ximize"
  }});
  int maximize = 0;
  for (const Logged& l : Log())
    if (l.hwnd == hwnd && l.message == WM_SYSCOMMAND && l.wParam == SC_MAXIMIZE) {
      EXPECT_EQ(l.lParam, 0);
      ++maximize;
    }
  EXPECT_EQ(maximize, 1);
  EXPECT_TRUE(IsZoomed(hwnd));
  EXPECT_EQ(detail::SystemMenuCopy(hwnd), 0) << "the standard menu was shown, no copy made";
  EXPECT_EQ(detail::LiveMenuCount(), 5) << "only the bar's menus remain";
}

}  // namespace
}  // namespace menu_test
