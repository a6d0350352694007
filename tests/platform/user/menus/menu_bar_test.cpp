// The menu bar: one line that AdjustWindowRect adds exactly, its layout with the popup at
// the right end, wrapped onto more lines in a narrow window, its pixels (greyed text),
// SetMenu swaps and DrawMenuBar.
#include "tests/platform/user/menus/menu_fixture.h"

namespace menu_test {
namespace {

using MenuBar = MenuTest;

// Whether any pixel of the window's rectangle (window coordinates) has the colour.
bool AnyPixel(HWND hwnd, const RECT& r, COLORREF color) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (wt::WindowPixel(hwnd, x, y) == color) return true;
  return false;
}

RECT InWindow(HWND hwnd, RECT screen) {
  RECT wr = ScreenRectOf(hwnd);
  detail::Offset(screen, -wr.left, -wr.top);
  return screen;
}

TEST_F(MenuBar, AdjustWindowRectWithAMenuGivesTheExactClientArea) {
  HWND hwnd = MainWindow();
  for (SIZE want : {SIZE{800, 600}, SIZE{640, 480}, SIZE{400, 1}}) {
    RECT r{0, 0, want.cx, want.cy};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, TRUE);
    EXPECT_EQ(r.bottom - r.top, want.cy + GetSystemMetrics(SM_CYMENU));
    SetWindowPos(hwnd, HWND_TOP, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, want.cx);
    EXPECT_EQ(client.bottom, want.cy);
  }
  // The client area starts right below the bar's line.
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  EXPECT_EQ(origin.y - ScreenRectOf(hwnd).top, GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(detail::BarRectInWindow(hwnd).bottom, GetSystemMetrics(SM_CYMENU));
}

TEST_F(MenuBar, ItemsGoLeftToRightAndThePopupMarkedHelpGoesToTheRightEnd) {
  HWND hwnd = MainWindow(100, 100, 500, 300);
  RECT file = BarItemRect(hwnd, kFileMenu), run = BarItemRect(hwnd, kRunItem);
  RECT view = BarItemRect(hwnd, kViewMenu), help = BarItemRect(hwnd, kHelpMenu);
  RECT wr = ScreenRectOf(hwnd);
  EXPECT_EQ(file.left, wr.left);
  EXPECT_EQ(run.left, file.right);
  EXPECT_GT(help.left, view.right + 100) << "a gap before the right-hand item";
  EXPECT_EQ(help.right, wr.right);

  // A text starting with "\a" right-aligns as MF_HELP does.
  HMENU bar = CreateMenu();
  AppendMenu(bar, MF_STRING, 1, "&Left");
  AppendMenu(bar, MF_STRING, 2, "\a&Right");
  SetMenu(hwnd, bar);
  SetWindowPos(hwnd, 0, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(BarItemRect(hwnd, 1).right, ScreenRectOf(hwnd).right);
  char text[16];
  GetMenuString(bar, 2, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "\a&Right") << "kept as given";
}

// Too narrow for one line, the bar takes as many as its items need, and the client area
// shrinks by the lines added (AdjustWindowRect still counts one, as documented).
TEST_F(MenuBar, ANarrowWindowWrapsTheBarOntoMoreLines) {
  HWND hwnd = MainWindow(100, 100, 500, 300);
  const int line = GetSystemMetrics(SM_CYMENU);
  RECT client;
  GetClientRect(hwnd, &client);
  const int oneLineClient = client.bottom;
  struct Case {
    int width;
    int lines;
  };
  for (Case c : {Case{500, 1}, Case{160, 2}, Case{120, 3}, Case{1, 5}}) {
    SCOPED_TRACE(c.width);
    SetWindowPos(hwnd, 0, 0, 0, c.width, 300, SWP_NOMOVE | SWP_NOZORDER);
    RECT wr = ScreenRectOf(hwnd);
    EXPECT_EQ(detail::BarRectInWindow(hwnd).bottom, c.lines * (line - 1) + 1);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.bottom, oneLineClient - (c.lines - 1) * (line - 1));
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    EXPECT_EQ(origin.y - wr.top, detail::BarRectInWindow(hwnd).bottom);
    // Every item on a line of its own height, inside the bar; only an item wider than the
    // window leaves it; the items keep their order, line by line.
    int previousTop = wr.top, previousRight = wr.left;
    for (int i : {kFileMenu, kRunItem, kQuietItem, kViewMenu, kHelpMenu}) {
      RECT r = BarItemRect(hwnd, i);
      EXPECT_EQ(r.bottom - r.top, line - 1) << "item " << i;
      EXPECT_EQ((r.top - wr.top) % (line - 1), 0) << "item " << i;
      EXPECT_LT(r.top, origin.y) << "item " << i;
      if (c.width > 100) {
        EXPECT_LE(r.right, wr.right) << "item " << i;
      }
      EXPECT_TRUE(r.top > previousTop || r.left >= previousRight) << "item " << i;
      previousTop = r.top;
      previousRight = r.right;
    }
    // The popup marked Help ends at the right end of the last line.
    RECT help = BarItemRect(hwnd, kHelpMenu);
    EXPECT_EQ(help.top, wr.top + (c.lines - 1) * (line - 1));
    if (c.width > 100)
      EXPECT_EQ(help.right, wr.right);
    else
      EXPECT_EQ(help.left, wr.left) << "wider than the window: from its left end";
  }
}

// On a wrapped bar, Alt with the letter of an item on a lower line opens its drop-down
// right below that item.
TEST_F(MenuBar, AltOpensTheDropDownOfAnItemOnALowerLineBelowIt) {
  HWND hwnd = MainWindow(100, 100, 120, 300);
  RECT help = BarItemRect(hwnd, kHelpMenu);
  ASSERT_GT(help.top, ScreenRectOf(hwnd).top) << "Help is on a lower line";
  wt::PressKey('H', input::kAlt);
  RunSteps({[&] {
    std::vector<HWND> popups = OpenPopups();
    ASSERT_EQ(popups.size(), 1u);
    RECT pr = ScreenRectOf(popups[0]);
    EXPECT_EQ(pr.top, help.bottom);
    EXPECT_EQ(pr.left, help.left);
    wt::PressKey(VK_ESCAPE);
    wt::PressKey(VK_ESCAPE);
  }});
}

TEST_F(MenuBar, BarIsPaintedWithGreyedItemsInGrayText) {
  HWND hwnd = MainWindow();
  wt::RunUntilIdle();
  RECT bar = detail::BarRectInWindow(hwnd);
  EXPECT_EQ(wt::WindowPixel(hwnd, bar.right - 2, 1), GetSysColor(COLOR_MENU));
  EXPECT_EQ(wt::WindowPixel(hwnd, 5, bar.bottom - 1), GetSysColor(COLOR_WINDOWFRAME))
      << "the line below the bar";
  EXPECT_EQ(wt::ClientPixel(hwnd, 5, 0), RGB(255, 255, 255)) << "client starts below it";
  RECT run = InWindow(hwnd, BarItemRect(hwnd, kRunItem));
  RECT quiet = InWindow(hwnd, BarItemRect(hwnd, kQuietItem));
  EXPECT_TRUE(AnyPixel(hwnd, run, GetSysColor(COLOR_MENUTEXT)));
  EXPECT_FALSE(AnyPixel(hwnd, run, GetSysColor(COLOR_GRAYTEXT)));
  EXPECT_TRUE(AnyPixel(hwnd, quiet, GetSysColor(COLOR_GRAYTEXT)));
  EXPECT_FALSE(AnyPixel(hwnd, quiet, GetSysColor(COLOR_MENUTEXT)));
}

TEST_F(MenuBar, DrawMenuBarShowsChangedStatesAtOnce) {
  HWND hwnd = MainWindow();
  wt::RunUntilIdle();
  RECT run = InWindow(hwnd, BarItemRect(hwnd, kRunItem));
  EnableMenuItem(GetMenu(hwnd), kRun, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_FALSE(AnyPixel(hwnd, run, GetSysColor(COLOR_GRAYTEXT))) << "not drawn yet";
  DrawMenuBar(hwnd);
  EXPECT_TRUE(AnyPixel(hwnd, run, GetSysColor(COLOR_GRAYTEXT)));
  EnableMenuItem(GetMenu(hwnd), kRun, MF_BYCOMMAND | MF_ENABLED);
  DrawMenuBar(hwnd);
  EXPECT_FALSE(AnyPixel(hwnd, run, GetSysColor(COLOR_GRAYTEXT)));
}

TEST_F(MenuBar, SetMenuSwapsMenusKeepingTheClientArea) {
  HWND hwnd = MainWindow();
  HMENU normal = GetMenu(hwnd);
  HMENU halt = LoadMenu(kInstance, "HALT");
  RECT before;
  GetClientRect(hwnd, &before);
  wt::RunUntilIdle();
  RECT quiet = InWindow(hwnd, BarItemRect(hwnd, kQuietItem));
  ASSERT_TRUE(AnyPixel(hwnd, quiet, GetSysColor(COLOR_GRAYTEXT)));
  ASSERT_TRUE(SetMenu(hwnd, halt));
  DrawMenuBar(hwnd);
  EXPECT_EQ(GetMenu(hwnd), halt);
  RECT after;
  GetClientRect(hwnd, &after);
  EXPECT_EQ(after.bottom, before.bottom) << "same bar line";
  EXPECT_EQ(Count(hwnd, WM_SIZE), 0);
  // The stop menu has no greyed item on its bar: the greyed "&Quiet!" is gone from it.
  EXPECT_FALSE(AnyPixel(hwnd, quiet, GetSysColor(COLOR_GRAYTEXT)));
  EXPECT_TRUE(AnyPixel(hwnd, InWindow(hwnd, BarItemRect(hwnd, 1)), GetSysColor(COLOR_MENUTEXT)));
  ASSERT_TRUE(SetMenu(hwnd, normal));
  EXPECT_TRUE(IsMenu(halt)) << "the menu taken off stays";

  // No menu: the client area takes the bar's line, and the window hears of it.
  ASSERT_TRUE(SetMenu(hwnd, 0));
  GetClientRect(hwnd, &after);
  EXPECT_EQ(after.bottom, before.bottom + GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(Count(hwnd, WM_SIZE), 1);
  EXPECT_EQ(GetMenu(hwnd), 0);
  EXPECT_FALSE(SetMenu(hwnd, 0x7777)) << "not a menu";
  SetMenu(hwnd, normal);
  DestroyMenu(halt);
}

}  // namespace
}  // namespace menu_test
