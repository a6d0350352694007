// The owner-drawn lists: files as names, folders as an indented tree of folder symbols,
// places with a drive or home symbol. Colours come from the dialog's WM_CTLCOLOR, so a
// hook that colours the dialog colours the lists too.
#include <algorithm>

#include "platform/commdlg/file_dialog_state.h"
#include "platform/commdlg/name_text.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_support.h"

namespace w16::commdlg {
namespace {

using w16::detail::FillColor;

constexpr int kSymbolWidth = 16;
constexpr int kSymbolHeight = 12;
constexpr int kIndent = 8;  // per level of the tree
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kFolder = RGB(255, 255, 128);
constexpr COLORREF kFolderBack = RGB(192, 192, 0);
constexpr COLORREF kDrive = RGB(192, 192, 192);

enum class Symbol { None, OpenFolder, ClosedFolder, Drive, Home };

void Box(HDC dc, int l, int t, int r, int b, COLORREF fill) {
  FillColor(dc, RECT{l, t, r, b}, kInk);
  FillColor(dc, RECT{l + 1, t + 1, r - 1, b - 1}, fill);
}

// A symbol in the 16 by 12 cell at (x, y).
void DrawSymbol(HDC dc, Symbol symbol, int x, int y) {
  switch (symbol) {
    case Symbol::ClosedFolder:
      Box(dc, x + 1, y, x + 7, y + 3, kFolder);  // the tab
      Box(dc, x + 1, y + 2, x + 15, y + 12, kFolder);
      break;
    case Symbol::OpenFolder:
      Box(dc, x + 1, y, x + 7, y + 3, kFolderBack);
      Box(dc, x + 1, y + 2, x + 14, y + 12, kFolderBack);
      // The front leans back: each row of it starts a little further right.
      for (int row = 0; row < 6; ++row) {
        int left = x + 1 + (5 - row) / 2, right = x + 16 - row / 2;
        FillColor(dc, RECT{left, y + 6 + row, right, y + 7 + row}, row == 0 ? kInk : kFolder);
        FillColor(dc, RECT{left, y + 6 + row, left + 1, y + 7 + row}, kInk);
        FillColor(dc, RECT{right - 1, y + 6 + row, right, y + 7 + row}, kInk);
      }
      FillColor(dc, RECT{x + 1, y + 11, x + 14, y + 12}, kInk);
      break;
    case Symbol::Drive:
      Box(dc, x, y + 3, x + 16, y + 11, kDrive);
      FillColor(dc, RECT{x + 3, y + 7, x + 9, y + 8}, kInk);              // the slot
      FillColor(dc, RECT{x + 11, y + 6, x + 13, y + 8}, RGB(0, 192, 0));  // the light
      break;
    case Symbol::Home:
      for (int row = 0; row < 5; ++row)  // the roof
        FillColor(dc, RECT{x + 7 - row - 1, y + row, x + 9 + row + 1, y + row + 1}, kInk);
      Box(dc, x + 3, y + 5, x + 13, y + 12, RGB(255, 255, 255));
      FillColor(dc, RECT{x + 7, y + 8, x + 9, y + 12}, kInk);  // the door
      break;
    case Symbol::None:
      break;
  }
}

HBRUSH ListBrush(HWND dialog, const DRAWITEMSTRUCT& d) {
  return static_cast<HBRUSH>(
      SendMessage(dialog, WM_CTLCOLOR, d.hDC, MAKELPARAM(d.hwndItem, CTLCOLOR_LISTBOX)));
}

// One row: background, symbol, then the text, highlighted when selected, with the focus
// rectangle around the text.
void DrawRow(HWND dialog, const DRAWITEMSTRUCT& d, int indent, Symbol symbol,
             const std::string& text) {
  HDC dc = d.hDC;
  COLORREF oldText = GetTextColor(dc), oldBack = GetBkColor(dc);
  int oldMode = GetBkMode(dc);
  HBRUSH brush = ListBrush(dialog, d);
  if (brush)
    FillRect(dc, &d.rcItem, brush);
  else
    FillColor(dc, d.rcItem, GetBkColor(dc));
  int x = d.rcItem.left + 1 + indent;
  if (symbol != Symbol::None) {
    int h = d.rcItem.bottom - d.rcItem.top;
    DrawSymbol(dc, symbol, x, d.rcItem.top + (h - kSymbolHeight) / 2);
    x += kSymbolWidth + 3;
  }
  SIZE size;
  GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
  RECT band{x, d.rcItem.top, std::min<int>(d.rcItem.right, x + size.cx + 4), d.rcItem.bottom};
  bool selected = (d.itemState & ODS_SELECTED) != 0;
  COLORREF ink = GetTextColor(dc);
  if (d.itemState & ODS_DISABLED) ink = GetSysColor(COLOR_GRAYTEXT);
  if (selected) {
    FillColor(dc, band, GetSysColor(COLOR_HIGHLIGHT));
    ink = GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  SetTextColor(dc, ink);
  SetBkMode(dc, TRANSPARENT);
  RECT tr{band.left + 2, band.top, d.rcItem.right, band.bottom};
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &tr,
           DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (d.itemState & ODS_FOCUS) w16::detail::DrawFocusRect(dc, band);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
  SetBkMode(dc, oldMode);
}

template <class T>
const T* Row(const std::vector<T>& rows, DWORD data) {
  return data < rows.size() ? &rows[data] : nullptr;
}

}  // namespace

void MeasureItem(HWND dialog, MEASUREITEMSTRUCT& item) {
  int text = w16::detail::FontLineHeight(static_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0)));
  // Rows with a symbol are as tall as the symbol with a pixel above and below.
  item.itemHeight =
      static_cast<UINT>(item.CtlID == lst1 ? text : std::max(text, kSymbolHeight + 3));
}

void DrawItem(HWND dialog, const FileDialogState& st, const DRAWITEMSTRUCT& d) {
  if (d.itemID == 0xFFFF) {
    if (d.itemState & ODS_FOCUS) w16::detail::DrawFocusRect(d.hDC, d.rcItem);
    return;
  }
  switch (d.CtlID) {
    case lst1: {
      const auto* file = Row(st.listing.files, d.itemData);
      if (file) DrawRow(dialog, d, 1, Symbol::None, file->shown);
      break;
    }
    case lst2: {
      const auto* row = Row(st.rows, d.itemData);
      if (row)
        DrawRow(dialog, d, row->depth * kIndent,
                row->open ? Symbol::OpenFolder : Symbol::ClosedFolder, row->shown);
      break;
    }
    case cmb2: {
      const auto* place = Row(st.places, d.itemData);
      if (!place) break;
      Symbol s = place->kind == PlaceKind::Home ? Symbol::Home : Symbol::Drive;
      DrawRow(dialog, d, 0, s, ShownName(place->path));
      break;
    }
    default:
      break;
  }
}

}  // namespace w16::commdlg
