// Menu records: LoadMenu from the tests' templates, item queries and states, editing
// calls, recursive destruction and stale handles.
#include <cstring>

#include "tests/platform/user/menus/menu_fixture.h"

namespace menu_test {
namespace {

using MenuItems = MenuTest;

// Copies by the returned length, so GetMenuString has to give the characters stored without the
// closing zero. The buffer holds 63 characters and that zero, and a longer text would come back
// cut.
std::string MenuString(HMENU menu, UINT item, UINT flags) {
  char buffer[64];
  int n = GetMenuString(menu, item, buffer, sizeof buffer, flags);
  return std::string(buffer, static_cast<std::size_t>(n));
}

TEST_F(MenuItems, LoadMenuFindsTheTemplateByNameInAnyCase) {
  for (const char* name : {"TESTMENU", "testmenu", "TestMenu", "tEsTmEnU"}) {
    SCOPED_TRACE(name);
    HMENU m = LoadMenu(kInstance, name);
    ASSERT_TRUE(IsMenu(m));
    // The count covers the bar's own five items; what sits inside the drop-downs is not added.
    EXPECT_EQ(GetMenuItemCount(m), 5);
    EXPECT_EQ(MenuString(m, kFileMenu, MF_BYPOSITION), "&File");
    EXPECT_TRUE(DestroyMenu(m));
  }
  EXPECT_EQ(LoadMenu(kInstance, "NOSUCHMENU"), 0);
  EXPECT_EQ(LoadMenu(kInstance, nullptr), 0);
  // No window is made here, so no class menu adds to the count. Each pass loads five menus and
  // destroys just the bar, so a popup left behind would show up as a number above 0.
  EXPECT_EQ(detail::LiveMenuCount(), 0) << "every loaded popup went with its bar";
}

TEST_F(MenuItems, LoadedItemsKeepTheirIdsStatesAndStructure) {
  HMENU m = LoadMenu(kInstance, "TestMenu");
  HMENU file = GetSubMenu(m, kFileMenu);
  ASSERT_TRUE(IsMenu(file));
  EXPECT_EQ(GetSubMenu(m, kRunItem), 0) << "a command on the bar opens nothing";
  EXPECT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetMenuItemID(file, 0), kOpen);
  EXPECT_EQ(GetMenuItemID(file, 2), 0) << "separator";
  EXPECT_EQ(GetMenuItemID(m, kFileMenu), kNoMenuItem) << "popup items have no id";
  EXPECT_EQ(GetMenuItemID(m, 99), kNoMenuItem);
  EXPECT_EQ(GetMenuItemID(m, kRunItem), kRun);

  EXPECT_EQ(GetMenuState(m, kSave, MF_BYCOMMAND), MF_GRAYED) << "found inside its popup";
  EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(m, kTick, MF_BYCOMMAND), MF_CHECKED) << "two levels down";
  EXPECT_EQ(GetMenuState(m, kQuiet, MF_BYCOMMAND), MF_GRAYED);
  // A popup item: its flags in the low byte, the popup's item count in the high byte.
  EXPECT_EQ(GetMenuState(m, kFileMenu, MF_BYPOSITION), (4u << 8) | MF_POPUP);
  // Help has one item, so its whole state is (1 << 8) | MF_POPUP. The mask drops the count before
  // the flags are compared.
  EXPECT_EQ(GetMenuState(m, kHelpMenu, MF_BYPOSITION) & 0xFF, MF_POPUP);
  EXPECT_EQ(GetMenuState(m, kHelpMenu, MF_BYPOSITION) & MF_HELP, 0)
      << "the high byte is the count, not the flags";
  EXPECT_EQ(GetMenuState(m, 999, MF_BYCOMMAND), kNoMenuItem);
  EXPECT_EQ(MenuString(m, kDeep, MF_BYCOMMAND), "&Deep");

  // The text is cut to the buffer and always ended; a null buffer gives its length.
  char small[4];
  // Four bytes leave room for three characters and the closing zero, so "&About..." becomes "&Ab"
  // and the result is 3, the number copied, not the full 9.
  EXPECT_EQ(GetMenuString(m, kAbout, small, sizeof small, MF_BYCOMMAND), 3);
  EXPECT_STREQ(small, "&Ab");
  EXPECT_EQ(GetMenuString(m, kAbout, nullptr, 0, MF_BYCOMMAND), 9);
  DestroyMenu(m);
}

