// Every control in one window with the dialog font and the program's colour scheme (grey
// surfaces, white fields), written as a PNG to look at, with a few named pixels checked.
#include <string>
#include <vector>

#include "tests/platform/user/controls/control_fixture.h"

namespace control_test {
namespace {

using namespace w16::testing;

// Builds one window holding buttons, statics, edits, list boxes, combo boxes and a scroll bar,
// fills them, and saves pictures of three states: at rest, with a combo box open, and with the
// focus on the check box. This window procedure acts as the parent: it answers the controls'
// colour requests and paints the owner-drawn items, passing everything else to DefWindowProc. The
// test changes the state step by step, and each step runs the message loop before it samples
// pixels, so painting is finished by then. The later pictures build on the selections made
// earlier.
LRESULT GalleryProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLOR) {
    // In this message form wParam is the device context, and the high word of lParam tells which
    // kind of control is asking.
    HDC dc = wParam;
    WORD type = HIWORD(static_cast<std::uintptr_t>(lParam));
    bool white = type == CTLCOLOR_EDIT || type == CTLCOLOR_LISTBOX;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // The text background must match the brush returned below, or opaque text would stand in boxes
    // of another colour.
    SetBkColor(dc, GetSysColor(white ? COLOR_WINDOW : COLOR_BTNFACE));
    SetBkMode(dc, OPAQUE);
    // Stock brushes are owned by the system, so the controls can use them without anyone deleting
    // them.
    return GetStockObject(white ? WHITE_BRUSH : LTGRAY_BRUSH);
  }
  if (message == WM_DRAWITEM) {
    auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    bool sel = (d->itemState & ODS_SELECTED) != 0;
    // FillRect accepts a system colour index plus one in place of a brush handle. The whole item
    // is filled first, which also wipes an earlier highlight.
    FillRect(d->hDC, &d->rcItem, static_cast<HBRUSH>((sel ? COLOR_HIGHLIGHT : COLOR_WINDOW) + 1));
    // An item ID of 0xFFFF means there is no item, as in an empty list, so only the background is
    // painted.
    if (d->itemID != 0xFFFF) {
      char text[64] = {};
      // List boxes and combo boxes use different messages to fetch an item's text. Neither takes a
      // buffer size, so every owner-drawn string must fit in the 64 bytes, terminator included.
      UINT get = d->CtlType == ODT_COMBOBOX ? CB_GETLBTEXT : LB_GETTEXT;
      SendMessage(d->hwndItem, get, static_cast<WPARAM>(d->itemID), reinterpret_cast<LPARAM>(text));
      SetTextColor(d->hDC, GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      SetBkMode(d->hDC, TRANSPARENT);
      // A copy, because the draw structure is const here and the text is indented by three pixels.
      RECT r = d->rcItem;
      r.left += 3;
      DrawText(d->hDC, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    return TRUE;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class ControlGallery : public ControlTest {
 protected:
  // Reads the client area row by row into a vector, so two states of a control can be compared as
  // a whole.
  static std::vector<COLORREF> Pixels(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    std::vector<COLORREF> v;
    for (int y = 0; y < rc.bottom; ++y)
      for (int x = 0; x < rc.right; ++x) v.push_back(ClientPixel(hwnd, x, y));
    return v;
  }
};

TEST_F(ControlGallery, EveryControlInOneWindow) {
  WNDCLASS wc;
  wc.lpfnWndProc = GalleryProc;
  wc.hInstance = kInstance;
  wc.hbrBackground = GetStockObject(LTGRAY_BRUSH);
  wc.lpszClassName = "Gallery";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND g = CreateWindow("Gallery", "Controls", WS_POPUP | WS_VISIBLE | WS_BORDER, 40, 40, 420, 260,
                        0, 0, kInstance, nullptr);
  ASSERT_NE(g, 0);
  // A negative height asks for the character height, without internal leading, rather than the
  // cell height.
  HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  // One row per control, created in this order. WS_CHILD and WS_VISIBLE are added in the loop, so
  // the rows give only the styles that differ. WS_GROUP on the first radio button opens the group
  // that the second belongs to.
  struct Item {
    const char* cls;
    const char* text;
    DWORD style;
    int id, x, y, w, h;
  } items[] = {
      {"button", "Options", BS_GROUPBOX, 100, 8, 4, 196, 112},
      {"button", "&Use avg. value", BS_AUTOCHECKBOX | WS_TABSTOP, 101, 16, 20, 120, 16},
      {"button", "z = sin( x + y )", BS_AUTORADIOBUTTON | WS_GROUP, 102, 16, 40, 150, 16},
      {"button", "z = sin( x ) * sin( y )", BS_AUTORADIOBUTTON, 103, 16, 58, 150, 16},
      {"static", "&Rows:", SS_LEFT, 104, 16, 82, 40, 14},
      {"edit", "480", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 105, 60, 80, 60, 19},
      {"edit", "grey", WS_BORDER | WS_DISABLED, 106, 126, 80, 60, 19},
      {"button", "&OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 1, 16, 124, 72, 22},
      {"button", "&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 2, 96, 124, 72, 22},
      {"button", "Disabled", BS_PUSHBUTTON | WS_DISABLED, 3, 176, 124, 72, 22},
      {"static", "", SS_BLACKFRAME, 107, 256, 124, 24, 22},
      {"listbox", "", WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, 1120, 214, 8, 92, 82},
      {"listbox", "",
       WS_BORDER | WS_VSCROLL | LBS_DISABLENOSCROLL | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED |
           LBS_SORT,
       1121, 312, 8, 96, 82},
      {"combobox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER, 1136, 214, 100, 92, 80},
      {"combobox", "",
       CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_BORDER,
       1137, 312, 100, 96, 80},
      {"static", "Centred text that wraps onto a second line", SS_CENTER, 108, 16, 156, 150, 30},
      {"scrollbar", "", SBS_HORZ, 109, 16, 196, 180, 17},
  };
  for (const Item& it : items) {
    // For a child window the menu argument carries the control ID, by which the code below finds
    // each control.
    HWND c = CreateWindow(it.cls, it.text, WS_CHILD | WS_VISIBLE | it.style, it.x, it.y, it.w, it.h,
                          g, static_cast<HMENU>(it.id), kInstance, nullptr);
    ASSERT_NE(c, 0) << it.cls;
    // The controls only borrow the font, so it has to outlive them; it is deleted at the end,
    // after the window is destroyed. FALSE asks for no immediate redraw, as nothing has been
    // painted through the loop yet.
    SendMessage(c, WM_SETFONT, font, FALSE);
  }
  for (int i = 0; i < 12; ++i) {
    std::string s = "file" + std::to_string(i) + ".bmp";
    SendDlgItemMessage(g, 1120, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
  }
  for (const char* s : {"[..]", "[images]", "[patterns]"})
    SendDlgItemMessage(g, 1121, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  // Indexes refer to the sorted order. Compared as text, "file10.bmp" comes before "file2.bmp", so
  // index 2 is "file10.bmp".
  SendDlgItemMessage(g, 1120, LB_SETCURSEL, 2, 0);
  SendDlgItemMessage(g, 1121, LB_SETCURSEL, 1, 0);
  for (const char* s : {"Bitmaps (*.bmp)", "All files (*.*)"})
    SendDlgItemMessage(g, 1136, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendDlgItemMessage(g, 1136, CB_SETCURSEL, 0, 0);
  SendDlgItemMessage(g, 1137, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("[-c-]"));
  SendDlgItemMessage(g, 1137, CB_SETCURSEL, 0, 0);
  SendDlgItemMessage(g, 101, BM_SETCHECK, 1, 0);
  SendDlgItemMessage(g, 102, BM_SETCHECK, 1, 0);
  SendDlgItemMessage(g, 109, SBM_SETRANGE, 0, MAKELPARAM(0, 10));
  SendDlgItemMessage(g, 109, SBM_SETPOS, 3, 0);
  SetFocus(GetDlgItem(g, 105));
  // Selects the whole "480" in the edit that has just received the focus; the highlight check
  // further down needs it.
  SendDlgItemMessage(g, 105, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  RunUntilIdle();

  std::string path = std::string(CONTROL_TEST_OUTPUT_DIR) + "/controls_gallery.png";
  EXPECT_TRUE(SaveWindowShot(g, path));

  // A few pixels that the look depends on.
  HWND ok = GetDlgItem(g, 1), check = GetDlgItem(g, 101), radio = GetDlgItem(g, 102);
  // Row 11 is halfway down the 22-pixel button, clear of its corners. Column 1 is dark only if the
  // default button's frame is more than one pixel wide.
  EXPECT_EQ(ClientPixel(ok, 1, 11), GetSysColor(COLOR_WINDOWFRAME));   // the thick frame
  EXPECT_EQ(ClientPixel(check, 1, 3), GetSysColor(COLOR_WINDOWTEXT));  // the X (box at 0, 2)
  EXPECT_EQ(ClientPixel(radio, 5, 7), GetSysColor(COLOR_WINDOWTEXT));  // the dot (circle at 0, 2)
  EXPECT_TRUE(AnyPixel(GetDlgItem(g, 105), GetSysColor(COLOR_HIGHLIGHT)));  // selected text
  EXPECT_TRUE(AnyPixel(GetDlgItem(g, 1120), GetSysColor(COLOR_HIGHLIGHT)));

  // With the first combo box open over the window's lower edge.
  SetFocus(GetDlgItem(g, 1120));
  SendDlgItemMessage(g, 1136, CB_SHOWDROPDOWN, TRUE, 0);
  RunUntilIdle();
  // Captures the screen rather than the window, as the open list is not confined to the parent's
  // area.
  EXPECT_TRUE(SaveScreenshot(std::string(CONTROL_TEST_OUTPUT_DIR) + "/controls_open_combo.png"));
  RECT cr;
  GetWindowRect(GetDlgItem(g, 1136), &cr);
  // Three pixels below the closed combo box lies the first row of its list. It is highlighted
  // because item 0 was selected earlier.
  EXPECT_EQ(ScreenPixel(cr.left + 60, cr.bottom + 3), GetSysColor(COLOR_HIGHLIGHT));

  // Focus on the check box draws its dotted rectangle; a pushed button shows its face in.
  SendDlgItemMessage(g, 1136, CB_SHOWDROPDOWN, FALSE, 0);
  RunUntilIdle();
  // Taken once the list is closed and painting has settled, so that the focus is what makes the
  // difference in the comparison below.
  std::vector<COLORREF> before = Pixels(check);
  SetFocus(check);
  // Shows Cancel pressed without a click, for the picture only; no pixel of it is checked.
  SendDlgItemMessage(g, 2, BM_SETSTATE, TRUE, 0);
  RunUntilIdle();
  EXPECT_NE(Pixels(check), before);
  EXPECT_TRUE(SaveWindowShot(g, std::string(CONTROL_TEST_OUTPUT_DIR) + "/controls_focus.png"));
  DestroyWindow(g);
  DeleteObject(font);
}

}  // namespace
}  // namespace control_test
