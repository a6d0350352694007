// The "combobox" class as a drop-down list: a selection field with a button, and a list
// box that opens below the field (above it near the bottom of the screen) as a popup
// surface of its own. The items live in a hidden child list box; CB_ messages are passed
// on to it.
// Every combo box style is shown as a drop-down list: there is no edit field.
#include <algorithm>
#include <cstring>

#include "platform/user/controls/control_support.h"
#include "platform/user/controls/listbox_internal.h"
#include "platform/user/input.h"

namespace w16 {
namespace detail {

// Shows a selection field and opens a list below or above it on demand. Two list boxes do the
// work: a hidden child, the store, keeps the items and the valid selection, and a popup, the view,
// exists only while the list is open and has a highlight of its own. Open creates the view and
// Close destroys it, copying the highlight to the store if it is accepted; CB_ messages are
// answered from the store. Notifications run the parent's code, which may destroy the combo box,
// so the handle or record is checked again before further use.
LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

constexpr int kFieldPadding = 4;  // field height beyond one item

struct ComboRecord {
  HWND list = 0;  // the store: a hidden child list box that holds the items
  HWND view = 0;  // the open drop-down list, 0 while closed
  DropDownParams params;
  // Worked out once in OnCreate and used for both lists, so that the view behaves like the store.
  DWORD listStyle = 0;
  // True only while a view exists: Open sets it after creating the window, and Close clears it
  // before destroying it.
  bool dropped = false;
  int savedSel = -1;  // the selection when the list opened, restored on cancel
  bool focused = false;
  HFONT font = 0;
  // Only a starting value; OnCreate replaces it with the font's line height or the parent's
  // answer.
  int fieldItemHeight = 13;
  int droppedHeight = 0;  // the height given at creation: field and list together
};

ComboRecord* Rec(HWND hwnd) {
  return RecordOf<ComboRecord>(hwnd, ComboBoxProc);
}

bool OwnerDraw(HWND hwnd) {
  return (StyleOf(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}
// Without owner drawing the items are always text; with it they are text only if CBS_HASSTRINGS
// says so.
bool HasStrings(HWND hwnd) {
  return !OwnerDraw(hwnd) || (StyleOf(hwnd) & CBS_HASSTRINGS);
}

// Every access to the items goes through here, so a store that could not be created gives CB_ERR
// instead of a message to window 0.
LRESULT ToList(const ComboRecord& c, UINT message, WPARAM wParam, LPARAM lParam) {
  return c.list ? SendMessage(c.list, message, wParam, lParam) : CB_ERR;
}
int CurSel(const ComboRecord& c) {
  return static_cast<int>(ToList(c, LB_GETCURSEL, 0, 0));
}
// Gives 0 rather than CB_ERR without a store, so callers can use the result as a number of rows.
int Count(const ComboRecord& c) {
  return c.list ? static_cast<int>(ToList(c, LB_GETCOUNT, 0, 0)) : 0;
}

void Redraw(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Asks the parent for the height of an owner-drawn item. The structure is filled with the default
// beforehand, so a parent that does not answer leaves it standing, and an answer of 0 falls back
// to it too.
int Measure(HWND hwnd, UINT itemId, int height) {
  MEASUREITEMSTRUCT m;
  m.CtlType = ODT_COMBOBOX;
  m.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  m.itemID = itemId;
  RECT rc;
  GetClientRect(hwnd, &rc);
  m.itemWidth = static_cast<UINT>(rc.right - rc.left);
  m.itemHeight = static_cast<UINT>(height);
  if (HWND parent = GetParent(hwnd))
    SendMessage(parent, WM_MEASUREITEM, static_cast<WPARAM>(m.CtlID), reinterpret_cast<LPARAM>(&m));
  return m.itemHeight > 0 ? static_cast<int>(m.itemHeight) : height;
}

// The window shows only the field: its height is one item plus padding and border.
void FitFieldHeight(HWND hwnd, const ComboRecord& c) {
  RECT wr, rc;
  GetWindowRect(hwnd, &wr);
  GetClientRect(hwnd, &rc);
  // The difference between window and client height is what the border takes. With an item height
  // of 13 and a border of 2 the window becomes 13 + 4 + 2 = 19 high.
  int border = (wr.bottom - wr.top) - (rc.bottom - rc.top);
  int want = c.fieldItemHeight + kFieldPadding + border;
  if (wr.bottom - wr.top != want)
    SetWindowPos(hwnd, 0, 0, 0, wr.right - wr.left, want,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OnCreate(HWND hwnd, ComboRecord& c, const CREATESTRUCT* cs) {
  DWORD style = StyleOf(hwnd);
  // Must be saved before FitFieldHeight shrinks the window to the field, because the requested
  // height also says how tall the open list may be.
  c.droppedHeight = cs ? cs->cy : 0;
  DWORD listStyle = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | (style & WS_VSCROLL);
  if (style & CBS_SORT) listStyle |= LBS_SORT;
  if (style & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
  if (style & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
  if (style & CBS_DISABLENOSCROLL) listStyle |= LBS_DISABLENOSCROLL;
  c.listStyle = listStyle;
  c.params.combo = hwnd;
  // Created without WS_VISIBLE and one pixel in size, since it only stores items. As a child it is
  // destroyed together with the combo box.
  c.list = CreateWindow("listbox", "", WS_CHILD | listStyle, 0, 0, 1, 1, hwnd, 0,
                        static_cast<HINSTANCE>(GetWindowWord(hwnd, GWW_HINSTANCE)), &c.params);
  int base = FontLineHeight(0);
  c.fieldItemHeight = base;
  int itemHeight = base;
  if (OwnerDraw(hwnd)) {
    // The parent is asked twice: item 0xFFFF, which is -1 in 16 bits, stands for the field, and
    // item 0 gives the height for the list rows.
    c.fieldItemHeight = Measure(hwnd, 0xFFFF, base);
    itemHeight = Measure(hwnd, 0, base);
  }
  if (c.list) SendMessage(c.list, LB_SETITEMHEIGHT, 0, MAKELPARAM(itemHeight, 0));
  FitFieldHeight(hwnd, c);
}

// ---- Drop-down -------------------------------------------------------------------------

// Makes the view at the place and size it opens with: below the field, or above it near
// the bottom of the screen.
HWND MakeView(HWND hwnd, const ComboRecord& c) {
  RECT wr;
  GetWindowRect(hwnd, &wr);
  // At least 1, because it is the divisor below and the store may answer with 0 or an error.
  int ih = std::max(1, static_cast<int>(ToList(c, LB_GETITEMHEIGHT, 0, 0)));
  int fieldHeight = wr.bottom - wr.top;
  // The rows that fit into the creation height under the field. With a height of 100, a field of
  // 19 and rows of 13, (100 - 19 - 2) / 13 gives 6; three items then need only 3 rows and a list
  // height of 3 * 13 + 2 = 41. An empty list still shows one row.
  int roomRows = std::max(1, (c.droppedHeight - fieldHeight - 2) / ih);
  int rows = std::clamp(Count(c), 1, roomRows);
  int h = rows * ih + 2;  // with the list's border
  int y = wr.bottom;
  int screenH = GetSystemMetrics(SM_CYSCREEN);
  // Opens upwards only if the list fits there, else it stays below. On a screen 480 high, a field
  // from 440 to 459 with a list of 41 would end at 500, so the list starts at 440 - 41 = 399.
  if (y + h > screenH && wr.top - h >= 0) y = wr.top - h;
  DropDownParams params;
  params.combo = hwnd;
  // Connects the view with the list box that holds the items, so they need not be added a second
  // time here.
  params.store = c.list;
  return CreateWindowEx(WS_EX_W16_POPUPMENU | WS_EX_TOPMOST, "listbox", "",
                        WS_POPUP | WS_BORDER | c.listStyle, wr.left, y, wr.right - wr.left, h, hwnd,
                        0, static_cast<HINSTANCE>(GetWindowWord(hwnd, GWW_HINSTANCE)), &params);
}

void Open(HWND hwnd) {
  ComboRecord* c = Rec(hwnd);
  if (!c || c->dropped || !c->list || !IsWindowEnabled(hwnd)) return;
  NotifyParent(hwnd, CBN_DROPDOWN);  // the owner may still fill the list
  // The parent's handler may have destroyed the combo box, or opened the list itself, so
  // everything is checked again.
  if (!(c = Rec(hwnd)) || !IsWindow(c->list) || c->dropped) return;
  // Read after the notification, so a selection the parent makes while filling the list counts as
  // the starting point.
  c->savedSel = CurSel(*c);
  c->view = MakeView(hwnd, *c);
  if (!c->view) return;
  c->dropped = true;
  // Shown without being activated, so the focus stays on the combo box, which goes on receiving
  // the keys and passes them to the view.
  ShowWindow(c->view, SW_SHOWNA);
  // Scrolls the chosen item into view.
  if (c->savedSel >= 0) SendMessage(c->view, LB_SETCURSEL, static_cast<WPARAM>(c->savedSel), 0);
  SendMessage(c->view, kDropDownTrack, 0, 0);
  Redraw(hwnd);
}

// Closes the list; `take` keeps the highlighted item, else the selection stays.
void Close(HWND hwnd, bool take) {
  ComboRecord* c = Rec(hwnd);
  if (!c || !c->dropped) return;
  // Cleared before anything else, so that a Close called again while the view is torn down returns
  // at once.
  c->dropped = false;
  HWND view = c->view;
  c->view = 0;
  // The highlight exists only in the view, so it has to be read before the window is destroyed.
  int highlighted = IsWindow(view) ? static_cast<int>(SendMessage(view, LB_GETCURSEL, 0, 0)) : -1;
  if (view && GetCapture() == view) ReleaseCapture();
  if (IsWindow(view)) DestroyWindow(view);
  if (take && highlighted >= 0)
    SendMessage(c->list, LB_SETCURSEL, static_cast<WPARAM>(highlighted), 0);
  // Worked out before the first notification, since the record may be gone afterwards. It compares
  // with the selection at opening, so a change made by message while the list was open counts as
  // well.
  bool changed = CurSel(*c) != c->savedSel;
  Redraw(hwnd);
  // The parent hears first how the list ended, then that it closed, then of a new selection.
  // Opened on item 2 and accepted on item 4, it sends CBN_SELENDOK, CBN_CLOSEUP and CBN_SELCHANGE;
  // cancelled with the selection untouched, CBN_SELENDCANCEL and CBN_CLOSEUP.
  NotifyParent(hwnd, take ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (IsWindow(hwnd)) NotifyParent(hwnd, CBN_CLOSEUP);
  if (changed && IsWindow(hwnd)) NotifyParent(hwnd, CBN_SELCHANGE);
}

// Selection by the keyboard while the list is closed: takes effect at once.
void Choose(HWND hwnd, ComboRecord& c, int i) {
  int n = Count(c);
  if (n == 0) return;
  // Callers may pass an index outside the list. Page Up from item 1 asks for 1 - 8 = -7 and gets
  // 0.
  i = std::clamp(i, 0, n - 1);
  // At either end of the list a further key press changes nothing, so the parent gets no
  // notification.
  if (i == CurSel(c)) return;
  SendMessage(c.list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
  Redraw(hwnd);
  NotifyParent(hwnd, CBN_SELCHANGE);
}

// Returns true when the key was used; for the rest the window procedure calls the default one.
bool OnKeyDown(HWND hwnd, ComboRecord& c, WPARAM vk) {
  if (vk == VK_F4) {
    if (c.dropped)
      Close(hwnd, true);
    else
      Open(hwnd);
    return true;
  }
  // While the list is open, the remaining keys move only the highlight in the view. The store
  // keeps its selection until Close accepts a new one.
  if (c.dropped) {
    if (vk == VK_RETURN)
      Close(hwnd, true);
    else if (vk == VK_ESCAPE)
      Close(hwnd, false);
    else
      SendMessage(c.view, WM_KEYDOWN, vk, 0);
    return true;
  }
  int sel = CurSel(c);
  switch (vk) {
    case VK_UP:
    case VK_LEFT:
      // With nothing selected the index is -1, and both directions then choose the first item: Up
      // by this test, Down because -1 + 1 is 0.
      Choose(hwnd, c, sel < 0 ? 0 : sel - 1);
      return true;
    case VK_DOWN:
    case VK_RIGHT:
      Choose(hwnd, c, sel + 1);
      return true;
    case VK_PRIOR:
      Choose(hwnd, c, sel - 8);
      return true;
    case VK_NEXT:
      Choose(hwnd, c, sel + 8);
      return true;
    case VK_HOME:
      Choose(hwnd, c, 0);
      return true;
    case VK_END:
      Choose(hwnd, c, Count(c) - 1);
      return true;
    default:
      return false;
  }
}

void OnChar(HWND hwnd, ComboRecord& c, WPARAM ch) {
  // Control characters such as Enter, Tab and Backspace are no search text, and without strings
  // there is nothing to compare.
  if (ch < 0x20 || !HasStrings(hwnd)) return;
  if (c.dropped) {
    SendMessage(c.view, WM_CHAR, ch, 0);
    return;
  }
  char s[2] = {static_cast<char>(ch), '\0'};
  // The search starts after the current item and wraps round, so typing the same letter again
  // steps through the items that begin with it.
  int i = static_cast<int>(
      ToList(c, LB_FINDSTRING, static_cast<WPARAM>(CurSel(c)), reinterpret_cast<LPARAM>(s)));
  if (i >= 0) Choose(hwnd, c, i);
}

// ---- Painting --------------------------------------------------------------------------

void Paint(HWND hwnd, ComboRecord& c) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  RECT rc;
  GetClientRect(hwnd, &rc);
  {
    // The block ends the font scope before EndPaint gives the device context back.
    FontScope font(dc, c.font);
    // With WS_BORDER the frame lies outside the client area. Without it one is drawn here, and the
    // rest is laid out inside it.
    if (!(StyleOf(hwnd) & WS_BORDER)) {
      FrameSys(dc, rc, COLOR_WINDOWFRAME);
      InflateRect(&rc, -1, -1);
    }
    // The button is as wide as a scroll bar but no wider than the control, so the field cannot get
    // a negative width.
    int bw = std::min(GetSystemMetrics(SM_CXVSCROLL), static_cast<int>(rc.right - rc.left));
    RECT button{rc.right - bw, rc.top, rc.right, rc.bottom};
    RECT field{rc.left, rc.top, button.left, rc.bottom};
    HBRUSH brush = ControlColor(hwnd, dc, CTLCOLOR_EDIT);
    FillRect(dc, &field, brush);

    // The button: a separating line, the raised face, an arrow over a short bar.
    FillSys(dc, RECT{button.left, button.top, button.left + 1, button.bottom}, COLOR_WINDOWFRAME);
    RECT face{button.left + 1, button.top, button.right, button.bottom};
    FillSys(dc, face, COLOR_BTNFACE);
    DrawBevel(dc, face, c.dropped, 2);
    RECT art = face;
    // The arrow and bar move by one pixel while the list is open, in step with the pushed-in
    // bevel.
    if (c.dropped) OffsetRect(&art, 1, 1);
    COLORREF ink = GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    RECT arrowArea{art.left, art.top, art.right, art.bottom - 3};
    DrawArrow(dc, arrowArea, false, ink);
    int cx = (art.left + art.right) / 2;
    int barY = arrowArea.top + (arrowArea.bottom - arrowArea.top) / 2 + 4;
    FillColor(dc, RECT{cx - 3, barY, cx + 3, barY + 1}, ink);

    RECT item{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
    int sel = CurSel(c);
    // While the list is open it shows its own highlight, so the field gives up its one.
    bool highlight = c.focused && !c.dropped;
    if (OwnerDraw(hwnd)) {
      DRAWITEMSTRUCT dis;
      dis.CtlType = ODT_COMBOBOX;
      dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
      // 0xFFFF tells the parent that nothing is selected and the field is to be drawn empty; the
      // item data is then 0.
      dis.itemID = static_cast<UINT>(sel < 0 ? 0xFFFF : sel);
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState =
          (highlight ? ODS_SELECTED | ODS_FOCUS : 0) | (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
      dis.hwndItem = hwnd;
      dis.hDC = dc;
      dis.rcItem = item;
      dis.itemData =
          sel >= 0 ? static_cast<DWORD>(ToList(c, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0)) : 0;
      if (HWND parent = GetParent(hwnd))
        SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID),
                    reinterpret_cast<LPARAM>(&dis));
    } else {
      if (highlight) {
        FillSys(dc, item, COLOR_HIGHLIGHT);
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      }
      // Set after the highlight colour, so that a disabled control shows grey text in either case.
      if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      if (sel >= 0) {
        int len = static_cast<int>(ToList(c, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0));
        // One byte more than the length leaves room for the terminator. A negative answer counts
        // as length 0.
        std::string text(static_cast<std::size_t>(std::max(len, 0)) + 1, '\0');
        ToList(c, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text.data()));
        // Cuts the string at the terminator, so that the spare byte is not drawn as a character.
        text.resize(std::strlen(text.c_str()));
        SetBkMode(dc, TRANSPARENT);
        RECT tr{item.left + 2, item.top, item.right, item.bottom};
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &tr,
                 DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
      if (highlight) DrawFocusRect(dc, item);
    }
  }
  EndPaint(hwnd, &ps);
}

// Called before the record is tested, so c may be null. The dialog code may also ask without a
// message, in which case lParam is 0.
LRESULT DialogCode(const ComboRecord* c, LPARAM lParam) {
  LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  // An open list keeps Enter and Escape, which close it, from the dialog.
  auto* msg = reinterpret_cast<const MSG*>(lParam);
  if (c && c->dropped && msg && msg->message == WM_KEYDOWN &&
      (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
    code |= DLGC_WANTMESSAGE;
  return code;
}

// Answers WM_GETTEXT and WM_GETTEXTLENGTH with the selected item, since there is no edit field.
// Without a selection the text is empty.
LRESULT GetSelectedText(const ComboRecord& c, WPARAM size, LPARAM lParam, bool lengthOnly) {
  int sel = CurSel(c);
  if (sel < 0) {
    if (!lengthOnly && lParam && size) reinterpret_cast<LPSTR>(lParam)[0] = '\0';
    return 0;
  }
  int len = static_cast<int>(ToList(c, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0));
  if (lengthOnly || len < 0) return std::max(len, 0);
  // LB_GETTEXT takes no buffer size, so the whole text goes into a temporary first and only what
  // fits is copied on.
  std::string text(static_cast<std::size_t>(len) + 1, '\0');
  ToList(c, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text.data()));
  auto* buffer = reinterpret_cast<LPSTR>(lParam);
  if (!buffer || size == 0) return 0;
  // A size of 0 has been turned away above, so the subtraction cannot wrap. "Medium" with size 4
  // gives "Med" and returns 3.
  std::size_t n = std::min(static_cast<std::size_t>(len), static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<LRESULT>(n);
}

// Passes a CB_ message on to the list as its LB_ counterpart and repaints the field.
LRESULT Forward(HWND hwnd, ComboRecord& c, UINT lbMessage, WPARAM wParam, LPARAM lParam) {
  LRESULT r = ToList(c, lbMessage, wParam, lParam);
  Redraw(hwnd);
  return r;
}

}  // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboRecord* c = ManageRecord<ComboRecord>(hwnd, message, ComboBoxProc);
  // Handled before the null test, because the answer is the same without a record except for an
  // open list.
  if (message == WM_GETDLGCODE) return DialogCode(c, lParam);
  if (!c) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      OnCreate(hwnd, *c, reinterpret_cast<const CREATESTRUCT*>(lParam));
      return 0;
    case WM_DESTROY:
      // The store goes with the combo box as its child; the view is a popup of its own.
      if (IsWindow(c->view)) DestroyWindow(c->view);
      c->view = 0;
      c->dropped = false;
      return 0;
    case WM_PAINT:
      Paint(hwnd, *c);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_SETFONT:
      c->font = static_cast<HFONT>(wParam);
      if (c->list) SendMessage(c->list, WM_SETFONT, wParam, 0);
      // Owner-drawn heights come from the parent, so only the text variant takes its height from
      // the new font.
      if (!OwnerDraw(hwnd)) {
        c->fieldItemHeight = FontLineHeight(c->font);
        if (c->list) SendMessage(c->list, LB_SETITEMHEIGHT, 0, MAKELPARAM(c->fieldItemHeight, 0));
        FitFieldHeight(hwnd, *c);
      }
      if (LOWORD(static_cast<std::uintptr_t>(lParam))) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return c->font;
    case WM_GETTEXT:
      return GetSelectedText(*c, wParam, lParam, false);
    case WM_GETTEXTLENGTH:
      return GetSelectedText(*c, 0, 0, true);
    case WM_SETFOCUS:
      c->focused = true;
      Redraw(hwnd);
      NotifyParent(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      Close(hwnd, false);
      // Close notifies the parent, which may destroy the combo box, so the record is fetched
      // again.
      if (!(c = Rec(hwnd))) return 0;
      c->focused = false;
      Redraw(hwnd);
      NotifyParent(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      // A disabled combo box cannot keep its list open; the highlight is dropped.
      if (!wParam) Close(hwnd, false);
      Redraw(hwnd);
      return 0;
    case WM_CANCELMODE:
      Close(hwnd, false);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (!(c = Rec(hwnd))) return 0;
      // A second click on the field closes the list and leaves the selection as it was, unlike F4
      // and Alt with an arrow key, which accept the highlight.
      if (c->dropped)
        Close(hwnd, false);
      else
        Open(hwnd);
      return 0;
    case WM_KEYDOWN:
      if (OnKeyDown(hwnd, *c, wParam)) return 0;
      break;
    case WM_SYSKEYDOWN:
      // Alt with Down or Up opens or closes the list.
      if (wParam == VK_DOWN || wParam == VK_UP) {
        if (c->dropped)
          Close(hwnd, true);
        else
          Open(hwnd);
        return 0;
      }
      break;
    case WM_CHAR:
      OnChar(hwnd, *c, wParam);
      return 0;
    case WM_COMMAND:
      return 0;  // the list's own notifications; the combo box reports
    case kComboDropDownEnd:
      // A non-zero wParam accepts the highlighted item.
      Close(hwnd, wParam != 0);
      return 0;

    // Messages that change the items or the selection go through Forward, so that the field is
    // repainted; queries go straight to ToList.
    case CB_ADDSTRING:
      return Forward(hwnd, *c, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING:
      return Forward(hwnd, *c, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING:
      return Forward(hwnd, *c, LB_DELETESTRING, wParam, lParam);
    case CB_RESETCONTENT:
      return Forward(hwnd, *c, LB_RESETCONTENT, wParam, lParam);
    case CB_DIR:
      return Forward(hwnd, *c, LB_DIR, wParam, lParam);
    case CB_GETCOUNT:
      return ToList(*c, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
      return ToList(*c, LB_GETCURSEL, 0, 0);
    case CB_SETCURSEL: {
      // wParam is unsigned and 16 bits wide, so 0xFFFF becomes -1, which clears the selection. Any
      // other value must be an existing index. No CBN_SELCHANGE is sent, as the caller knows of
      // the change.
      int i = static_cast<std::int16_t>(wParam);
      if (i < -1 || i >= Count(*c)) return CB_ERR;
      return Forward(hwnd, *c, LB_SETCURSEL, wParam, 0);
    }
    case CB_GETLBTEXT:
      return ToList(*c, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return ToList(*c, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING:
      return ToList(*c, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
      return ToList(*c, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING:
      return Forward(hwnd, *c, LB_SELECTSTRING, wParam, lParam);
    case CB_GETITEMDATA:
      return ToList(*c, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA:
      return ToList(*c, LB_SETITEMDATA, wParam, lParam);
    case CB_SHOWDROPDOWN:
      // Hiding the list by message accepts the highlighted item.
      if (wParam)
        Open(hwnd);
      else
        Close(hwnd, true);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return c->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
      if (auto* r = reinterpret_cast<RECT*>(lParam)) {
        GetWindowRect(hwnd, r);
        // The window itself is only as high as the field, so the bottom is moved to the creation
        // height: top 50 and height 100 give 150. A smaller creation height leaves the field's own
        // bottom.
        r->bottom = r->top + std::max(c->droppedHeight, static_cast<int>(r->bottom - r->top));
      }
      return CB_OKAY;
    case CB_GETITEMHEIGHT:
      // Index -1 means the field; any other index gives the one height that all rows share.
      if (static_cast<std::int16_t>(wParam) == -1) return c->fieldItemHeight;
      return ToList(*c, LB_GETITEMHEIGHT, 0, 0);
    case CB_SETITEMHEIGHT: {
      int h = LOWORD(static_cast<std::uintptr_t>(lParam));
      if (h <= 0 || h > 255) return CB_ERR;
      // The field has its own height and the window is fitted to it at once. A row height goes to
      // the store, where MakeView reads it the next time the list opens.
      if (static_cast<std::int16_t>(wParam) == -1) {
        c->fieldItemHeight = h;
        FitFieldHeight(hwnd, *c);
        Redraw(hwnd);
        return CB_OKAY;
      }
      return ToList(*c, LB_SETITEMHEIGHT, 0, MAKELPARAM(static_cast<WORD>(h), 0));
    }
    case CB_LIMITTEXT:
    case CB_GETEDITSEL:
    case CB_SETEDITSEL:
      return CB_ERR;  // a drop-down list has no edit field
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace detail
}  // namespace w16