TEST_F(MenuItems, EnableMenuItemReturnsThePreviousStateOrMinusOne) {
  HMENU m = LoadMenu(kInstance, "TestMenu");
  HMENU file = GetSubMenu(m, kFileMenu);
  struct Case {
    HMENU menu;
    UINT item;
    UINT flags;
    int previous;
  };
  // The rows share one menu and run in order: each expected value is the state that an earlier
  // row, or the template, left. "&Open" goes enabled, greyed, enabled, disabled, greyed and
  // disabled, enabled. A call replaces both bits and does not add to them. Moving or dropping a
  // row changes what later rows must expect. The "&Save" and "&Run!" pairs name one item by
  // position and by command, to show that both ways reach the same record.
  const Case cases[] = {
      {m, kOpen, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED},
      {m, kOpen, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED},
      {m, kOpen, MF_BYCOMMAND | MF_DISABLED, MF_ENABLED},
      {m, kOpen, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED, MF_DISABLED},
      {m, kOpen, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED | MF_DISABLED},
      {file, 1, MF_BYPOSITION | MF_ENABLED, MF_GRAYED},  // "&Save", greyed in the template
      {m, kSave, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED},
      {m, kRunItem, MF_BYPOSITION | MF_GRAYED, MF_ENABLED},
      {m, kRun, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED},
      {m, 999, MF_BYCOMMAND | MF_GRAYED, -1},
      {m, 5, MF_BYPOSITION | MF_GRAYED, -1},
      {file, kRun, MF_BYCOMMAND | MF_GRAYED, -1},  // not in that popup
      {0, kOpen, MF_BYCOMMAND | MF_GRAYED, -1},
      {0x7777, kOpen, MF_BYCOMMAND | MF_GRAYED, -1},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    EXPECT_EQ(EnableMenuItem(c.menu, c.item, c.flags), c.previous);
  }
  // These are the states that the last successful rows set, so the rows that returned -1 changed
  // neither item.
  EXPECT_EQ(GetMenuState(m, kOpen, MF_BYCOMMAND), MF_ENABLED);
  EXPECT_EQ(GetMenuState(m, kSave, MF_BYCOMMAND), MF_GRAYED);

  // The tick starts set in the template, is taken off, then put back. Each call reports the state
  // before it, and the call with an unknown id leaves the tick alone.
  EXPECT_EQ(CheckMenuItem(m, kTick, MF_BYCOMMAND | MF_UNCHECKED), static_cast<int>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(m, kTick, MF_BYCOMMAND | MF_CHECKED), static_cast<int>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(m, 999, MF_BYCOMMAND | MF_CHECKED), -1);
  EXPECT_EQ(GetMenuState(m, kTick, MF_BYCOMMAND), MF_CHECKED);
  DestroyMenu(m);
}

TEST_F(MenuItems, DestroyMenuIsRecursiveAndLeavesOnlyStaleHandles) {
  HMENU m = LoadMenu(kInstance, "TestMenu");
  // The popup handles have to be fetched while the bar is alive, because a destroyed menu can no
  // longer be asked for them.
  HMENU view = GetSubMenu(m, kViewMenu);
  HMENU more = GetSubMenu(view, 1);
  ASSERT_TRUE(IsMenu(more));
  EXPECT_EQ(detail::LiveMenuCount(), 5);  // bar, File, View, More, Help
  EXPECT_TRUE(DestroyMenu(m));
  EXPECT_EQ(detail::LiveMenuCount(), 0);
  // Just the bar was passed to DestroyMenu, yet the handles of a popup one level down and of one
  // two levels down must be refused by each call as well.
  for (HMENU h : {m, view, more}) {
    EXPECT_FALSE(IsMenu(h));
    EXPECT_FALSE(DestroyMenu(h));
    EXPECT_EQ(GetMenuItemCount(h), -1);
    EXPECT_FALSE(AppendMenu(h, MF_STRING, 1, "x"));
    EXPECT_EQ(EnableMenuItem(h, 0, MF_BYPOSITION), -1);
  }
  // A slot used again does not answer to the old handle.
  HMENU fresh[8];
  // Eight new menus outnumber the five destroyed ones, so freed slots get every chance to be used
  // again before the old handles are tried.
  for (HMENU& f : fresh) f = CreateMenu();
  for (HMENU f : fresh) {
    EXPECT_NE(f, m);
    EXPECT_NE(f, view);
  }
  EXPECT_FALSE(IsMenu(m));
  for (HMENU f : fresh) DestroyMenu(f);
}

