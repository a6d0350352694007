// The "listbox" class, single selection: strings or owner-drawn fixed-height items,
// sorting, keyboard and mouse selection, a vertical scroll bar drawn at the right of the
// client area, LB_DIR filling, and LBN_ notifications. The same procedure serves as a
// combo box's drop-down list (see listbox_internal.h).
//
// Sections:
//   The record       the items, the selection and the scroll state of one list box
//   Layout           item rectangles, the scroll bar, scrolling to an item
//   Owner drawing    WM_DRAWITEM and WM_DELETEITEM to the owner
//   Painting
//   Items            adding, inserting, deleting, finding, LB_DIR
//   Selection        setting it, keyboard navigation
//   Mouse            item clicks, drags and the scroll bar
//   Creation and focus
//   The procedure    ListBoxProc and its messages
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/user/controls/control_support.h"
#include "platform/user/controls/list_dir.h"
#include "platform/user/controls/listbox_internal.h"
#include "platform/user/controls/scroll_geometry.h"
#include "platform/user/controls/text_order.h"
#include "platform/user/input.h"

namespace w16 {
namespace detail {

// Runs a list box whose items sit in its own record or, for a combo box's drop-down view, in the
// record of the combo's store list. ListBoxProc looks up the ListRecord and dispatches; geometry
// is not stored but worked out by LayoutOf from the client size, item count and styles. InsertAt
// and DeleteString keep selection and caret on their items as indexes shift, and SetSelection
// scrolls, repaints and reports a user's choice to the owner. Owner messages can run code that
// destroys the list, so a record reference must be checked with Rec before it is used after one.
LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

// ---- The record ------------------------------------------------------------------------

constexpr int kMaxItems = 32767;
constexpr int kTextIndent = 2;

// ItemFrom fills text for lists with strings and data for those without; LB_SETITEMDATA can attach
// a value to either kind.
struct ListItem {
  std::string text;
  DWORD data = 0;
};

// Arrow stands for a press on any scroll bar part but the thumb, page areas included.
enum class Drag { None, Items, Thumb, Arrow };

// Indexes count from 0. Code that adds or removes items must adjust sel and caret itself and keep
// top within 0..MaxTop.
struct ListRecord {
  std::vector<ListItem> own;
  // A drop-down list shows the items of its combo box's store list.
  std::vector<ListItem>* shared = nullptr;
  // Go through items() rather than own, or a drop-down view would appear empty. The shared vector
  // belongs to the store list, which has to outlive the view.
  std::vector<ListItem>& items() { return shared ? *shared : own; }
  const std::vector<ListItem>& items() const { return shared ? *shared : own; }
  int sel = -1;   // the selected item, -1 for none
  int caret = 0;  // the item with the focus rectangle
  int top = 0;    // the first visible item
  int itemHeight = 13;
  HFONT font = 0;
  bool focused = false;
  // While false, Invalidate and DrawItemNow do nothing; WM_SETREDRAW repaints everything when it
  // turns this back on.
  bool redraw = true;
  HWND combo = 0;     // set for a combo box's store list and its drop-down view
  bool view = false;  // the drop-down view: follows the mouse, items not its own
  Drag drag = Drag::None;
  // The scroll bar part drawn as pressed, None when the mouse is not holding one.
  ScrollPart pressed = ScrollPart::None;
  // Distance from the thumb's top to the point where it was pressed, so a drag does not make the
  // thumb jump.
  int grab = 0;
};

ListRecord* Rec(HWND hwnd) {
  return RecordOf<ListRecord>(hwnd, ListBoxProc);
}

int Count(const ListRecord& r) {
  return static_cast<int>(r.items().size());
}
bool OwnerDraw(HWND hwnd) {
  // Both owner-draw styles are treated alike, with one height for all items.
  return (StyleOf(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}
bool HasStrings(HWND hwnd) {
  // An owner-drawn list without LBS_HASSTRINGS keeps only a 32-bit value per item, which changes
  // how items are added, compared, found and read.
  return !OwnerDraw(hwnd) || (StyleOf(hwnd) & LBS_HASSTRINGS);
}
bool Notifies(HWND hwnd, const ListRecord& r) {
  // The lists of a combo box count as notifying whatever their style says.
  return r.combo || (StyleOf(hwnd) & LBS_NOTIFY);
}

// What the owner sees: a drop-down list speaks as its combo box.
HWND ItemWindow(HWND hwnd, const ListRecord& r) {
  return r.combo ? r.combo : hwnd;
}
HWND OwnerOf(HWND hwnd, const ListRecord& r) {
  // For a combo box's list this is the parent of the combo box, not the combo box itself.
  return GetParent(ItemWindow(hwnd, r));
}
UINT CtlType(const ListRecord& r) {
  return r.combo ? ODT_COMBOBOX : ODT_LISTBOX;
}
UINT CtlId(HWND hwnd, const ListRecord& r) {
  return static_cast<UINT>(GetDlgCtrlID(ItemWindow(hwnd, r)));
}

void Notify(HWND hwnd, const ListRecord& r, WORD code) {
  // A combo box's store list stays silent; only its drop-down view reports, under the combo's
  // handle.
  if (!Notifies(hwnd, r) || (r.combo && !r.view)) return;
  NotifyParent(hwnd, code, r.combo ? r.combo : 0);
}

// ---- Layout ----------------------------------------------------------------------------

struct Layout {
  RECT items;
  bool bar = false;
  // Set only when bar is true.
  RECT barRect;
  int rows = 1;  // whole rows that fit
};

Layout LayoutOf(HWND hwnd, const ListRecord& r) {
  Layout l;
  RECT rc;
  GetClientRect(hwnd, &rc);
  l.items = rc;
  // Guards the division below against a height of zero.
  int ih = std::max(1, r.itemHeight);
  // Height 100 with items of 13 gives 7 rows. A window lower than one item still counts as one
  // row, so paging and scrolling keep a usable step.
  l.rows = std::max(1, (rc.bottom - rc.top) / ih);
  DWORD style = StyleOf(hwnd);
  // With 7 rows the bar appears from the eighth item on; LBS_DISABLENOSCROLL keeps it in view even
  // when nothing can scroll.
  if ((style & WS_VSCROLL) && (Count(r) > l.rows || (style & LBS_DISABLENOSCROLL))) {
    l.bar = true;
    int cx = std::min(GetSystemMetrics(SM_CXVSCROLL), rc.right - rc.left);
    l.barRect = RECT{rc.right - cx, rc.top, rc.right, rc.bottom};
    // Items give up the bar's width, so item rectangles and hit tests never overlap it.
    l.items.right = l.barRect.left;
  }
  return l;
}

int MaxTop(const ListRecord& r, const Layout& l) {
  // The last item then sits on the last whole row: 20 items and 7 rows give 13. Zero when
  // everything fits.
  return std::max(0, Count(r) - l.rows);
}

ScrollGeometry BarGeometry(HWND hwnd, const ListRecord& r, const Layout& l) {
  return MakeScrollGeometry(l.barRect, true, r.top, 0, MaxTop(r, l),
                            IsWindowEnabled(hwnd) != FALSE);
}

RECT ItemRect(const ListRecord& r, const Layout& l, int i) {
  // Relative to the first visible item: with top 5 and height 13, item 7 starts 26 pixels down.
  // Items scrolled off get a rectangle above the client area.
  int y = l.items.top + (i - r.top) * r.itemHeight;
  return RECT{l.items.left, y, l.items.right, y + r.itemHeight};
}

void Invalidate(HWND hwnd, const ListRecord& r) {
  if (r.redraw) InvalidateRect(hwnd, nullptr, FALSE);
}

// Callers may pass any value, since it is clamped here. The result tells whether the list moved
// and so was invalidated as a whole.
bool SetTop(HWND hwnd, ListRecord& r, int top) {
  Layout l = LayoutOf(hwnd, r);
  top = std::clamp(top, 0, MaxTop(r, l));
  if (top == r.top) return false;
  r.top = top;
  Invalidate(hwnd, r);
  return true;
}

bool EnsureVisible(HWND hwnd, ListRecord& r, int i) {
  Layout l = LayoutOf(hwnd, r);
  if (i < r.top) return SetTop(hwnd, r, i);
  // Scrolls just far enough to put the item on the last whole row: with 7 rows and top 0, item 9
  // gives top 3.
  if (i >= r.top + l.rows) return SetTop(hwnd, r, i - l.rows + 1);
  return false;
}

// Keeps the height a whole number of rows, as a list box without LBS_NOINTEGRALHEIGHT
// does.
void FitIntegralHeight(HWND hwnd, const ListRecord& r) {
  // A combo box sizes its own lists, so they are left alone.
  if (r.combo || (StyleOf(hwnd) & LBS_NOINTEGRALHEIGHT) || r.itemHeight <= 0) return;
  RECT rc, wr;
  GetClientRect(hwnd, &rc);
  GetWindowRect(hwnd, &wr);
  int ch = rc.bottom - rc.top;
  int rows = std::max(1, ch / r.itemHeight);
  // A client height of 100 with items of 13 leaves 9 pixels over, and the window shrinks by 9.
  // Below one row the excess is negative and the window grows instead.
  int excess = ch - rows * r.itemHeight;
  if (excess == 0) return;
  // The excess is taken off the window height because the borders around the client area keep
  // their size.
  SetWindowPos(hwnd, 0, 0, 0, wr.right - wr.left, wr.bottom - wr.top - excess,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Owner drawing ---------------------------------------------------------------------

UINT ItemState(HWND hwnd, const ListRecord& r, int i) {
  UINT s = 0;
  // The test for i >= 0 keeps the -1 of an empty list from matching a sel of -1 and showing as
  // selected.
  if (i >= 0 && i == r.sel) s |= ODS_SELECTED;
  if (r.focused && i == r.caret) s |= ODS_FOCUS;
  if (!IsWindowEnabled(hwnd)) s |= ODS_DISABLED;
  return s;
}

void SendDrawItem(HWND hwnd, const ListRecord& r, HDC dc, int i, UINT action, UINT state,
                  const RECT& rect) {
  DRAWITEMSTRUCT dis;
  dis.CtlType = CtlType(r);
  dis.CtlID = CtlId(hwnd, r);
  // An index of -1 reaches the owner as 0xFFFF and means that the list is empty and only the focus
  // is to be drawn.
  dis.itemID = static_cast<UINT>(i < 0 ? 0xFFFF : i);
  dis.itemAction = action;
  dis.itemState = state;
  dis.hwndItem = ItemWindow(hwnd, r);
  dis.hDC = dc;
  dis.rcItem = rect;
  dis.itemData = (i >= 0 && i < Count(r)) ? r.items()[static_cast<std::size_t>(i)].data : 0;
  if (HWND owner = OwnerOf(hwnd, r))
    SendMessage(owner, WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
}

// Redraws one owner-drawn item at once (a selection or focus change).
void DrawItemNow(HWND hwnd, ListRecord& r, int i, UINT action) {
  if (!r.redraw || !IsWindowVisible(hwnd)) return;
  Layout l = LayoutOf(hwnd, r);
  bool empty = Count(r) == 0;
  // The bound is > and not >= because a partly visible row may follow the last whole one. An empty
  // list passes, to show its focus on the first row.
  if (!empty && (i < r.top || i >= Count(r) || i > r.top + l.rows)) return;
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  {
    FontScope font(dc, r.font);
    // An owner drawing outside WM_PAINT must find the same font and colours in the DC as Paint
    // would give it.
    ControlColor(ItemWindow(hwnd, r), dc, CTLCOLOR_LISTBOX);
    RECT rect = ItemRect(r, l, empty ? r.top : i);
    SendDrawItem(hwnd, r, dc, empty ? -1 : i, action, ItemState(hwnd, r, empty ? -1 : i), rect);
  }
  ReleaseDC(hwnd, dc);
}

// Reads the item's data, so it must run before the item is erased. A drop-down view sends nothing,
// as the items belong to the store list.
void DeleteItemNotice(HWND hwnd, const ListRecord& r, int i) {
  if (!OwnerDraw(hwnd) || r.view) return;
  HWND owner = OwnerOf(hwnd, r);
  if (!owner) return;
  DELETEITEMSTRUCT d;
  d.CtlType = CtlType(r);
  d.CtlID = CtlId(hwnd, r);
  d.itemID = static_cast<UINT>(i);
  d.hwndItem = ItemWindow(hwnd, r);
  d.itemData = r.items()[static_cast<std::size_t>(i)].data;
  SendMessage(owner, WM_DELETEITEM, static_cast<WPARAM>(d.CtlID), reinterpret_cast<LPARAM>(&d));
}

// ---- Painting --------------------------------------------------------------------------

void Paint(HWND hwnd, ListRecord& r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  {
    FontScope font(dc, r.font);
    HBRUSH brush = ControlColor(ItemWindow(hwnd, r), dc, CTLCOLOR_LISTBOX);
    Layout l = LayoutOf(hwnd, r);
    FillRect(dc, &l.items, brush);
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    // Read once before the loop, because each row then sets its own text colour in the DC.
    COLORREF text = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    bool owner = OwnerDraw(hwnd);
    for (int i = r.top; i < Count(r); ++i) {
      RECT rect = ItemRect(r, l, i);
      // Stops at the first row wholly below the area; a partly visible last row is still drawn.
      if (rect.top >= l.items.bottom) break;
      if (owner) {
        SendDrawItem(hwnd, r, dc, i, ODA_DRAWENTIRE, ItemState(hwnd, r, i), rect);
        // The owner draws highlight and focus itself from the state flags, so the default drawing
        // is skipped.
        continue;
      }
      bool selected = i == r.sel;
      if (selected) FillSys(dc, rect, COLOR_HIGHLIGHT);
      SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
      SetBkMode(dc, TRANSPARENT);
      RECT tr{rect.left + kTextIndent, rect.top, rect.right, rect.bottom};
      const std::string& s = r.items()[static_cast<std::size_t>(i)].text;
      // DT_NOPREFIX below keeps an & in an item as a plain character; tabs are expanded only when
      // the style asks for it.
      UINT tabs = (StyleOf(hwnd) & LBS_USETABSTOPS) ? DT_EXPANDTABS : 0;
      DrawText(dc, s.c_str(), static_cast<int>(s.size()), &tr,
               DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | tabs);
      if (r.focused && i == r.caret) DrawFocusRect(dc, rect);
    }
    // With no items the loop draws nothing, yet a focused list still has to show its focus on the
    // first row.
    if (Count(r) == 0 && r.focused) {
      RECT rect = ItemRect(r, l, r.top);
      if (owner)
        SendDrawItem(hwnd, r, dc, -1, ODA_FOCUS, ODS_FOCUS, rect);
      else
        DrawFocusRect(dc, rect);
    }
    if (l.bar) {
      // A system colour index plus one serves as a brush handle in Windows.
      auto track = static_cast<HBRUSH>(COLOR_SCROLLBAR + 1);
      PaintScrollBar(dc, BarGeometry(hwnd, r, l), r.pressed, track);
    }
  }
  EndPaint(hwnd, &ps);
}

// ---- Items -----------------------------------------------------------------------------

int CompareOwnerItems(HWND hwnd, const ListRecord& r, DWORD a, int ia, DWORD b, int ib) {
  HWND owner = OwnerOf(hwnd, r);
  // Without an owner to ask, items compare as equal, so a sorted list then keeps them in the order
  // added.
  if (!owner) return 0;
  COMPAREITEMSTRUCT c;
  c.CtlType = CtlType(r);
  c.CtlID = CtlId(hwnd, r);
  c.hwndItem = ItemWindow(hwnd, r);
  c.itemID1 = static_cast<UINT>(ia);
  c.itemData1 = a;
  c.itemID2 = static_cast<UINT>(ib);
  c.itemData2 = b;
  return static_cast<int>(SendMessage(owner, WM_COMPAREITEM, static_cast<WPARAM>(c.CtlID),
                                      reinterpret_cast<LPARAM>(&c)));
}

ListItem ItemFrom(HWND hwnd, LPARAM lParam) {
  ListItem it;
  // A string is copied into the item, and a null pointer or resource number gives an empty one.
  // Without strings the parameter itself is the item's value.
  if (HasStrings(hwnd)) {
    auto* s = reinterpret_cast<LPCSTR>(lParam);
    if (s && !IS_INTRESOURCE(s)) it.text = s;
  } else {
    it.data = static_cast<DWORD>(lParam);
  }
  return it;
}

void InsertAt(HWND hwnd, ListRecord& r, int at, ListItem item) {
  r.items().insert(r.items().begin() + at, std::move(item));
  // Items from the insertion point on move down by one, and the selection follows its item.
  if (r.sel >= at) ++r.sel;
  // The first item of an empty list must leave the caret at 0, hence the count test, which already
  // includes the new item.
  if (Count(r) > 1 && r.caret >= at) ++r.caret;
  Invalidate(hwnd, r);
}

LRESULT AddString(HWND hwnd, ListRecord& r, LPARAM lParam) {
  // The messages carry indexes as signed 16-bit numbers, so the count may not grow past 32767.
  if (Count(r) >= kMaxItems) return LB_ERRSPACE;
  ListItem item = ItemFrom(hwnd, lParam);
  int at = Count(r);
  if (StyleOf(hwnd) & LBS_SORT) {
    // After the equal items, so items added in order keep it.
    int lo = 0, hi = Count(r);
    bool strings = HasStrings(hwnd);
    // Finds the first item greater than the new one, provided the list is already in order. Adding
    // c to b, c, c, e: the middle at 2 is equal, so lo is 3; the next at 3 is greater, so c goes
    // in at 3.
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      const ListItem& m = r.items()[static_cast<std::size_t>(mid)];
      int c = strings ? CompareListText(item.text.c_str(), m.text.c_str())
                      : CompareOwnerItems(hwnd, r, item.data, -1, m.data, mid);
      if (c < 0)
        hi = mid;
      else
        lo = mid + 1;
    }
    at = lo;
  }
  InsertAt(hwnd, r, at, std::move(item));
  return at;
}

LRESULT InsertString(HWND hwnd, ListRecord& r, WPARAM wParam, LPARAM lParam) {
  if (Count(r) >= kMaxItems) return LB_ERRSPACE;
  int at = static_cast<std::int16_t>(wParam);
  // An index of -1 appends. The given place is used even with LBS_SORT, so this can break the
  // order AddString relies on.
  if (at == -1) at = Count(r);
  if (at < 0 || at > Count(r)) return LB_ERR;
  InsertAt(hwnd, r, at, ItemFrom(hwnd, lParam));
  return at;
}

LRESULT DeleteString(HWND hwnd, ListRecord& r, WPARAM wParam) {
  int i = static_cast<std::int16_t>(wParam);
  if (i < 0 || i >= Count(r)) return LB_ERR;
  // The notice goes out first, while the item's data can still be read.
  DeleteItemNotice(hwnd, r, i);
  if (Rec(hwnd) != &r) return LB_ERR;  // the owner destroyed the list
  r.items().erase(r.items().begin() + i);
  // Deleting the selected item leaves no selection; no neighbour takes its place.
  if (r.sel == i)
    r.sel = -1;
  else if (r.sel > i)
    --r.sel;
  // The caret follows its item: at 4, deleting item 2 gives 3. When the last of five items goes
  // while it has the caret, the clamp gives 3, and an emptied list gives 0.
  r.caret = std::clamp(r.caret > i ? r.caret - 1 : r.caret, 0, std::max(0, Count(r) - 1));
  Layout l = LayoutOf(hwnd, r);
  // A shorter list has a smaller MaxTop, and the old top could leave blank rows at the end.
  r.top = std::clamp(r.top, 0, MaxTop(r, l));
  Invalidate(hwnd, r);
  return Count(r);
}

void ResetContent(HWND hwnd, ListRecord& r) {
  for (int i = 0; i < Count(r); ++i) DeleteItemNotice(hwnd, r, i);
  r.items().clear();
  r.sel = -1;
  r.caret = 0;
  r.top = 0;
  Invalidate(hwnd, r);
}

// The next item after `start` (wrapping; -1 searches from the first) whose text begins
// with, or (exact) equals, `s` without regard to case; for lists without strings, the
// item whose data equals `data`.
int FindItem(HWND hwnd, const ListRecord& r, int start, LPARAM lParam, bool exact) {
  int n = Count(r);
  if (n == 0) return static_cast<int>(LB_ERR);
  // A start outside the list is treated like -1, a search from the first item.
  if (start < -1 || start >= n) start = -1;
  bool strings = HasStrings(hwnd);
  auto* s = reinterpret_cast<LPCSTR>(lParam);
  if (strings && (!s || IS_INTRESOURCE(s))) return static_cast<int>(LB_ERR);
  // Only the length of the searched text is compared for a prefix, so an empty string matches the
  // first item tried.
  std::size_t len = strings ? std::strlen(s) : 0;
  for (int k = 1; k <= n; ++k) {
    // With five items and start 3 the order is 4, 0, 1, 2, 3, so the start item itself is tried
    // last. Start -1 begins at 0.
    int i = (start + k) % n;
    const ListItem& it = r.items()[static_cast<std::size_t>(i)];
    bool hit = !strings ? it.data == static_cast<DWORD>(lParam)
               : exact  ? strcasecmp(it.text.c_str(), s) == 0
                        : strncasecmp(it.text.c_str(), s, len) == 0;
    if (hit) return i;
  }
  return static_cast<int>(LB_ERR);
}

LRESULT GetText(HWND hwnd, const ListRecord& r, WPARAM wParam, LPARAM lParam) {
  int i = static_cast<std::int16_t>(wParam);
  auto* buffer = reinterpret_cast<LPSTR>(lParam);
  if (i < 0 || i >= Count(r) || !buffer) return LB_ERR;
  const ListItem& it = r.items()[static_cast<std::size_t>(i)];
  if (!HasStrings(hwnd)) {
    // Lists without strings hand back the 32-bit value itself, and the result is its size in
    // bytes.
    std::memcpy(buffer, &it.data, sizeof it.data);
    return sizeof it.data;
  }
  // Copies the terminator too, so the caller's buffer needs one byte more than LB_GETTEXTLEN
  // reports.
  std::memcpy(buffer, it.text.c_str(), it.text.size() + 1);
  return static_cast<LRESULT>(it.text.size());
}

LRESULT Dir(HWND hwnd, ListRecord& r, WPARAM attributes, LPARAM lParam) {
  auto* filespec = reinterpret_cast<LPCSTR>(lParam);
  std::vector<std::string> entries;
  if (!ListDirectory(attributes, (filespec && !IS_INTRESOURCE(filespec)) ? filespec : "*",
                     &entries))
    return LB_ERR;
  // Stays LB_ERR when no entry matches; otherwise the index of the entry added last is returned,
  // which in a sorted list need not be the end.
  LRESULT last = LB_ERR;
  for (const auto& e : entries) {
    LRESULT at = AddString(hwnd, r, reinterpret_cast<LPARAM>(e.c_str()));
    // A full list stops the filling; entries added before that stay.
    if (at < 0) return at;
    last = at;
  }
  return last;
}

// ---- Selection -------------------------------------------------------------------------

void SetSelection(HWND hwnd, ListRecord& r, int i, bool byUser) {
  if (i < -1 || i >= Count(r)) return;
  // Kept for the repaint below, which needs to know which rows looked different before.
  int old = r.sel, oldCaret = r.caret;
  r.sel = i;
  // Clearing the selection leaves the caret where it was.
  if (i >= 0) r.caret = i;
  bool scrolled = i >= 0 && EnsureVisible(hwnd, r, i);
  // Choosing the same item again does no repaint of its own and sends no LBN_SELCHANGE.
  if (old == i && oldCaret == r.caret) return;
  // After scrolling every row has moved, so redrawing single items would not do and the whole list
  // is invalidated.
  if (OwnerDraw(hwnd) && !scrolled) {
    // sel already holds the new index, so ItemState reports the old item as unselected when the
    // owner redraws it.
    if (old >= 0 && old != i) DrawItemNow(hwnd, r, old, ODA_SELECT);
    // The old caret row needs its own redraw only if it differs from the old selection, drawn just
    // above.
    if (oldCaret != r.caret && oldCaret != old && r.focused)
      DrawItemNow(hwnd, r, oldCaret, ODA_FOCUS);
    if (i >= 0) DrawItemNow(hwnd, r, i, ODA_SELECT);
  } else {
    Invalidate(hwnd, r);
  }
  // Selections made by a program, and the highlight that follows the mouse in a drop-down, pass
  // false and send nothing.
  if (byUser && old != i) Notify(hwnd, r, LBN_SELCHANGE);
}

void OnKeyDown(HWND hwnd, ListRecord& r, WPARAM vk) {
  int n = Count(r);
  if (n == 0) return;
  Layout l = LayoutOf(hwnd, r);
  int base = r.sel >= 0 ? r.sel : -1;
  // Paging keeps one row of overlap: with 7 rows it moves by 6.
  int page = std::max(1, l.rows - 1);
  int to;
  switch (vk) {
    case VK_UP:
    case VK_LEFT:
      // With nothing selected, the first arrow key selects the caret's item instead of moving from
      // it.
      to = base < 0 ? r.caret : base - 1;
      break;
    case VK_DOWN:
    case VK_RIGHT:
      to = base < 0 ? r.caret : base + 1;
      break;
    case VK_PRIOR:
      to = (base < 0 ? r.caret : base) - page;
      break;
    case VK_NEXT:
      to = (base < 0 ? r.caret : base) + page;
      break;
    case VK_HOME:
      to = 0;
      break;
    case VK_END:
      to = n - 1;
      break;
    default:
      return;
  }
  // The moves above may overshoot either end; clamping turns that into the first or last item.
  SetSelection(hwnd, r, std::clamp(to, 0, n - 1), true);
}

void OnChar(HWND hwnd, ListRecord& r, WPARAM ch) {
  if (ch < 0x20 || !HasStrings(hwnd)) return;
  char s[2] = {static_cast<char>(ch), '\0'};
  // The search starts after the selected item and wraps, so pressing a letter again steps through
  // the items that begin with it.
  int i = FindItem(hwnd, r, r.sel, reinterpret_cast<LPARAM>(s), false);
  if (i >= 0) SetSelection(hwnd, r, i, true);
}

// ---- Mouse -----------------------------------------------------------------------------

int ItemAtY(const ListRecord& r, const Layout& l, int y) {
  // Can return an index past the last item for the blank space below, so callers compare it with
  // Count or clamp it.
  return r.top + (y - l.items.top) / std::max(1, r.itemHeight);
}

void ScrollBy(HWND hwnd, ListRecord& r, ScrollPart part, const Layout& l) {
  switch (part) {
    case ScrollPart::LineUp:
      SetTop(hwnd, r, r.top - 1);
      break;
    case ScrollPart::LineDown:
      SetTop(hwnd, r, r.top + 1);
      break;
    case ScrollPart::PageUp:
      // Moves by one row less than fits, so a row of the old page stays in view; SetTop clamps the
      // result.
      SetTop(hwnd, r, r.top - std::max(1, l.rows - 1));
      break;
    case ScrollPart::PageDown:
      SetTop(hwnd, r, r.top + std::max(1, l.rows - 1));
      break;
    default:
      break;
  }
}

// A press on the scroll bar; true when it was there.
bool PressScrollBar(HWND hwnd, ListRecord& r, POINT p) {
  Layout l = LayoutOf(hwnd, r);
  if (!l.bar || !PtInRect(&l.barRect, p)) return false;
  ScrollGeometry g = BarGeometry(hwnd, r, l);
  ScrollPart part = HitScrollPart(g, p);
  // A press on the bar that hits no part is still used up, so it does not select an item.
  if (part == ScrollPart::None) return true;
  r.pressed = part;
  if (part == ScrollPart::Thumb) {
    r.drag = Drag::Thumb;
    // A press at y 48 on a thumb whose top is at 40 gives 8, which FollowMouse subtracts from
    // later positions.
    r.grab = p.y - g.thumb.top;
  } else {
    r.drag = Drag::Arrow;
    // Scrolls once for each press.
    ScrollBy(hwnd, r, part, l);
  }
  SetCapture(hwnd);
  InvalidateRect(hwnd, nullptr, FALSE);
  return true;
}

void EndDrag(HWND hwnd, ListRecord& r, bool keepCapture) {
  // Has to be read before the reset below, to know whether the bar must be redrawn without its
  // pressed part.
  bool bar = r.pressed != ScrollPart::None;
  r.drag = Drag::None;
  r.pressed = ScrollPart::None;
  if (bar) InvalidateRect(hwnd, nullptr, FALSE);
  // A drop-down view passes keepCapture because it needs the capture while open to see clicks
  // outside itself.
  if (!keepCapture && GetCapture() == hwnd) ReleaseCapture();
}

void FollowMouse(HWND hwnd, ListRecord& r, POINT p) {
  Layout l = LayoutOf(hwnd, r);
  if (r.drag == Drag::Thumb) {
    ScrollGeometry g = BarGeometry(hwnd, r, l);
    SetTop(hwnd, r, ScrollPosFromThumb(g, p.y - r.grab, 0, MaxTop(r, l)));
    return;
  }
  if (Count(r) == 0) return;
  // A view needs no button held: the item under the mouse becomes the selection, without a
  // notification.
  if (r.view) {
    // A drop-down list highlights the item under the mouse.
    if (PtInRect(&l.items, p)) {
      int i = ItemAtY(r, l, p.y);
      if (i < Count(r)) SetSelection(hwnd, r, i, false);
    }
    return;
  }
  // In an ordinary list, moves count only after a press that began on the items.
  if (r.drag != Drag::Items) return;
  int i;
  // Above or below the rows the next hidden item is chosen, so SetSelection scrolls by one row for
  // each mouse message.
  if (p.y < l.items.top)
    i = r.top - 1;
  else if (p.y >= l.items.top + l.rows * r.itemHeight)
    i = r.top + l.rows;
  else
    i = ItemAtY(r, l, p.y);
  SetSelection(hwnd, r, std::clamp(i, 0, Count(r) - 1), true);
}

void OnButtonDown(HWND hwnd, ListRecord& r, POINT p, bool dbl) {
  if (r.view) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    // The view holds the mouse capture, so clicks anywhere outside arrive here too.
    if (!PtInRect(&rc, p)) {
      // A click elsewhere cancels. The combo box destroys this list: r is gone after.
      SendMessage(r.combo, kComboDropDownEnd, FALSE, 0);
      return;
    }
    if (PressScrollBar(hwnd, r, p)) return;
    FollowMouse(hwnd, r, p);
    return;
  }
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // SetFocus runs the owner's focus handlers, which may destroy this list.
  if (Rec(hwnd) != &r) return;
  if (PressScrollBar(hwnd, r, p)) return;
  Layout l = LayoutOf(hwnd, r);
  if (!PtInRect(&l.items, p)) return;
  int i = ItemAtY(r, l, p.y);
  r.drag = Drag::Items;
  SetCapture(hwnd);
  // A press on the blank space below the last item still starts a drag but selects nothing.
  if (i < Count(r)) {
    SetSelection(hwnd, r, i, true);
    // The selection change has already been reported to the owner, which may have destroyed the
    // list, so the record is checked again.
    if (dbl && Rec(hwnd) == &r) Notify(hwnd, r, LBN_DBLCLK);
  }
}

void OnButtonUp(HWND hwnd, ListRecord& r, POINT p) {
  if (r.view) {
    // Read before EndDrag clears it: letting go of the scroll bar must not choose the item beneath
    // the mouse.
    bool wasBar = r.drag == Drag::Thumb || r.drag == Drag::Arrow;
    EndDrag(hwnd, r, true);
    if (wasBar) return;
    Layout l = LayoutOf(hwnd, r);
    // Released over an item: that item is chosen (and this list destroyed). Elsewhere
    // the list stays open.
    if (PtInRect(&l.items, p) && ItemAtY(r, l, p.y) < Count(r))
      SendMessage(r.combo, kComboDropDownEnd, TRUE, 0);
    return;
  }
  if (r.drag != Drag::None) EndDrag(hwnd, r, false);
}

// ---- Creation and focus ----------------------------------------------------------------

void OnCreate(HWND hwnd, ListRecord& r, const CREATESTRUCT* cs) {
  // The creation parameter is read only when a combo box creates the list.
  if (cs && cs->lpCreateParams && RecordOf<void>(cs->hwndParent, ComboBoxProc)) {
    auto* p = static_cast<const DropDownParams*>(cs->lpCreateParams);
    // The parameter is accepted only when it names the parent that is creating this list.
    if (p->combo == cs->hwndParent) {
      r.combo = p->combo;
      // With a store given, this list becomes the drop-down view of it. Without one it is the
      // combo's store list itself and goes on with the ordinary setup below.
      if (ListRecord* store = p->store ? Rec(p->store) : nullptr) {
        r.view = true;
        r.shared = &store->own;
        // Selection, caret, height and font are copies made at creation, unlike the items, which
        // are shared.
        r.sel = store->sel;
        r.caret = store->caret;
        r.itemHeight = store->itemHeight;
        r.font = store->font;
        return;  // placed and sized by the combo box
      }
    }
  }
  r.itemHeight = FontLineHeight(0);
  // The owner is asked once, at creation, since all items have the same height.
  if (OwnerDraw(hwnd) && !r.combo) {
    MEASUREITEMSTRUCT m;
    m.CtlType = ODT_LISTBOX;
    m.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    m.itemID = 0;
    RECT rc;
    GetClientRect(hwnd, &rc);
    m.itemWidth = static_cast<UINT>(rc.right - rc.left);
    // Filled in beforehand with the font's line height, so an owner that does not answer leaves a
    // usable value.
    m.itemHeight = static_cast<UINT>(r.itemHeight);
    if (HWND parent = GetParent(hwnd))
      SendMessage(parent, WM_MEASUREITEM, static_cast<WPARAM>(m.CtlID),
                  reinterpret_cast<LPARAM>(&m));
    if (m.itemHeight > 0) r.itemHeight = static_cast<int>(m.itemHeight);
  }
  FitIntegralHeight(hwnd, r);
}

void OnFocus(HWND hwnd, ListRecord& r, bool gained) {
  r.focused = gained;
  // Losing the focus in mid-drag ends the drag and gives the capture back.
  if (!gained && r.drag != Drag::None) EndDrag(hwnd, r, false);
  if (OwnerDraw(hwnd))
    DrawItemNow(hwnd, r, r.caret, ODA_FOCUS);
  else
    Invalidate(hwnd, r);
  // The lists inside a combo box do not report focus changes themselves.
  if (!r.combo) Notify(hwnd, r, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

void OnVScroll(HWND hwnd, ListRecord& r, WPARAM code, LPARAM lParam) {
  Layout l = LayoutOf(hwnd, r);
  switch (code) {
    case SB_LINEUP:
      ScrollBy(hwnd, r, ScrollPart::LineUp, l);
      break;
    case SB_LINEDOWN:
      ScrollBy(hwnd, r, ScrollPart::LineDown, l);
      break;
    case SB_PAGEUP:
      ScrollBy(hwnd, r, ScrollPart::PageUp, l);
      break;
    case SB_PAGEDOWN:
      ScrollBy(hwnd, r, ScrollPart::PageDown, l);
      break;
    case SB_TOP:
      SetTop(hwnd, r, 0);
      break;
    case SB_BOTTOM:
      SetTop(hwnd, r, MaxTop(r, l));
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // The thumb position comes in the low word of lParam, in units of items.
      SetTop(hwnd, r, LOWORD(static_cast<std::uintptr_t>(lParam)));
      break;
    default:
      break;
  }
}

}  // namespace

// ---- The procedure ---------------------------------------------------------------------

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ListRecord* r = ManageRecord<ListRecord>(hwnd, message, ListBoxProc);
  if (message == WM_GETDLGCODE) return DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (!r) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      OnCreate(hwnd, *r, reinterpret_cast<const CREATESTRUCT*>(lParam));
      return 0;
    case WM_DESTROY:
      // A view must not announce or clear items that belong to the store list.
      if (!r->view) {
        for (int i = 0; i < Count(*r); ++i) DeleteItemNotice(hwnd, *r, i);
        r->own.clear();
      }
      return 0;
    case WM_PAINT:
      Paint(hwnd, *r);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_SIZE:
      // Passing the current top clamps it again: a taller window has a smaller MaxTop, and rows
      // would otherwise stay blank at the end.
      SetTop(hwnd, *r, r->top);
      return 0;
    case WM_SETFONT:
      r->font = static_cast<HFONT>(wParam);
      // Owner-drawn heights come from the owner, and a combo box sets those of its lists, so only
      // a plain list follows the font.
      if (!OwnerDraw(hwnd) && !r->combo) {
        r->itemHeight = FontLineHeight(r->font);
        FitIntegralHeight(hwnd, *r);
      }
      if (LOWORD(static_cast<std::uintptr_t>(lParam))) Invalidate(hwnd, *r);
      return 0;
    case WM_GETFONT:
      return r->font;
    case WM_SETREDRAW:
      r->redraw = wParam != 0;
      // Changes made while drawing was off were not invalidated, so everything is repainted now.
      if (r->redraw) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ENABLE:
      Invalidate(hwnd, *r);
      return 0;
    case WM_SETFOCUS:
      OnFocus(hwnd, *r, true);
      return 0;
    case WM_KILLFOCUS:
      OnFocus(hwnd, *r, false);
      return 0;
    case WM_CANCELMODE:
      if (r->drag != Drag::None) EndDrag(hwnd, *r, false);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, *r, wParam);
      return 0;
    case WM_CHAR:
      OnChar(hwnd, *r, wParam);
      return 0;
    case WM_LBUTTONDOWN:
      OnButtonDown(hwnd, *r, MAKEPOINT(lParam), false);
      return 0;
    case WM_LBUTTONDBLCLK:
      OnButtonDown(hwnd, *r, MAKEPOINT(lParam), true);
      return 0;
    case WM_MOUSEMOVE:
      FollowMouse(hwnd, *r, MAKEPOINT(lParam));
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(hwnd, *r, MAKEPOINT(lParam));
      return 0;
    case WM_VSCROLL:
      OnVScroll(hwnd, *r, wParam, lParam);
      return 0;
    case kDropDownTrack:
      // Drops any earlier drag and takes the mouse, so the view sees moves and clicks wherever
      // they happen.
      r->drag = Drag::None;
      SetCapture(hwnd);
      return 0;

    case LB_ADDSTRING:
      return AddString(hwnd, *r, lParam);
    case LB_INSERTSTRING:
      return InsertString(hwnd, *r, wParam, lParam);
    case LB_DELETESTRING:
      return DeleteString(hwnd, *r, wParam);
    case LB_RESETCONTENT:
      ResetContent(hwnd, *r);
      return 0;
    case LB_GETCOUNT:
      return Count(*r);
    case LB_GETCURSEL:
      return r->sel;
    case LB_SETCURSEL: {
      int i = static_cast<std::int16_t>(wParam);
      if (i < -1 || i >= Count(*r)) return LB_ERR;
      SetSelection(hwnd, *r, i, false);
      // Clearing the selection with -1 also returns LB_ERR, although it worked.
      return i < 0 ? LB_ERR : i;
    }
    case LB_GETSEL: {
      int i = static_cast<std::int16_t>(wParam);
      if (i < 0 || i >= Count(*r)) return LB_ERR;
      return i == r->sel ? 1 : 0;
    }
    case LB_SETSEL:
    case LB_GETSELCOUNT:
      return LB_ERR;  // multiple selection is not offered
    case LB_GETTEXT:
      return GetText(hwnd, *r, wParam, lParam);
    case LB_GETTEXTLEN: {
      int i = static_cast<std::int16_t>(wParam);
      if (i < 0 || i >= Count(*r)) return LB_ERR;
      return HasStrings(hwnd)
                 ? static_cast<LRESULT>(r->items()[static_cast<std::size_t>(i)].text.size())
                 : static_cast<LRESULT>(sizeof(DWORD));
    }
    case LB_FINDSTRING:
      return FindItem(hwnd, *r, static_cast<std::int16_t>(wParam), lParam, false);
    case LB_FINDSTRINGEXACT:
      return FindItem(hwnd, *r, static_cast<std::int16_t>(wParam), lParam, true);
    case LB_SELECTSTRING: {
      int i = FindItem(hwnd, *r, static_cast<std::int16_t>(wParam), lParam, false);
      if (i >= 0) SetSelection(hwnd, *r, i, false);
      return i;
    }
    case LB_DIR:
      return Dir(hwnd, *r, wParam, lParam);
    case LB_GETTOPINDEX:
      return r->top;
    case LB_SETTOPINDEX: {
      int i = static_cast<std::int16_t>(wParam);
      // Index 0 is accepted even for an empty list; LB_GETITEMRECT makes the same exception.
      if (i < 0 || (i >= Count(*r) && i != 0)) return LB_ERR;
      SetTop(hwnd, *r, i);
      return LB_OKAY;
    }
    case LB_GETITEMRECT: {
      int i = static_cast<std::int16_t>(wParam);
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || i < 0 || (i >= Count(*r) && i != 0)) return LB_ERR;
      *rect = ItemRect(*r, LayoutOf(hwnd, *r), i);
      return LB_OKAY;
    }
    case LB_GETITEMDATA: {
      int i = static_cast<std::int16_t>(wParam);
      if (i < 0 || i >= Count(*r)) return LB_ERR;
      return static_cast<LRESULT>(r->items()[static_cast<std::size_t>(i)].data);
    }
    case LB_SETITEMDATA: {
      int i = static_cast<std::int16_t>(wParam);
      if (i < 0 || i >= Count(*r)) return LB_ERR;
      r->items()[static_cast<std::size_t>(i)].data = static_cast<DWORD>(lParam);
      return LB_OKAY;
    }
    case LB_GETCARETINDEX:
      return r->caret;
    case LB_SETCARETINDEX: {
      int i = static_cast<std::int16_t>(wParam);
      if (i < 0 || i >= Count(*r)) return LB_ERR;
      // Moves the focus rectangle only; the selection stays and the owner hears nothing.
      r->caret = i;
      EnsureVisible(hwnd, *r, i);
      Invalidate(hwnd, *r);
      return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
      return r->itemHeight;
    case LB_SETITEMHEIGHT: {
      int h = LOWORD(static_cast<std::uintptr_t>(lParam));
      // The height applies to the whole list, and only 1 to 255 is accepted.
      if (h <= 0 || h > 255) return LB_ERR;
      r->itemHeight = h;
      Invalidate(hwnd, *r);
      return LB_OKAY;
    }
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace detail
}  // namespace w16
