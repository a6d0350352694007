// Drop-down list combo boxes: opening and closing by mouse and keyboard, choosing, the
// popup's placement, owner-drawn sorted boxes.
#include "platform/host/headless.h"
#include "tests/platform/user/controls/control_fixture.h"

namespace control_test {
namespace {

using namespace w16::testing;
namespace headless = w16::host::headless;

constexpr DWORD kDropDownList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

class ControlComboBox : public ControlTest {
 protected:
  HWND MakeCombo(DWORD style = kDropDownList, int y = 10, int id = 1136) {
    HWND c = Make("combobox", "", style, id, 10, y, 150, 100);
    for (const char* s : {"one", "two", "three"})
      SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    RunUntilIdle();
    return c;
  }
  static bool Dropped(HWND c) { return SendMessage(c, CB_GETDROPPEDSTATE, 0, 0) != 0; }
  static int Sel(HWND c) { return static_cast<int>(SendMessage(c, CB_GETCURSEL, 0, 0)); }
  static int ListItemHeight(HWND c) {
    return static_cast<int>(SendMessage(c, CB_GETITEMHEIGHT, 0, 0));
  }
  // The middle of item `i` of the open list, which lies right under the field.
  static POINT ListItem(HWND c, int i) {
    RECT r;
    GetWindowRect(c, &r);
    int ih = ListItemHeight(c);
    return POINT{r.left + 20, r.bottom + 1 + i * ih + ih / 2};
  }
  // The visible popup surface of the open list, or null.
  static const headless::SurfaceState* OpenList() {
    for (host::SurfaceId id : headless::Stacking()) {
      const headless::SurfaceState* s = headless::Surface(id);
      if (s && s->visible && (s->flags & host::kSurfacePopupMenu)) return s;
    }
    return nullptr;
  }
};

TEST_F(ControlComboBox, ClickOpensBelowAndAClickOnAnItemChooses) {
  HWND c = MakeCombo();
  RECT r;
  GetWindowRect(c, &r);
  EXPECT_LT(r.bottom - r.top, 40);  // only the field shows
  Click(Center(c));
  RunUntilIdle();
  ASSERT_TRUE(Dropped(c));
  EXPECT_EQ(GetFocus(), c);
  const headless::SurfaceState* list = OpenList();
  ASSERT_NE(list, nullptr);
  // The popup (its one-pixel border drawn by the layer) sits right under the field.
  EXPECT_EQ(list->y, r.bottom);
  EXPECT_EQ(list->x, r.left);
  EXPECT_EQ(list->w, r.right - r.left);
  EXPECT_EQ(list->h, 3 * ListItemHeight(c) + 2);
  EXPECT_EQ(Log().Codes(1136), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN}));

  AdvanceClock(1000);
  Click(ListItem(c, 2));
  RunUntilIdle();
  EXPECT_FALSE(Dropped(c));
  EXPECT_EQ(OpenList(), nullptr);
  EXPECT_EQ(Sel(c), 2);
  EXPECT_EQ(Text(c), "three");
  EXPECT_EQ(Log().Codes(1136), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK,
                                                  CBN_CLOSEUP, CBN_SELCHANGE}));
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ControlComboBox, PressDragAndReleaseOnAnItemChooses) {
  HWND c = MakeCombo();
  POINT field = Center(c), item = ListItem(c, 1);
  input::MouseMove(field.x, field.y);
  input::MouseButton(field.x, field.y, input::kLeft, true);
  RunUntilIdle();
  EXPECT_TRUE(Dropped(c));
  input::MouseMove(item.x, item.y);
  input::MouseButton(item.x, item.y, input::kLeft, false);
  RunUntilIdle();
  EXPECT_FALSE(Dropped(c));
  EXPECT_EQ(Sel(c), 1);
  EXPECT_EQ(Log().Count(1136, CBN_SELCHANGE), 1);
}

TEST_F(ControlComboBox, ClickElsewhereOrFocusLossCloseWithoutChoosing) {
  HWND c = MakeCombo();
  SendMessage(c, CB_SETCURSEL, 0, 0);
  Click(Center(c));
  RunUntilIdle();
  ASSERT_TRUE(Dropped(c));
  // The mouse passes over an item (it is highlighted) and the click lands elsewhere.
  POINT item = ListItem(c, 2);
  MoveMouse(item);
  AdvanceClock(1000);
  Click(OnScreen(parent(), 350, 250));
  RunUntilIdle();
  EXPECT_FALSE(Dropped(c));
  EXPECT_EQ(Sel(c), 0);
  EXPECT_EQ(Log().Count(1136, CBN_SELCHANGE), 0);
  EXPECT_EQ(Log().Count(1136, CBN_SELENDCANCEL), 1);

  // A second click on the field closes an open list.
  AdvanceClock(1000);
  Click(Center(c));
  AdvanceClock(1000);
  Click(Center(c));
  RunUntilIdle();
  EXPECT_FALSE(Dropped(c));

  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_TRUE(Dropped(c));
  HWND other = Make("button", "x", BS_PUSHBUTTON, 5, 200, 10, 40, 20);
  SetFocus(other);
  RunUntilIdle();
  EXPECT_FALSE(Dropped(c));
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ControlComboBox, KeyboardChoosesOpensAndCloses) {
  HWND c = MakeCombo();
  SetFocus(c);
  RunUntilIdle();
  // Closed: the arrows choose at once.
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  RunUntilIdle();
  EXPECT_EQ(Sel(c), 1);
  EXPECT_EQ(Log().Count(1136, CBN_SELCHANGE), 2);
  TypeText("t");  // the next item beginning with the letter
  RunUntilIdle();
  EXPECT_EQ(Sel(c), 2);
  PressKey(VK_HOME);
  RunUntilIdle();
  EXPECT_EQ(Sel(c), 0);
  int changes = Log().Count(1136, CBN_SELCHANGE);

  // Open: the arrows move in the list, Enter takes the item.
  PressKey(VK_F4);
  RunUntilIdle();
  ASSERT_TRUE(Dropped(c));
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  RunUntilIdle();
  EXPECT_EQ(Log().Count(1136, CBN_SELCHANGE), changes);
  PressKey(VK_RETURN);
  RunUntilIdle();
  EXPECT_FALSE(Dropped(c));
  EXPECT_EQ(Sel(c), 2);
  EXPECT_EQ(Log().Count(1136, CBN_SELCHANGE), changes + 1);

  // Alt+Down opens; Escape goes back to the item chosen before.
  PressKey(VK_DOWN, input::kAlt);
  RunUntilIdle();
  ASSERT_TRUE(Dropped(c));
  PressKey(VK_UP);
  PressKey(VK_ESCAPE);
  RunUntilIdle();
  EXPECT_FALSE(Dropped(c));
  EXPECT_EQ(Sel(c), 2);
  EXPECT_EQ(Log().Count(1136, CBN_SELCHANGE), changes + 1);
}

