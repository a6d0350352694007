// MessageBox: a modal dialog built by the layer, sized to its wrapped text, with an icon
// and a row of push buttons; it takes its colours from its owner (CTLCOLOR_MSGBOX).
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/user.h"

namespace w16 {
namespace detail {
namespace {

constexpr const char* kFontFace = "MS Sans Serif";
constexpr int kFontPoints = 8;
constexpr int kIconSize = 32;
constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;

struct Button {
  int id;
  const char* text;
};

std::vector<Button> ButtonsFor(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
      return {{IDOK, "OK"}};
  }
}

WORD IconFor(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return 32513;  // IDI_HAND
    case MB_ICONQUESTION:
      return 32514;  // IDI_QUESTION
    case MB_ICONEXCLAMATION:
      return 32515;  // IDI_EXCLAMATION
    case MB_ICONASTERISK:
      return 32516;  // IDI_ASTERISK
    default:
      return 0;
  }
}

struct Box {
  std::string text;
  UINT type = 0;
  HWND owner = 0;
  RECT textRect;
  POINT iconAt;
  WORD icon = 0;
  HFONT font = 0;
  std::vector<Button> buttons;
};

// The message boxes up now, innermost last, for message_box_facts.
struct OpenBox {
  HWND dialog;
  const Box* box;
  std::string caption;
};
std::vector<OpenBox>& open_boxes() {
  static std::vector<OpenBox> boxes;
  return boxes;
}

Box* BoxOf(HWND dialog) {
  auto st = DialogOf(dialog);
  return st ? static_cast<Box*>(st->internal) : nullptr;
}

bool HasButton(const Box& box, int id) {
  for (const Button& b : box.buttons)
    if (b.id == id) return true;
  return false;
}

// The owner colours the box; without an owner (or an answer) the defaults apply.
HBRUSH AskColours(HWND dialog, const Box& box, HDC dc) {
  LPARAM lp = MAKELPARAM(dialog, CTLCOLOR_MSGBOX);
  LRESULT brush = 0;
  if (box.owner && IsWindow(box.owner)) brush = SendMessage(box.owner, WM_CTLCOLOR, dc, lp);
  if (!brush) brush = DefWindowProc(dialog, WM_CTLCOLOR, dc, lp);
  return static_cast<HBRUSH>(brush);
}

void Paint(HWND dialog, const Box& box) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog, &ps);
  AskColours(dialog, box, dc);
  HGDIOBJ old = SelectObject(dc, box.font);
  RECT r = box.textRect;
  DrawText(dc, box.text.c_str(), -1, &r, kTextFormat);
  SelectObject(dc, old);
  if (box.icon) DrawIcon(dc, box.iconAt.x, box.iconAt.y, LoadIcon(0, MAKEINTRESOURCE(box.icon)));
  EndPaint(dialog, &ps);
}

// Escape and the Close command arrive as IDCANCEL: they give IDCANCEL where the box has
// a Cancel button, IDNO where it has No (so Escape on "Abort picture computing?" keeps
// computing), IDOK for a box with only OK; otherwise they do nothing.
int CancelResult(const Box& box) {
  if (HasButton(box, IDCANCEL)) return IDCANCEL;
  if (HasButton(box, IDNO)) return IDNO;
  if ((box.type & MB_TYPEMASK) == MB_OK) return IDOK;
  return 0;
}

BOOL MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  Box* box = BoxOf(dialog);
  if (!box) return FALSE;
  switch (message) {
    case WM_INITDIALOG: {
      std::size_t def = (box->type & MB_DEFMASK) >> 8;
      if (def >= box->buttons.size()) def = 0;
      int id = box->buttons[def].id;
      SendMessage(dialog, DM_SETDEFID, static_cast<WPARAM>(id), 0);
      if (!(box->type & MB_NOFOCUS)) DlgSetFocus(dialog, GetDlgItem(dialog, id));
      return FALSE;
    }
    case WM_COMMAND: {
      int id = wParam;
      if (id == IDCANCEL) {
        if (int r = CancelResult(*box)) EndDialog(dialog, r);
      } else if (HasButton(*box, id)) {
        EndDialog(dialog, id);
      }
      return TRUE;
    }
    case WM_CTLCOLOR: {
      // The buttons and the box share the owner's colours.
      WORD type = HIWORD(static_cast<std::uintptr_t>(lParam));
      if (type == CTLCOLOR_DLG || type == CTLCOLOR_BTN || type == CTLCOLOR_STATIC)
        return static_cast<BOOL>(AskColours(dialog, *box, wParam));
      return FALSE;
    }
    case WM_PAINT:
      Paint(dialog, *box);
      return TRUE;
    default:
      return FALSE;
  }
}

int TextWidth(HDC dc, const char* text) {
  SIZE s;
  GetTextExtentPoint(dc, text, lstrlen(text), &s);
  return s.cx;
}

