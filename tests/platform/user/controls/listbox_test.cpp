// List boxes: items and sorting, selection by mouse and keyboard with LBN_ notices,
// scrolling, owner-drawn items, LB_DIR.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/platform/user/controls/control_fixture.h"

namespace control_test {
namespace {

using namespace w16::testing;

// Exercises list boxes through messages, mouse clicks and keys, and reads back their items,
// selection, scroll position, notices and pixels. The fixture creates the lists and turns a row
// number into a screen point, using the item height the list itself reports. Two fixtures build on
// it: one for items painted by the owner, where the log also records the measure, draw and delete
// requests, and one that lists a temporary directory. Mouse and key input needs RunUntilIdle
// before a check, and AdvanceClock keeps successive clicks from pairing up as double clicks.
class ControlListBox : public ControlTest {
 protected:
  // Lists made side by side, so they never overlap.
  HWND MakeList(DWORD style, int h = 100, int id = 1120) {
    // Positions alternate between x = 10 and x = 180, which leaves 20 pixels between two lists 150
    // wide. A third list would land on the first again, so a test that makes more destroys the
    // earlier ones.
    HWND l = Make("listbox", "", style, id, 10 + 170 * (m_made++ % 2), 10, 150, h);
    RunUntilIdle();
    return l;
  }
  static void Add(HWND l, std::initializer_list<const char*> items) {
    for (const char* s : items) SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  static std::string ItemText(HWND l, int i) {
    // LB_GETTEXT takes no buffer size, so the items must be shorter than 256 characters.
    char buffer[256] = {};
    SendMessage(l, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    return buffer;
  }
  static std::vector<std::string> Items(HWND l) {
    std::vector<std::string> v;
    int n = static_cast<int>(SendMessage(l, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) v.push_back(ItemText(l, i));
    return v;
  }
  int m_made = 0;
  static int ItemHeight(HWND l) { return static_cast<int>(SendMessage(l, LB_GETITEMHEIGHT, 0, 0)); }
  // Screen point in the middle of row `row` (counted from the top of the client area).
  static POINT Row(HWND l, int row) {
    // With items 16 pixels high, row 1 gives y = 16 + 8 = 24. Rows count from the top of the view,
    // so they equal item indexes only while the list is not scrolled.
    return OnScreen(l, 20, row * ItemHeight(l) + ItemHeight(l) / 2);
  }
};

TEST_F(ControlListBox, SortsWithoutRegardToCaseAndFindsByPrefix) {
  HWND l = MakeList(LBS_SORT | LBS_NOTIFY | WS_BORDER);
  Add(l, {"pattern.bmp", "Alpha.bmp", "zeta.bmp", "beta.bmp", "[..]"});
  // Punctuation before letters, so "[..]" leads a directory list.
  EXPECT_EQ(Items(l),
            (std::vector<std::string>{"[..]", "Alpha.bmp", "beta.bmp", "pattern.bmp", "zeta.bmp"}));
  // A start of -1 searches from the first item. "BE" matches "beta.bmp" regardless of case.
  EXPECT_EQ(SendMessage(l, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("BE")),
            2);
  // The search starts after the given item and wraps round.
  EXPECT_EQ(SendMessage(l, LB_FINDSTRING, 4, reinterpret_cast<LPARAM>("a")), 1);
  EXPECT_EQ(SendMessage(l, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>("ZETA.BMP")),
            4);
  EXPECT_EQ(SendMessage(l, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("q")),
            LB_ERR);
  // Item 3 is "pattern.bmp", 11 characters without the terminator.
  EXPECT_EQ(SendMessage(l, LB_GETTEXTLEN, 3, 0), 11);
  EXPECT_EQ(SendMessage(l, LB_GETTEXT, 9, reinterpret_cast<LPARAM>("")), LB_ERR);

  HWND plain = MakeList(WS_BORDER, 100, 2);
  // Without LBS_SORT, added strings go to the end in the order given, and an insertion at 0 pushes
  // both of them down.
  Add(plain, {"b", "a"});
  SendMessage(plain, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("c"));
  EXPECT_EQ(Items(plain), (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(ControlListBox, MouseSelectsAndNotifies) {
  HWND l = MakeList(LBS_NOTIFY | WS_BORDER);
  Add(l, {"one", "two", "three"});
  SendMessage(l, LB_SETCURSEL, 0, 0);  // by the program: no notice
  EXPECT_EQ(Log().Count(1120, LBN_SELCHANGE), 0);
  Click(Row(l, 2));
  RunUntilIdle();
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Log().Count(1120, LBN_SELCHANGE), 1);
  EXPECT_EQ(GetFocus(), l);
  // A click on the same item changes nothing.
  AdvanceClock(1000);
  Click(Row(l, 2));
  RunUntilIdle();
  EXPECT_EQ(Log().Count(1120, LBN_SELCHANGE), 1);
  // Dragging follows the mouse.
  AdvanceClock(1000);
  // Press on row 0, move to row 1 with the button held, then release: the selection ends on the
  // row under the mouse, and the capture must be given up on release.
  POINT a = Row(l, 0), b = Row(l, 1);
  input::MouseMove(a.x, a.y);
  input::MouseButton(a.x, a.y, input::kLeft, true);
  input::MouseMove(b.x, b.y);
  input::MouseButton(b.x, b.y, input::kLeft, false);
  RunUntilIdle();
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(GetCapture(), 0);
  // Below the last item: nothing.
  AdvanceClock(1000);
  // With three items, row 5 is empty space inside the list.
  Click(Row(l, 5));
  RunUntilIdle();
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);
}

TEST_F(ControlListBox, DoubleClickNotifiesOnlyWithNotifyStyle) {
  HWND l = MakeList(LBS_NOTIFY | WS_BORDER);
  HWND quiet = MakeList(WS_BORDER, 100, 7);
  Add(l, {"one", "two"});
  Add(quiet, {"one", "two"});
  DoubleClick(Row(l, 1));
  AdvanceClock(1000);
  // Clicking the second list takes the focus from the first, which explains the LBN_KILLFOCUS at
  // the end of the sequence below.
  DoubleClick(Row(quiet, 1));
  RunUntilIdle();
  EXPECT_EQ(Log().Codes(1120),
            (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_DBLCLK, LBN_KILLFOCUS}));
  // Without LBS_NOTIFY the parent hears nothing, not even about the focus, although the double
  // click still selects the item.
  EXPECT_TRUE(Log().Codes(7).empty());
  EXPECT_EQ(SendMessage(quiet, LB_GETCURSEL, 0, 0), 1);
}

TEST_F(ControlListBox, KeyboardMovesTheSelection) {
  // Room for five rows of 13 pixels plus a border of one pixel at top and bottom.
  HWND l = MakeList(LBS_NOTIFY | WS_BORDER | WS_VSCROLL, 5 * 13 + 2);
  for (int i = 0; i < 20; ++i) {
    char s[16];
    // Each item starts with its own letter, from "a" to "t", so typing a letter can reach just one
    // item: "k" is item 10.
    std::snprintf(s, sizeof s, "%c item %02d", 'a' + i, i);
    SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  SetFocus(l);
  // Derived from the real item height, since the font may not give rows of 13 pixels.
  int rows = 5 * 13 / ItemHeight(l);
  // The steps run in order, each starting from the selection the last one left. The first Down
  // starts with nothing selected and goes to item 0. Page Down from item 0 goes to the last
  // visible row, rows - 1.
  struct Step {
    UINT vk;
    int sel;
  } steps[] = {
      {VK_DOWN, 0},        {VK_DOWN, 1},  {VK_END, 19}, {VK_UP, 18}, {VK_HOME, 0},
      {VK_NEXT, rows - 1}, {VK_PRIOR, 0}, {'K', 10},    {'A', 0},
  };
  for (const Step& s : steps) {
    // Letters are typed as lower-case characters, since the search reacts to text; the other
    // entries are plain virtual keys.
    if (s.vk >= 'A' && s.vk <= 'Z')
      TypeText(std::string(1, static_cast<char>(s.vk - 'A' + 'a')));
    else
      PressKey(s.vk);
    RunUntilIdle();
    int sel = static_cast<int>(SendMessage(l, LB_GETCURSEL, 0, 0));
    EXPECT_EQ(sel, s.sel) << s.vk;
    // The selection is always in view.
    int top = static_cast<int>(SendMessage(l, LB_GETTOPINDEX, 0, 0));
    EXPECT_LE(top, sel);
    // The visible items run from top up to, but not including, top + rows.
    EXPECT_GT(top + rows, sel);
  }
  // Every step in the table lands on a different item than the one before, so each must send
  // exactly one notice.
  EXPECT_EQ(Log().Count(1120, LBN_SELCHANGE), static_cast<int>(std::size(steps)));
}

TEST_F(ControlListBox, ScrollBarArrowsAndTrackScroll) {
  HWND l = MakeList(WS_BORDER | WS_VSCROLL, 5 * 13 + 2);
  for (int i = 0; i < 12; ++i) SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
  RunUntilIdle();
  RECT rc;
  GetClientRect(l, &rc);
  // The list draws its bar inside the client area, so the bar's places are measured back from the
  // right edge of the client rectangle.
  int bar = GetSystemMetrics(SM_CXVSCROLL);
  POINT down = OnScreen(l, rc.right - bar / 2, rc.bottom - 3);
  POINT up = OnScreen(l, rc.right - bar / 2, 3);
  Click(down);
  RunUntilIdle();
  // One click on the arrow scrolls one row.
  EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 1);
  AdvanceClock(1000);
  Click(up);
  AdvanceClock(1000);
  Click(up);  // already at the top
  RunUntilIdle();
  EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 0);
  // A click in the track below the thumb pages down; the selection stays.
  AdvanceClock(1000);
  // The lower arrow takes up about as much height as the bar is wide, so this point lies just
  // above it, in the track. A page must move further than the single row of an arrow click.
  Click(OnScreen(l, rc.right - bar / 2, rc.bottom - bar - 3));
  RunUntilIdle();
  EXPECT_GT(SendMessage(l, LB_GETTOPINDEX, 0, 0), 1);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
  // The bar is drawn at the right: its arrow buttons have the button face.
  EXPECT_EQ(ClientPixel(l, rc.right - bar + 3, 3), GetSysColor(COLOR_BTNFACE));
  // Items are drawn left of it.
  EXPECT_EQ(ClientPixel(l, rc.right - bar - 1, 3), GetSysColor(COLOR_WINDOW));
}

TEST_F(ControlListBox, ScrollBarShowsOnlyWhenNeededUnlessAskedToStay) {
  HWND plain = MakeList(WS_BORDER | WS_VSCROLL);
  HWND stays = MakeList(WS_BORDER | WS_VSCROLL | LBS_DISABLENOSCROLL, 100, 2);
  Add(plain, {"one"});
  Add(stays, {"one"});
  RunUntilIdle();
  RECT rc;
  GetClientRect(plain, &rc);
  int x = rc.right - GetSystemMetrics(SM_CXVSCROLL) / 2;
  // One item fits easily, so the plain list shows its own background where the bar would be, while
  // the other keeps an empty track.
  EXPECT_EQ(ClientPixel(plain, x, rc.bottom / 2), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(ClientPixel(stays, x, rc.bottom / 2), GetSysColor(COLOR_SCROLLBAR));
  // Disabled: no thumb, so a click in the track scrolls nothing.
  Click(OnScreen(stays, x, rc.bottom / 2));
  RunUntilIdle();
  EXPECT_EQ(SendMessage(stays, LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ControlListBox, HeightIsAWholeNumberOfRows) {
  HWND l = MakeList(WS_BORDER, 110);
  RECT rc;
  GetClientRect(l, &rc);
  EXPECT_EQ(rc.bottom % ItemHeight(l), 0);
  // Rounding down may cost less than one row. Of 110 pixels the border takes 2, leaving 108; with
  // rows of 13 that would give 8 rows, or 104 pixels, above the bound of 95.
  EXPECT_GT(rc.bottom, 110 - 2 - ItemHeight(l));
  HWND free = MakeList(WS_BORDER | LBS_NOINTEGRALHEIGHT, 110, 2);
  GetClientRect(free, &rc);
  // With LBS_NOINTEGRALHEIGHT only the border is taken off, and a partial row may remain at the
  // bottom.
  EXPECT_EQ(rc.bottom, 108);
}

TEST_F(ControlListBox, DeletingKeepsTheSelectionOnItsItem) {
  HWND l = MakeList(WS_BORDER);
  Add(l, {"a", "b", "c", "d"});
  SendMessage(l, LB_SETCURSEL, 2, 0);
  // The return value is the number of items left. "c" was selected at index 2 and moves up to 1,
  // and the selection index has to move with it.
  EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(ItemText(l, 1), "c");
  // Deleting the selected item itself leaves no selection; it does not pass to a neighbour.
  SendMessage(l, LB_DELETESTRING, 1, 0);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 5, 0), LB_ERR);
  // The value needs more than 16 bits, so it would come back changed if the item data were cut to
  // a word.
  SendMessage(l, LB_SETITEMDATA, 0, 0x12345678);
  EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 0, 0), 0x12345678);
  SendMessage(l, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(l, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ControlListBox, SelectionIsDrawnInTheHighlightColour) {
  HWND l = MakeList(WS_BORDER);
  Add(l, {"one", "two"});
  SendMessage(l, LB_SETCURSEL, 1, 0);
  RunUntilIdle();
  int ih = ItemHeight(l);
  // x = 140 lies near the right edge, far beyond these short words, so the sample hits the row's
  // background and not a letter.
  EXPECT_EQ(ClientPixel(l, 140, ih + ih / 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(ClientPixel(l, 140, ih / 2), GetSysColor(COLOR_WINDOW));
}

// The file dialog's lists: sorted, owner-drawn fixed items with strings.
class ControlOwnerDrawnList : public ControlListBox {};

TEST_F(ControlOwnerDrawnList, MeasuredAtCreationAndDrawnByTheOwner) {
  // Must be set before the list exists: a fixed-height owner-drawn list asks for its item height
  // once, while it is being created.
  Log().measureHeight = 16;
  HWND l = MakeList(WS_BORDER | WS_VSCROLL | LBS_DISABLENOSCROLL | LBS_HASSTRINGS |
                        LBS_OWNERDRAWFIXED | LBS_SORT | LBS_NOTIFY,
                    68);
  ASSERT_EQ(Log().measures.size(), 1u);
  EXPECT_EQ(Log().measures[0].CtlType, ODT_LISTBOX);
  EXPECT_EQ(Log().measures[0].CtlID, 1120u);
  EXPECT_EQ(ItemHeight(l), 16);
  Add(l, {"b.bmp", "a.bmp", "c.bmp"});
  // After sorting, index 1 is "b.bmp". The value 77 marks that item in the draw and delete records
  // that follow.
  SendMessage(l, LB_SETITEMDATA, 1, 77);
  // Drops what was drawn while the list was being filled, so the forced repaint accounts for
  // exactly three records.
  Log().draws.clear();
  InvalidateRect(l, nullptr, TRUE);
  RunUntilIdle();
  ASSERT_EQ(Log().draws.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const DrawCall& d = Log().draws[static_cast<std::size_t>(i)];
    EXPECT_EQ(d.dis.CtlType, ODT_LISTBOX);
    EXPECT_EQ(d.dis.itemID, static_cast<UINT>(i));
    EXPECT_EQ(d.dis.itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(d.dis.itemState, 0u);
    EXPECT_EQ(d.dis.hwndItem, l);
    EXPECT_EQ(d.dis.rcItem.top, i * 16);
    EXPECT_EQ(d.dis.rcItem.bottom, i * 16 + 16);
  }
  EXPECT_EQ(Log().draws[0].text, "a.bmp");
  EXPECT_EQ(Log().draws[1].dis.itemData, 77u);
  // What the owner drew is what shows.
  EXPECT_EQ(ClientPixel(l, 5, 20), RGB(255, 255, 0));

  // A click selects: the item is drawn again, selected and focused.
  Log().draws.clear();
  Click(OnScreen(l, 5, 16 + 8));
  RunUntilIdle();
  // One click can cause several draws of the same item, so any record with both states set is
  // enough.
  bool selectedDraw = false;
  for (const DrawCall& d : Log().draws)
    if (d.dis.itemID == 1 && (d.dis.itemState & ODS_SELECTED) && (d.dis.itemState & ODS_FOCUS))
      selectedDraw = true;
  EXPECT_TRUE(selectedDraw);
  EXPECT_EQ(ClientPixel(l, 5, 20), RGB(0, 0, 255));
  EXPECT_EQ(Log().Count(1120, LBN_SELCHANGE), 1);

  // Moving the selection sends ODA_SELECT for the old and the new item.
  Log().draws.clear();
  // The old item is drawn first without ODS_SELECTED, then the new one with it. The checks below
  // depend on that order.
  PressKey(VK_DOWN);
  RunUntilIdle();
  ASSERT_GE(Log().draws.size(), 2u);
  EXPECT_EQ(Log().draws[0].dis.itemID, 1u);
  EXPECT_EQ(Log().draws[0].dis.itemAction, ODA_SELECT);
  EXPECT_EQ(Log().draws[0].dis.itemState & ODS_SELECTED, 0u);
  EXPECT_EQ(Log().draws[1].dis.itemID, 2u);
  EXPECT_EQ(Log().draws[1].dis.itemAction, ODA_SELECT);
  EXPECT_TRUE(Log().draws[1].dis.itemState & ODS_SELECTED);

  // Losing the focus: ODA_FOCUS without ODS_FOCUS.
  Log().draws.clear();
  SetFocus(parent());
  RunUntilIdle();
  ASSERT_FALSE(Log().draws.empty());
  EXPECT_EQ(Log().draws[0].dis.itemAction, ODA_FOCUS);
  EXPECT_EQ(Log().draws[0].dis.itemState & ODS_FOCUS, 0u);

  // Owner-drawn items are announced when they go.
  SendMessage(l, LB_DELETESTRING, 1, 0);
  ASSERT_EQ(Log().deletes.size(), 1u);
  EXPECT_EQ(Log().deletes[0].itemData, 77u);
  // One deletion was recorded already; destroying the list reports the two items still in it,
  // which makes three.
  DestroyWindow(l);
  EXPECT_EQ(Log().deletes.size(), 3u);
}

TEST_F(ControlOwnerDrawnList, WithoutStringsItemsAreDataSortedByTheOwner) {
  HWND l = MakeList(WS_BORDER | LBS_OWNERDRAWFIXED);
  // Without LBS_HASSTRINGS the lParam is not a pointer but the item's own 32-bit value. No sort
  // style is set here, so 10 stays behind 30 at index 1.
  SendMessage(l, LB_ADDSTRING, 0, 30);
  SendMessage(l, LB_ADDSTRING, 0, 10);
  EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 1, 0), 10);
  EXPECT_EQ(SendMessage(l, LB_FINDSTRING, static_cast<WPARAM>(-1), 30), 0);
  DWORD data = 0;
  // For such items LB_GETTEXT copies the four-byte value instead of a string and returns its size,
  // so the buffer must be a DWORD.
  EXPECT_EQ(SendMessage(l, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(&data)), 4);
  EXPECT_EQ(data, 10u);
}

class ControlListDir : public ControlListBox {
 protected:
  void SetUp() override {
    ControlListBox::SetUp();
    // A writable array, because mkdtemp replaces the X characters in place with the name it has
    // created.
    char tmpl[] = "/tmp/controls-dir-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    m_dir = tmpl;
    // Mixed case, a second extension and a leading dot give the patterns and the attribute flags
    // something to tell apart.
    for (const char* f : {"b.BMP", "a.bmp", "notes.txt", ".hidden.bmp"})
      std::ofstream(m_dir + "/" + f) << "x";
    mkdir((m_dir + "/sub").c_str(), 0755);
    mkdir((m_dir + "/.cache").c_str(), 0755);
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + m_dir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ControlListBox::TearDown();
  }
  std::string m_dir;
};

TEST_F(ControlListDir, ListsFilesDirectoriesAndDrives) {
  // Patterns ignore case, so "*.bmp" finds "b.BMP", and a semicolon joins several patterns. Names
  // with a leading dot count as hidden: the file appears only with DDL_HIDDEN, and ".cache" stays
  // out of the directory rows. Directories are listed whatever the pattern, and DDL_EXCLUSIVE
  // leaves out the ordinary files.
  struct Case {
    WPARAM attrs;
    const char* pattern;
    std::vector<std::string> items;
  } cases[] = {
      {DDL_READWRITE, "*.bmp", {"a.bmp", "b.BMP"}},
      {DDL_READWRITE, "*.*", {"a.bmp", "b.BMP", "notes.txt"}},
      {DDL_READWRITE, "*.txt;*.bmp", {"a.bmp", "b.BMP", "notes.txt"}},
      {DDL_HIDDEN, "*.bmp", {".hidden.bmp", "a.bmp", "b.BMP"}},
      {DDL_DIRECTORY, "*.bmp", {"a.bmp", "b.BMP", "[..]", "[sub]"}},
      {DDL_DIRECTORY | DDL_EXCLUSIVE, "*.bmp", {"[..]", "[sub]"}},
      {DDL_DRIVES | DDL_EXCLUSIVE, "*", {"[-c-]"}},
  };
  for (const Case& c : cases) {
    // The list has no sort style, so the expected order is the one LB_DIR itself adds in: files
    // first, then directories.
    HWND l = MakeList(WS_BORDER);
    std::string filespec = m_dir + "/" + c.pattern;
    LRESULT last = SendMessage(l, LB_DIR, c.attrs, reinterpret_cast<LPARAM>(filespec.c_str()));
    EXPECT_EQ(Items(l), c.items) << c.pattern << " " << c.attrs;
    // LB_DIR returns the index of the entry added last, here the number of items minus one.
    EXPECT_EQ(last, static_cast<LRESULT>(c.items.size()) - 1);
    DestroyWindow(l);
  }
  // A combo box fills its list the same way.
  HWND combo =
      Make("combobox", "", CBS_DROPDOWNLIST | WS_BORDER | CBS_SORT, 1137, 10, 150, 150, 80);
  std::string filespec = m_dir + "/*.bmp";
  // The index of the entry added last: the drive, sorted first.
  EXPECT_EQ(SendMessage(combo, CB_DIR, DDL_DRIVES, reinterpret_cast<LPARAM>(filespec.c_str())), 0);
  // The two matching files plus the drive.
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
  char first[32] = {};
  SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
  EXPECT_STREQ(first, "[-c-]");  // sorted before the letters

  HWND l = MakeList(WS_BORDER);
  std::string missing = m_dir + "/none/*.bmp";
  // A directory that does not exist is reported as an error, not as an empty listing.
  EXPECT_EQ(SendMessage(l, LB_DIR, 0, reinterpret_cast<LPARAM>(missing.c_str())), LB_ERR);
}

}  // namespace
}  // namespace control_test
