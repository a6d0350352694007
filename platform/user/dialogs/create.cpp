// Making dialogs: templates laid out in pixels from the font's character size, the
// dialog window and its controls in template order, WM_INITDIALOG, and the modal loop.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/user.h"

namespace w16 {
namespace detail {

void AttachDialogState(HWND hwnd, std::shared_ptr<DialogState> st);

namespace {

// a * b / c rounded half away from zero, as dialog-unit conversion is defined.
int MulDivRound(int a, int b, int c) {
  if (c == 0) return 0;
  long long p = static_cast<long long>(a) * b;
  long long half = c / 2;
  long long q = p >= 0 ? (p + half) / c : -((-p + half) / c);
  return static_cast<int>(std::clamp<long long>(q, -32768, 32767));
}

struct BaseUnits {
  int x = 0, y = 0;
};

BaseUnits MeasureFont(HFONT font) {
  BaseUnits b;
  HDC dc = GetDC(0);
  HGDIOBJ old = font ? SelectObject(dc, font) : 0;
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  if (old) SelectObject(dc, old);
  ReleaseDC(0, dc);
  b.x = std::max(1, tm.tmAveCharWidth);
  b.y = std::max(1, tm.tmHeight);
  return b;
}

RECT UnitsToPixels(int x, int y, int cx, int cy, const BaseUnits& b) {
  int left = MulDivRound(x, b.x, 4), top = MulDivRound(y, b.y, 8);
  return RECT{left, top, left + MulDivRound(cx, b.x, 4), top + MulDivRound(cy, b.y, 8)};
}

// Keeps the dialog on the screen, its caption included.
void KeepOnScreen(RECT& client, DWORD style) {
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  int top = (style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
  int w = client.right - client.left, h = client.bottom - client.top;
  int x = std::max(0, std::min(client.left, sw - w));
  int y = std::max(top, std::min(client.top, sh - h));
  client = RECT{x, y, x + w, y + h};
}

HWND TopLevelOwner(HWND owner) {
  HWND top = owner;
  while (top && (GetWindowLong(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
  return IsWindow(top) ? top : 0;
}

}  // namespace

HFONT CreateDialogFont(const std::string& face, int points, int* baseX, int* baseY, bool* owned) {
  HFONT font = 0;
  *owned = false;
  if (!face.empty()) {
    // Points at the 96 dots per inch of the desktop.
    int pixels = MulDivRound(std::max(1, points), 96, 72);
    font = CreateFont(-pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, face.c_str());
    *owned = font != 0;
  }
  if (!font) font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  BaseUnits b = MeasureFont(font);
  *baseX = b.x;
  *baseY = b.y;
  return font;
}

bool LayoutFromTemplate(const DialogTemplate& tmpl, HWND owner, DialogLayout* out) {
  DialogLayout& L = *out;
  L = DialogLayout{};
  L.style = tmpl.style;
  L.caption = tmpl.caption;
  L.font = CreateDialogFont((tmpl.style & DS_SETFONT) ? tmpl.fontName : std::string(),
                            tmpl.pointSize, &L.baseX, &L.baseY, &L.ownsFont);
  BaseUnits b{L.baseX, L.baseY};

  RECT client = UnitsToPixels(tmpl.x, tmpl.y, tmpl.cx, tmpl.cy, b);
  if (!(tmpl.style & DS_ABSALIGN)) {
    // Positions count from the owner's client area.
    POINT origin{0, 0};
    if (HWND top = TopLevelOwner(owner)) ClientToScreen(top, &origin);
    OffsetRect(&client, origin.x, origin.y);
  }
  KeepOnScreen(client, tmpl.style);
  L.client = client;

  for (const DialogItem& item : tmpl.controls) {
    DialogLayout::Item it;
    it.className = item.className;
    it.id = static_cast<WORD>(item.id);
    it.style = item.style;
    it.rect = UnitsToPixels(item.x, item.y, item.cx, item.cy, b);
    it.text = item.text;
    L.items.push_back(std::move(it));
  }
  return true;
}

HWND CreateDialogFromLayout(DialogLayout& L, HINSTANCE instance, HWND owner, DialogProc proc,
                            LPARAM param, bool modal) {
  EnsureDialogClass();
  auto st = std::make_shared<DialogState>();
  st->proc = proc;
  st->font = L.font;
  st->ownsFont = L.ownsFont;
  st->baseX = L.baseX;
  st->baseY = L.baseY;
  st->modal = modal;
  L.ownsFont = false;  // the dialog's record owns it from here

  DWORD exStyle = L.exStyle;
  if (modal) exStyle |= WS_EX_W16_MODAL;
  if (L.style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  DWORD style = (L.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
  RECT wr = L.client;
  AdjustWindowRectEx(&wr, style, FALSE, exStyle);
  HWND dialog = CreateWindowEx(exStyle, kDialogClassName, L.caption.c_str(), style, wr.left, wr.top,
                               wr.right - wr.left, wr.bottom - wr.top, TopLevelOwner(owner), 0,
                               instance, nullptr);
  if (!dialog) {
    if (st->ownsFont) DeleteObject(st->font);
    return 0;
  }
  AttachDialogState(dialog, st);  // from here WM_NCDESTROY releases the font
  const bool setFont = (L.style & DS_SETFONT) != 0;
  if (setFont) SendMessage(dialog, WM_SETFONT, st->font, FALSE);

  // Template order is creation order, and so Z order and tab order.
  for (const DialogLayout::Item& it : L.items) {
    DWORD cstyle = (it.style | WS_CHILD) & ~(WS_POPUP | WS_VISIBLE);
    HWND c = CreateWindowEx(WS_EX_NOPARENTNOTIFY, it.className.c_str(), it.text.c_str(), cstyle,
                            it.rect.left, it.rect.top, it.rect.right - it.rect.left,
                            it.rect.bottom - it.rect.top, dialog, it.id, instance, nullptr);
    if (!c || !IsWindow(dialog)) {
      // A dialog with a control missing is no use to its procedure.
      if (IsWindow(dialog)) DestroyWindow(dialog);
      return 0;
    }
    if (setFont) SendMessage(c, WM_SETFONT, st->font, FALSE);
    if (it.style & WS_VISIBLE) ShowWindow(c, SW_SHOWNA);
    if (!st->defId && (DlgCode(c) & DLGC_DEFPUSHBUTTON)) st->defId = it.id;
  }
  if (!IsWindow(dialog)) return 0;

  HWND first = GetNextDlgTabItem(dialog, 0, FALSE);
  LRESULT setDefault = SendMessage(dialog, WM_INITDIALOG, first, param);
  if (!IsWindow(dialog)) return 0;
  bool shows = modal || (L.style & WS_VISIBLE);
  if (setDefault && first && IsWindow(first)) {
    st->focusSave = first;
    // A hidden modeless dialog takes the focus when it is shown and activated.
    if (shows && !st->ended) DlgSetFocus(dialog, first);
  }
  if (!modal && (L.style & WS_VISIBLE) && IsWindow(dialog)) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    // Shown whole at once, even to a caller that pumps no messages for a while.
    UpdateWindow(dialog);
  }
  return IsWindow(dialog) ? dialog : 0;
}

int RunModal(HWND dialog, HWND owner) {
  std::shared_ptr<DialogState> st = DialogOf(dialog);
  if (!st) return -1;
  HWND top = TopLevelOwner(owner);
  bool disabledOwner = false;
  if (top && top != dialog && IsWindowEnabled(top)) {
    EnableWindow(top, FALSE);
    disabledOwner = true;
  }
  if (!st->ended && IsWindow(dialog)) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
  }
  MSG msg;
  while (!st->ended && IsWindow(dialog)) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      // The quit message belongs to the outer loop: put it back and close as Cancel would.
      PostQuitMessage(static_cast<int>(msg.wParam));
      if (IsWindow(dialog)) SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
      if (!st->endCalled) {
        st->ended = st->endCalled = true;
        st->result = IDCANCEL;
      }
      break;
    }
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  // The owner is enabled again before the dialog goes, so activation returns to it.
  if (disabledOwner && IsWindow(top)) EnableWindow(top, TRUE);
  if (IsWindow(dialog)) {
    if (top && IsWindow(top) && GetActiveWindow() == dialog) SetActiveWindow(top);
    DestroyWindow(dialog);
  }
  return st->endCalled ? st->result : -1;
}

}  // namespace detail

using namespace detail;

int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DialogProc proc, LPARAM param) {
  const DialogTemplate* tmpl = FindDialogTemplate(name);
  if (!tmpl) return -1;
  DialogLayout layout;
  if (!LayoutFromTemplate(*tmpl, owner, &layout)) return -1;
  HWND dialog = CreateDialogFromLayout(layout, instance, owner, proc, param, true);
  if (!dialog) return -1;
  return RunModal(dialog, owner);
}

int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DialogProc proc) {
  return DialogBoxParam(instance, name, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DialogProc proc, LPARAM param) {
  const DialogTemplate* tmpl = FindDialogTemplate(name);
  if (!tmpl) return 0;
  DialogLayout layout;
  if (!LayoutFromTemplate(*tmpl, owner, &layout)) return 0;
  return CreateDialogFromLayout(layout, instance, owner, proc, param, false);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DialogProc proc) {
  return CreateDialogParam(instance, name, owner, proc, 0);
}

BOOL EndDialog(HWND dialog, int result) {
  std::shared_ptr<DialogState> st = DialogOf(dialog);
  if (!st) return FALSE;
  st->result = result;
  st->ended = true;
  st->endCalled = true;
  // A modeless dialog has no loop to leave: it is only hidden.
  if (!st->modal) ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

void MapDialogRect(HWND dialog, RECT* rect) {
  if (!rect) return;
  std::shared_ptr<DialogState> st = DialogOf(dialog);
  if (!st) return;
  BaseUnits b{st->baseX, st->baseY};
  rect->left = MulDivRound(rect->left, b.x, 4);
  rect->right = MulDivRound(rect->right, b.x, 4);
  rect->top = MulDivRound(rect->top, b.y, 8);
  rect->bottom = MulDivRound(rect->bottom, b.y, 8);
}

LONG GetDialogBaseUnits() {
  BaseUnits b = MeasureFont(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  return MAKELONG(static_cast<WORD>(b.x), static_cast<WORD>(b.y));
}

}  // namespace w16
