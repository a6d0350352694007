// The menus STEREX and "STOP": one layout, every item's text, id and state, "&Help" at
// the right end of the bar.
#include "resources/command_ids.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

struct Item {
  const char* popup;  // the bar's item it lies in; null for an item of the bar itself
  const char* text;   // null for a separator
  UINT id;
  bool greyedNormal;
  bool greyedStop;
};

// What each menu holds, in order.
const Item kLayout[] = {
    {"&File", "&Open Surface...", IDM_OPENSURFACE, false, true},
    {"&File", "&Generate Surface...", IDM_GENERATESURFACE, false, true},
    {"&File", nullptr, 0, false, false},
    {"&File", "&Save Output...", IDM_SAVEOUTPUT, true, true},
    {"&File", nullptr, 0, false, false},
    {"&File", "&Exit", IDM_EXIT, false, true},
    {nullptr, "&Go!", IDM_GO, true, false},  // "&Stop!" (20) in the menu "STOP"
    {"&Options", "&Load Pattern...", IDM_LOADPATTERN, false, true},
    {"&Options", "&Settings...", IDM_SETTINGS, false, true},
    {"&Options", nullptr, 0, false, false},
    {"&Options", "Adjust &Window", IDM_ADJUSTWINDOW, false, false},
    {"&Help", "&Help", IDM_HELP, false, false},
    {"&Help", "&About...", IDM_ABOUT, false, false},
};

std::string Text(HMENU menu, int position) {
  char text[64] = {};
  GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

using SterexMenus = SterexTest;

TEST_F(SterexMenus, BothMenusHaveTheOneLayoutWithTheirOwnGreyedItems) {
  for (const char* name : {"Sterex", "STOP"}) {
    SCOPED_TRACE(name);
    const bool stop = std::string(name) == "STOP";
    HMENU bar = LoadMenu(kInstance, name);
    ASSERT_NE(bar, 0);
    ASSERT_EQ(GetMenuItemCount(bar), 4);
    EXPECT_EQ(Text(bar, 0), "&File");
    EXPECT_EQ(Text(bar, 1), stop ? "&Stop!" : "&Go!");
    EXPECT_EQ(GetMenuItemID(bar, 1), stop ? IDM_STOP : IDM_GO);
    EXPECT_EQ(Text(bar, 2), "&Options");
    EXPECT_EQ(Text(bar, 3), "&Help");
    std::string popup;
    int position = 0;
    for (const Item& item : kLayout) {
      SCOPED_TRACE(item.text ? item.text : "separator");
      if (!item.popup) {
        const UINT state = GetMenuState(bar, 1, MF_BYPOSITION);
        EXPECT_EQ((state & MF_GRAYED) != 0, stop ? item.greyedStop : item.greyedNormal);
        continue;
      }
      if (popup != item.popup) {
        popup = item.popup;
        position = 0;
      }
      int index = 0;
      while (index < 4 && Text(bar, index) != popup) ++index;
      HMENU sub = GetSubMenu(bar, index);
      ASSERT_NE(sub, 0);
      const UINT state = GetMenuState(sub, static_cast<UINT>(position), MF_BYPOSITION);
      if (!item.text) {
        EXPECT_TRUE(state & MF_SEPARATOR);
      } else {
        EXPECT_EQ(Text(sub, position), item.text);
        EXPECT_EQ(GetMenuItemID(sub, position), item.id);
        EXPECT_EQ((state & MF_GRAYED) != 0, stop ? item.greyedStop : item.greyedNormal);
      }
      ++position;
      const std::string text = item.text ? item.text : "";
      if (text == "&Exit" || text == "Adjust &Window" || text == "&About...") {
        EXPECT_EQ(GetMenuItemCount(sub), position) << "nothing after the last item";
      }
    }
    DestroyMenu(bar);
  }
}

// "&Help" sits at the right end of the bar: between "&Options" and it the bar is empty.
TEST_F(SterexMenus, HelpSitsAtTheRightEndOfTheBar) {
  WriteSettings(SmallScene());
  ASSERT_NE(Start(), 0);
  RECT w;
  GetWindowRect(window, &w);
  RECT c;
  GetClientRect(window, &c);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const int barTop = origin.y - w.top - GetSystemMetrics(SM_CYMENU);
  const int width = w.right - w.left;
  // Columns with ink on the bar's line, from the window's left edge.
  std::vector<int> ink;
  for (int x = 0; x < width; ++x)
    for (int y = barTop + 2; y < barTop + GetSystemMetrics(SM_CYMENU) - 2; ++y)
      if (wt::WindowPixel(window, x, y) == RGB(0, 0, 0)) {
        ink.push_back(x);
        break;
      }
  ASSERT_FALSE(ink.empty());
  int widestGap = 0, gapEnd = 0;
  for (std::size_t i = 1; i < ink.size(); ++i)
    if (ink[i] - ink[i - 1] > widestGap) widestGap = ink[i] - ink[i - 1], gapEnd = ink[i];
  EXPECT_GT(widestGap, width / 2) << "one wide empty stretch before the last item";
  EXPECT_GT(gapEnd, width - 60) << "the last item ends at the right edge";
  EXPECT_GT(ink.back(), width - 20);
}

}  // namespace
}  // namespace app_test