TEST_F(MenuItems, AWindowsMenuIsDestroyedWithTheWindow) {
  HWND hwnd = MainWindow();
  HMENU bar = GetMenu(hwnd);
  ASSERT_TRUE(IsMenu(bar)) << "the class menu was loaded";
  HMENU file = GetSubMenu(bar, kFileMenu);
  HMENU other = LoadMenu(kInstance, "HALT");
  // The window takes its bar and the popups under it along. "HALT" was loaded but not set on a
  // window, so it survives and the test has to destroy it.
  DestroyWindow(hwnd);
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_FALSE(IsMenu(file));
  EXPECT_TRUE(IsMenu(other)) << "a menu no window has stays";
  DestroyMenu(other);
}

TEST_F(MenuItems, EditingCalls) {
  HMENU bar = CreateMenu();
  HMENU popup = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(popup, MF_STRING, 1, "&One"));
  ASSERT_TRUE(AppendMenu(popup, MF_STRING, 3, "T&hree"));
  // The new item goes in front of the one with id 3, so the ids read 1, 2, 3 although "&Two" was
  // added last.
  ASSERT_TRUE(InsertMenu(popup, 3, MF_BYCOMMAND | MF_STRING, 2, "&Two"));
  ASSERT_TRUE(InsertMenu(popup, 99, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenu(bar, MF_POPUP, popup, "&Numbers"));
  EXPECT_EQ(GetMenuItemID(popup, 0), 1u);
  EXPECT_EQ(GetMenuItemID(popup, 1), 2u);
  EXPECT_EQ(GetMenuItemID(popup, 2), 3u);
  EXPECT_EQ(GetMenuState(popup, 3, MF_BYPOSITION), MF_SEPARATOR) << "past the end appends";

  // InsertMenu by command inserts into the popup that holds the item.
  ASSERT_TRUE(InsertMenu(bar, 1, MF_BYCOMMAND | MF_STRING, 9, "&Zero"));
  EXPECT_EQ(GetMenuItemID(popup, 0), 9u);

  // The id changes from 2 to 22 along with the text, so a lookup by the old id must fail
  // afterwards. The call names the bar, and the item is found in the popup below it.
  ASSERT_TRUE(ModifyMenu(bar, 2, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 22, "Tw&o"));
  EXPECT_EQ(GetMenuState(bar, 22, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(GetMenuState(bar, 2, MF_BYCOMMAND), kNoMenuItem);

  EXPECT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(popup)) << "RemoveMenu leaves the popup alive";
  // RemoveMenu cut the link between bar and popup. The popup is attached again so that DeleteMenu
  // has something to destroy with the item.
  ASSERT_TRUE(AppendMenu(bar, MF_POPUP, popup, "&Numbers"));
  EXPECT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(popup)) << "DeleteMenu destroys it";
  EXPECT_FALSE(DeleteMenu(bar, 0, MF_BYPOSITION));

  // Refused: a popup that would open its own parent, a dead popup, bitmaps.
  HMENU a = CreatePopupMenu(), b = CreatePopupMenu();
  // Once b hangs under a, adding a to b would close a ring, and a recursive walk or destruction
  // would not come to an end.
  ASSERT_TRUE(AppendMenu(a, MF_POPUP, b, "b"));
  EXPECT_FALSE(AppendMenu(b, MF_POPUP, a, "a"));
  EXPECT_FALSE(AppendMenu(a, MF_POPUP, a, "a"));
  EXPECT_FALSE(AppendMenu(a, MF_POPUP, popup, "dead"));
  EXPECT_FALSE(AppendMenu(a, MF_BITMAP, 5, nullptr));
  EXPECT_EQ(GetMenuItemCount(a), 1);
  // This also destroys b, which a holds; the empty bar is then the last menu left to free.
  DestroyMenu(a);
  DestroyMenu(bar);
  EXPECT_EQ(detail::LiveMenuCount(), 0);
}

}  // namespace
}  // namespace menu_test
