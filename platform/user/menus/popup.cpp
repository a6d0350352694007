// Popup menus on the screen: the layout of their items, the window class of the popup
// surfaces (placed exactly, taking no focus) and their painting.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/rect_ops.h"
#include "platform/user/menus/menu.h"
#include "platform/user/menus/menu_state.h"
#include "platform/user/user.h"
#include "platform/user/user_state.h"

namespace w16 {
namespace detail {

// These two are declared locally for EnsurePopupClass, so they must be kept in step with their
// definitions.
std::shared_ptr<WindowClass> FindClass(HINSTANCE instance, LPCSTR name);
WORD RegisterClassInternal(const WNDCLASS* wc, bool system);

namespace {

constexpr const char* kPopupClass = "W16PopupMenu";
// Window extra bytes: the menu shown, and the selected item (-1 for none).
constexpr int kMenuWord = 0;
// The menu handle takes the first 16-bit word, so the selection starts at byte 2. Together they
// fill the 4 extra bytes that EnsurePopupClass requests.
constexpr int kSelectionWord = 2;

struct TextWidths {
  int left = 0;
  int right = 0;
};

// Measures in whatever font is selected in `dc`, so the caller must select the menu font first or
// the columns will not match the painted text.
TextWidths Measure(HDC dc, const MenuItem& it) {
  ItemText t = SplitItemText(it.text);
  auto width = [&](const std::string& s) {
    if (s.empty()) return 0;
    RECT r{0, 0, 0, 0};
    DrawText(dc, s.c_str(), static_cast<int>(s.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return r.right - r.left;
  };
  return TextWidths{width(t.left), width(t.right)};
}

// The column where right-hand parts ("Alt+F4") start, in client coordinates.
int RightColumn(Menu* m, const PopupMetrics& pm) {
  HDC dc = GetDC(0);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  int widest = 0;
  for (const MenuItem& it : m->items)
    if (!(it.flags & MF_SEPARATOR)) widest = std::max(widest, Measure(dc, it).left);
  ReleaseDC(0, dc);
  // Has to agree with the width in LayoutPopup. With a check margin of 16, a widest text of 40 and
  // a gap of 12 the column is 69. If the widest right part is 50, LayoutPopup makes the window 136
  // wide, and the space from 69 to the arrow margin at 119 is exactly 50.
  return 1 + pm.checkWidth + widest + pm.tabGap;
}

void DrawCheck(HDC dc, const RECT& r, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  // The strokes run from 4 to 13 pixels into the item, inside the 16-pixel check margin.
  int x = r.left + 4, y = (r.top + r.bottom) / 2;
  // Three pixels thick, heavy like the menu's text.
  for (int k = 0; k < 3; ++k) {
    MoveToEx(dc, x, y - 2 + k, nullptr);
    LineTo(dc, x + 3, y + 1 + k);
    LineTo(dc, x + 9, y - 5 + k);
  }
  // The pen must be out of the DC before it is deleted, since GDI does not free a selected object.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawArrow(HDC dc, const RECT& r, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  int x = r.right - 10, y = (r.top + r.bottom) / 2;
  // Four vertical strokes form a triangle pointing right. LineTo leaves out its end point, so they
  // are 7, 5, 3 and 1 pixels long.
  for (int k = 0; k < 4; ++k) {
    MoveToEx(dc, x + k, y - 3 + k, nullptr);
    LineTo(dc, x + k, y + 4 - k);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Paints from the stored menu handle and not from a kept pointer, so if the menu is destroyed
// while its window is open, only the background and frame appear.
void PaintPopup(HWND hwnd, HDC dc) {
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_MENU));
  HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  HBRUSH select = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
  FillRect(dc, &client, face);
  RECT sides[4] = {{0, 0, client.right, 1},
                   {0, client.bottom - 1, client.right, client.bottom},
                   {0, 0, 1, client.bottom},
                   {client.right - 1, 0, client.right, client.bottom}};
  for (const RECT& r : sides) FillRect(dc, &r, frame);
  Menu* m = FindMenu(GetWindowWord(hwnd, kMenuWord));
  if (m) {
    PopupMetrics pm = GetPopupMetrics();
    // Laid out again at each paint, so the rectangles follow items that changed since the window
    // opened. The window itself keeps the size it was created with.
    LayoutPopup(m);
    int column = RightColumn(m, pm);
    int selection = PopupSelection(hwnd);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < m->items.size(); ++i) {
      const MenuItem& it = m->items[i];
      RECT r = it.rect;
      if (it.flags & MF_SEPARATOR) {
        int y = (r.top + r.bottom) / 2;
        RECT line{r.left, y, r.right, y + 1};
        FillRect(dc, &line, frame);
        continue;
      }
      bool selected = static_cast<int>(i) == selection;
      if (selected) FillRect(dc, &r, select);
      // Grey wins over the selected colour, though the highlight behind the item is still drawn.
      // An item with MF_DISABLED alone looks like an enabled one.
      COLORREF color = (it.flags & MF_GRAYED) ? GetSysColor(COLOR_GRAYTEXT)
                       : selected             ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                              : GetSysColor(COLOR_MENUTEXT);
      SetTextColor(dc, color);
      ItemText t = SplitItemText(it.text);
      RECT tr{r.left + pm.checkWidth, r.top, r.right - pm.arrowWidth, r.bottom};
      DrawText(dc, t.left.c_str(), static_cast<int>(t.left.size()), &tr,
               DT_SINGLELINE | DT_LEFT | DT_VCENTER);
      if (!t.right.empty()) {
        RECT rr{column, r.top, r.right - pm.arrowWidth, r.bottom};
        DrawText(dc, t.right.c_str(), static_cast<int>(t.right.size()), &rr,
                 DT_SINGLELINE | DT_LEFT | DT_VCENTER);
      }
      if (it.flags & MF_CHECKED) DrawCheck(dc, r, color);
      if (it.flags & MF_POPUP) DrawArrow(dc, r, color);
    }
    SelectObject(dc, oldFont);
  }
  DeleteObject(face);
  DeleteObject(frame);
  DeleteObject(select);
}

LRESULT PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
      HDC dc = BeginPaint(hwnd, &ps);
      PaintPopup(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_MOUSEACTIVATE:
      // A click must not activate the popup, so the active window stays as it was, while the mouse
      // message is still delivered.
      return MA_NOACTIVATE;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Called before every popup creation; the lookup makes all calls after the first registration do
// nothing.
void EnsurePopupClass() {
  if (FindClass(0, kPopupClass)) return;
  WNDCLASS wc;
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = PopupProc;
  wc.cbWndExtra = 4;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kPopupClass;
  RegisterClassInternal(&wc, true);
}

}  // namespace

PopupMetrics GetPopupMetrics() {
  PopupMetrics pm;
  HDC dc = GetDC(0);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  ReleaseDC(0, dc);
  // The floors keep rows and gap usable with a tiny font. A text height of 16 and an average width
  // of 7 give rows of 20 and a gap of 14. The other metrics keep their defaults.
  pm.itemHeight = std::max(16, tm.tmHeight + 4);
  pm.tabGap = std::max(8, 2 * tm.tmAveCharWidth);
  return pm;
}

// Stores each item's rectangle in the menu as well as returning the size. PopupItemAt,
// PopupItemScreenRect and SetPopupSelection read those rectangles, so a layout must have run
// before them; CreatePopupWindow does one.
SIZE LayoutPopup(Menu* m) {
  PopupMetrics pm = GetPopupMetrics();
  HDC dc = GetDC(0);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  int left = 0, right = 0;
  for (const MenuItem& it : m->items) {
    if (it.flags & MF_SEPARATOR) continue;
    TextWidths w = Measure(dc, it);
    left = std::max(left, w.left);
    right = std::max(right, w.right);
  }
  ReleaseDC(0, dc);
  // The two single pixels are the left and right frame. The gap is added only when some item has a
  // right-hand part.
  int width = 1 + pm.checkWidth + left + (right ? pm.tabGap + right : 0) + pm.arrowWidth + 1;
  int y = 1;
  for (MenuItem& it : m->items) {
    int h = (it.flags & MF_SEPARATOR) ? pm.separatorHeight : pm.itemHeight;
    it.rect = RECT{1, y, width - 1, y + h};
    y += h;
  }
  // `y` started at 1 for the top frame and one more pixel is added for the bottom. Two items of 20
  // and a separator of 8 give a height of 50; an empty menu gives 2.
  return SIZE{width, y + 1};
}

HWND CreatePopupWindow(HWND owner, HMENU menu, POINT at, const RECT& avoid, bool cascade) {
  Menu* m = FindMenu(menu);
  if (!m) return 0;
  EnsurePopupClass();
  SIZE size = LayoutPopup(m);
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  int x = at.x, y = at.y;
  // Keep the whole menu on the screen: shift it left, or open it on the other side of
  // the item it comes from.
  if (x + size.cx > sw) x = cascade ? avoid.left - size.cx : sw - size.cx;
  // On a screen 480 high, a menu 100 high asked for at 400 moves up to 380 when cascading. A
  // drop-down from an item whose top is 380 opens above it, at 280.
  if (y + size.cy > sh) y = cascade ? sh - size.cy : avoid.top - size.cy;
  // Clamped last, so when the menu fits on neither side, its top left corner stays visible.
  x = std::max(0, x);
  y = std::max(0, y);
  HWND hwnd = CreateWindowEx(WS_EX_W16_POPUPMENU | WS_EX_TOPMOST, kPopupClass, "", WS_POPUP, x, y,
                             size.cx, size.cy, owner, 0, 0, nullptr);
  if (!hwnd) return 0;
  // Both words are set before the window is shown, because painting reads them. Extra bytes start
  // as zero, which would show the first item as selected.
  SetWindowWord(hwnd, kMenuWord, menu);
  SetWindowWord(hwnd, kSelectionWord, 0xFFFF);
  // SW_SHOWNA shows the window without activating it.
  ShowWindow(hwnd, SW_SHOWNA);
  UpdateWindow(hwnd);
  return hwnd;
}

int PopupSelection(HWND popup) {
  // The sign has to be restored: 0xFFFF is stored for no selection and must come back as -1, not
  // 65535.
  return static_cast<std::int16_t>(GetWindowWord(popup, kSelectionWord));
}

void SetPopupSelection(HWND popup, int index) {
  int old = PopupSelection(popup);
  if (old == index) return;
  // Stored before the repaint below, which reads it to decide which item is highlighted.
  SetWindowWord(popup, kSelectionWord, static_cast<WORD>(index));
  Menu* m = FindMenu(GetWindowWord(popup, kMenuWord));
  if (!m) return;
  // Only the two items that changed are painted again.
  for (int i : {old, index})
    if (i >= 0 && static_cast<std::size_t>(i) < m->items.size())
      InvalidateRect(popup, &m->items[static_cast<std::size_t>(i)].rect, FALSE);
  // Paints at once instead of waiting for the message loop, so the highlight keeps up with the
  // mouse or keys.
  UpdateWindow(popup);
}

// Separators are returned like other items. The one-pixel frame belongs to no item and gives -1.
int PopupItemAt(HWND popup, POINT screen) {
  Menu* m = FindMenu(GetWindowWord(popup, kMenuWord));
  if (!m) return -1;
  POINT p = screen;
  ScreenToClient(popup, &p);
  for (std::size_t i = 0; i < m->items.size(); ++i)
    if (Contains(m->items[i].rect, p)) return static_cast<int>(i);
  return -1;
}

RECT PopupItemScreenRect(HWND popup, int index) {
  Menu* m = FindMenu(GetWindowWord(popup, kMenuWord));
  if (!m || index < 0 || static_cast<std::size_t>(index) >= m->items.size()) return RECT{};
  RECT r = m->items[static_cast<std::size_t>(index)].rect;
  // The client origin in screen coordinates is the distance by which the item's client rectangle
  // has to move.
  POINT o{0, 0};
  ClientToScreen(popup, &o);
  Offset(r, o.x, o.y);
  return r;
}

}  // namespace detail
}  // namespace w16