TEST_F(ControlComboBox, KeepsEnterAndEscapeFromTheDialogOnlyWhileOpen) {
  HWND c = MakeCombo();
  MSG enter;
  enter.hwnd = c;
  enter.message = WM_KEYDOWN;
  enter.wParam = VK_RETURN;
  LPARAM m = reinterpret_cast<LPARAM>(&enter);
  EXPECT_EQ(SendMessage(c, WM_GETDLGCODE, VK_RETURN, m), DLGC_WANTARROWS | DLGC_WANTCHARS);
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_EQ(SendMessage(c, WM_GETDLGCODE, VK_RETURN, m),
            DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTMESSAGE);
  EXPECT_EQ(SendMessage(c, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(ControlComboBox, OpensAboveNearTheBottomOfTheScreen) {
  headless::SetScreenSize(1280, 420);
  HWND c = MakeCombo(kDropDownList, 270);
  RECT r;
  GetWindowRect(c, &r);
  ASSERT_GT(r.bottom + 3 * ListItemHeight(c) + 2, 420);
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  RunUntilIdle();
  const headless::SurfaceState* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->y + list->h, r.top);
}

TEST_F(ControlComboBox, SelectionApi) {
  HWND c = MakeCombo(kDropDownList | CBS_SORT);
  EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 3);
  char buffer[32] = {};
  SendMessage(c, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buffer));
  EXPECT_STREQ(buffer, "one");  // one, three, two
  EXPECT_EQ(Sel(c), CB_ERR);
  EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(Text(c), "two");
  EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 7, 0), CB_ERR);
  EXPECT_EQ(Sel(c), 2);
  EXPECT_EQ(
      SendMessage(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("th")), 1);
  SendMessage(c, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(Sel(c), CB_ERR);
  RECT drop;
  SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&drop));
  EXPECT_EQ(drop.bottom - drop.top, 100);
  EXPECT_EQ(Log().Count(1136, CBN_SELCHANGE), 0);  // the program's changes are not reported
}

// The file dialog's box of drives: sorted, owner-drawn fixed items with strings.
TEST_F(ControlComboBox, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner) {
  Log().measureHeight = 15;
  HWND c = Make("combobox", "", 0x50A10353 & ~(WS_CHILD | WS_VISIBLE), 1137, 10, 10, 150, 110);
  ASSERT_EQ(Log().measures.size(), 2u);
  EXPECT_EQ(Log().measures[0].itemID, 0xFFFFu);  // the selection field
  EXPECT_EQ(Log().measures[1].itemID, 0u);       // the list's items
  for (const MEASUREITEMSTRUCT& m : Log().measures) {
    EXPECT_EQ(m.CtlType, ODT_COMBOBOX);
    EXPECT_EQ(m.CtlID, 1137u);
  }
  EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 15);
  for (const char* s : {"[-d-]", "[-c-]"})
    SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessage(c, CB_SETCURSEL, 0, 0);
  Log().draws.clear();
  RunUntilIdle();
  ASSERT_FALSE(Log().draws.empty());
  const DrawCall& field = Log().draws.back();
  EXPECT_EQ(field.dis.CtlType, ODT_COMBOBOX);
  EXPECT_EQ(field.dis.hwndItem, c);
  EXPECT_EQ(field.dis.itemID, 0u);
  EXPECT_EQ(field.text, "[-c-]");  // sorted

  Log().draws.clear();
  Click(Center(c));
  RunUntilIdle();
  ASSERT_TRUE(Dropped(c));
  int listDraws = 0;
  for (const DrawCall& d : Log().draws)
    if (d.dis.CtlType == ODT_COMBOBOX && d.dis.CtlID == 1137u && d.dis.hwndItem == c &&
        d.dis.rcItem.top == static_cast<int>(d.dis.itemID) * 15)
      ++listDraws;
  EXPECT_GE(listDraws, 2);
  // The owner's colours show in the open list: the chosen item is blue.
  POINT first = ListItem(c, 0);
  EXPECT_EQ(ScreenPixel(first.x, first.y), RGB(0, 0, 255));
  POINT second = ListItem(c, 1);
  EXPECT_EQ(ScreenPixel(second.x, second.y), RGB(255, 255, 0));
}

}  // namespace
}  // namespace control_test