// Sizes the box to its text and buttons and centres it on the screen.
void Layout(Box& box, const std::string& caption, DialogLayout& L) {
  int bx = L.baseX, by = L.baseY;
  int marginX = bx * 2, marginY = (by + 1) / 2 + 4;
  int gap = bx + bx / 2;
  int buttonH = (14 * by + 4) / 8;
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  int maxText = std::clamp(sw * 5 / 8 - 4 * marginX, 8 * bx, 60 * bx);

  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, L.font);
  RECT calc{0, 0, maxText, 0};
  DrawText(dc, box.text.empty() ? " " : box.text.c_str(), -1, &calc, kTextFormat | DT_CALCRECT);
  int textW = std::max(0, calc.right - calc.left), textH = std::max(by, calc.bottom - calc.top);
  int buttonW = 10 * bx;
  for (const Button& b : box.buttons) buttonW = std::max(buttonW, TextWidth(dc, b.text) + 4 * bx);
  int captionW = TextWidth(dc, caption.c_str()) + 8 * bx;
  SelectObject(dc, old);
  ReleaseDC(0, dc);

  int n = static_cast<int>(box.buttons.size());
  int rowW = n * buttonW + (n - 1) * gap;
  int iconW = box.icon ? kIconSize + marginX : 0;
  int contentH = std::max(textH, box.icon ? kIconSize : 0);
  int width = std::max({marginX + iconW + textW + marginX, rowW + 2 * marginX, captionW});
  int height = marginY + contentH + marginY + buttonH + marginY;

  box.iconAt = POINT{marginX, marginY};
  int textTop = marginY + (box.icon && textH < kIconSize ? (kIconSize - textH) / 2 : 0);
  box.textRect = RECT{marginX + iconW, textTop, marginX + iconW + textW, textTop + textH};

  int left = (sw - width) / 2, top = (sh - height) / 2;
  L.client = RECT{left, top, left + width, top + height};
  int x = (width - rowW) / 2, y = height - marginY - buttonH;
  for (int i = 0; i < n; ++i) {
    const Button& b = box.buttons[static_cast<std::size_t>(i)];
    DialogLayout::Item it;
    it.className = "button";
    it.id = static_cast<WORD>(b.id);
    bool isDefault = static_cast<std::size_t>(i) == ((box.type & MB_DEFMASK) >> 8) ||
                     (((box.type & MB_DEFMASK) >> 8) >= box.buttons.size() && i == 0);
    it.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
               (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    it.rect = RECT{x, y, x + buttonW, y + buttonH};
    it.text = b.text;
    L.items.push_back(std::move(it));
    x += buttonW + gap;
  }
}

}  // namespace
}  // namespace detail

using namespace detail;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (owner && !IsWindow(owner)) owner = 0;
  Box box;
  box.text = text ? text : "";
  box.type = type;
  box.buttons = ButtonsFor(type);
  box.icon = IconFor(type);
  std::string title = caption ? caption : "Error";

  DialogLayout L;
  L.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  if (type & MB_SYSTEMMODAL) L.exStyle |= WS_EX_TOPMOST;
  L.caption = title;
  L.font = CreateDialogFont(kFontFace, kFontPoints, &L.baseX, &L.baseY, &L.ownsFont);
  box.font = L.font;
  Layout(box, title, L);

  // The top-level window the box belongs to gets its colour question.
  HWND top = owner;
  while (top && (GetWindowLong(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
  box.owner = top;

  // WM_INITDIALOG finds the box's data through the dialog's record, so it is attached by
  // the first message the dialog procedure sees.
  struct Attach {
    static BOOL Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
      if (message == WM_INITDIALOG)
        if (auto st = DialogOf(dialog)) st->internal = reinterpret_cast<Box*>(lParam);
      return MessageBoxProc(dialog, message, wParam, lParam);
    }
  };
  HWND dialog =
      CreateDialogFromLayout(L, 0, top, &Attach::Proc, reinterpret_cast<LPARAM>(&box), true);
  if (!dialog) return 0;

  // Without an owner, a task-modal (or system-modal) box holds every other window.
  std::vector<HWND> held;
  if (!top && (type & (MB_TASKMODAL | MB_SYSTEMMODAL))) {
    for (HWND w = GetTopWindow(0); w; w = GetWindow(w, GW_HWNDNEXT))
      if (w != dialog && IsWindowEnabled(w)) held.push_back(w);
    for (HWND w : held) EnableWindow(w, FALSE);
  }
  open_boxes().push_back(OpenBox{dialog, &box, title});
  int result = RunModal(dialog, top);
  std::erase_if(open_boxes(), [&](const OpenBox& b) { return b.box == &box; });
  for (HWND w : held)
    if (IsWindow(w)) EnableWindow(w, TRUE);
  return result > 0 ? result : 0;
}

namespace detail {

bool message_box_facts(HWND dialog, MessageBoxFacts* facts) {
  for (const OpenBox& b : open_boxes()) {
    if (b.dialog != dialog) continue;
    if (facts) *facts = MessageBoxFacts{b.box->owner, b.box->text, b.caption, b.box->type};
    return true;
  }
  return false;
}

}  // namespace detail

}  // namespace w16
