// The "button" class: push and default push buttons, check boxes, radio buttons, group
// boxes and owner-drawn buttons. A button is pressed while the mouse button is held over
// it (or Space is held) and clicks only when released inside.
#include <algorithm>

#include "platform/user/controls/control_support.h"
#include "platform/user/input.h"

namespace w16 {
namespace detail {
namespace {

// Runs all button types through one window procedure, ButtonProc, with a ButtonRecord for each
// window. Mouse and keyboard messages set the tracking flags and the pressed look; a valid release
// reaches Click, which updates the check of the automatic types and then tells the parent. State
// changes only invalidate the window, and WM_PAINT draws it from the record and the style bits.
// Focus changes and notifications run other code that may destroy the window, so the record has to
// be looked up again before it is used after them.
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The pressed flag is only the look and BM_SETSTATE can set it alone; tracking and spaceDown tell
// which input is holding the button.
struct ButtonRecord {
  WORD check = 0;         // 0, 1 or 2 (indeterminate)
  bool pressed = false;   // drawn pushed in
  bool tracking = false;  // the mouse button went down on it and is held
  // Set when Space goes down here. WM_KEYUP clicks only if it is set, so a Space pressed in
  // another control and released here does nothing.
  bool spaceDown = false;
  bool focused = false;
  HFONT font = 0;
};

// The circle mask in PaintRadioCircle has this many rows and columns, so the two must change
// together.
constexpr int kBoxSize = 12;  // check boxes and radio buttons

// The type is a number in the low style bits, not a set of flags, so it is masked out and compared
// for equality.
DWORD TypeOf(DWORD style) {
  return style & BS_TYPEMASK;
}

bool IsPush(DWORD type) {
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_USERBUTTON;
}
bool IsCheck(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
         type == BS_AUTO3STATE;
}
bool IsRadio(DWORD type) {
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Fetches the record afresh from the handle. The result can be null, and callers that use it after
// outside code has run must test it.
ButtonRecord* Rec(HWND hwnd) {
  return RecordOf<ButtonRecord>(hwnd, ButtonProc);
}

void Redraw(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
}

// ---- Painting --------------------------------------------------------------------------

// The text's rectangle when drawn with `format` inside `area`.
RECT TextRect(HDC dc, const std::string& text, const RECT& area, UINT format) {
  // DT_CALCRECT makes DrawText measure without drawing and write the size into calc; the position
  // is then worked out from the format. Centred text 40 wide in an area 100 wide starts 30 from
  // the left.
  RECT calc = area;
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &calc, format | DT_CALCRECT);
  int w = calc.right - calc.left, h = calc.bottom - calc.top;
  RECT r;
  if (format & DT_CENTER)
    r.left = area.left + (area.right - area.left - w) / 2;
  else if (format & DT_RIGHT)
    r.left = area.right - w;
  else
    r.left = area.left;
  // The height is always centred, which matches the DT_VCENTER that DrawLabel draws with.
  r.top = area.top + (area.bottom - area.top - h) / 2;
  r.right = r.left + w;
  r.bottom = r.top + h;
  return r;
}

void DrawLabel(HDC dc, HWND hwnd, const std::string& text, const RECT& area, UINT format,
               bool focused) {
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  RECT r = area;
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r,
           format | DT_SINGLELINE | DT_VCENTER);
  if (focused) {
    RECT f = TextRect(dc, text, area, format | DT_SINGLELINE);
    InflateRect(&f, 2, 1);
    // The focus rectangle is grown beyond the text, so a long label would push it out of the area
    // without this.
    IntersectRect(&f, &f, &area);
    DrawFocusRect(dc, f);
  }
}

void PaintPush(HWND hwnd, HDC dc, const ButtonRecord& b, const RECT& rc, HBRUSH brush,
               bool isDefault) {
  FillRect(dc, &rc, brush);  // the corners outside the rounded frame
  // Anything smaller has no room for the frame and face, so it stays plain background.
  if (rc.right - rc.left < 4 || rc.bottom - rc.top < 4) return;
  // The black frame with its corner pixels left out, thicker for the default button.
  FillSys(dc, RECT{rc.left + 1, rc.top, rc.right - 1, rc.top + 1}, COLOR_WINDOWFRAME);
  FillSys(dc, RECT{rc.left + 1, rc.bottom - 1, rc.right - 1, rc.bottom}, COLOR_WINDOWFRAME);
  // The side lines start one pixel below the top and end one above the bottom, which leaves the
  // corners in the background colour.
  FillSys(dc, RECT{rc.left, rc.top + 1, rc.left + 1, rc.bottom - 1}, COLOR_WINDOWFRAME);
  FillSys(dc, RECT{rc.right - 1, rc.top + 1, rc.right, rc.bottom - 1}, COLOR_WINDOWFRAME);
  RECT face{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
  // A second frame inside the first makes the border two pixels thick. In a button 50 by 14, the
  // face shrinks from (1,1)-(49,13) to (2,2)-(48,12).
  if (isDefault) {
    FrameSys(dc, face, COLOR_WINDOWFRAME);
    InflateRect(&face, -1, -1);
  }
  FillSys(dc, face, COLOR_BTNFACE);
  DrawBevel(dc, face, b.pressed, 2);
  RECT textArea{face.left + 2, face.top + 1, face.right - 3, face.bottom - 2};
  // The label moves with the face, one pixel right and down, while the button is pushed in.
  if (b.pressed) OffsetRect(&textArea, 1, 1);
  SetBkMode(dc, TRANSPARENT);
  DrawLabel(dc, hwnd, WindowTextOf(hwnd), textArea, DT_CENTER, b.focused);
}

// Draws a mask row by row: 'X' frame, 'o' inside, anything else left alone.
void DrawMask(HDC dc, int x0, int y0, const char* const* rows, int n, COLORREF frame,
              COLORREF inside) {
  for (int y = 0; y < n; ++y)
    for (int x = 0; rows[y][x]; ++x) {
      // Each row ends at its terminator, so rows may differ in length. A dot matches neither
      // letter and keeps the background that was filled before.
      char c = rows[y][x];
      if (c == 'X')
        SetPixel(dc, x0 + x, y0 + y, frame);
      else if (c == 'o')
        SetPixel(dc, x0 + x, y0 + y, inside);
    }
}

void PaintRadioCircle(HDC dc, int x, int y, bool checked, bool pressed) {
  static constexpr const char* kCircle[kBoxSize] = {"....XXXX....", "..XXooooXX..", ".XooooooooX.",
                                                    ".XooooooooX.", "XooooooooooX", "XooooooooooX",
                                                    "XooooooooooX", "XooooooooooX", ".XooooooooX.",
                                                    ".XooooooooX.", "..XXooooXX..", "....XXXX...."};
  static constexpr const char* kDot[4] = {".XX.", "XXXX", "XXXX", ".XX."};
  COLORREF inside = GetSysColor(pressed ? COLOR_BTNFACE : COLOR_WINDOW);
  DrawMask(dc, x, y, kCircle, kBoxSize, GetSysColor(COLOR_WINDOWFRAME), inside);
  // The 4 by 4 dot sits in the middle of the 12 by 12 circle, (12 - 4) / 2 = 4 from each edge. Its
  // mask has no 'o', so the last colour is not used.
  if (checked) DrawMask(dc, x + 4, y + 4, kDot, 4, GetSysColor(COLOR_WINDOWTEXT), 0);
}

void PaintCheckBox(HDC dc, int x, int y, WORD check, bool pressed) {
  RECT box{x, y, x + kBoxSize, y + kBoxSize};
  FrameSys(dc, box, COLOR_WINDOWFRAME);
  RECT in{x + 1, y + 1, x + kBoxSize - 1, y + kBoxSize - 1};
  // A pressed box takes the button colour as feedback before the check changes; an indeterminate
  // one has it all the time.
  FillSys(dc, in, (pressed || check == 2) ? COLOR_BTNFACE : COLOR_WINDOW);
  if (check == 0) return;
  // An X from corner to corner of the inside.
  COLORREF mark = GetSysColor(check == 2 ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
  // The inside is 10 pixels wide. Step 0 sets columns 0 and 9 of the top row, step 9 sets columns
  // 9 and 0 of the bottom row, so the two diagonals cross.
  int n = kBoxSize - 2;
  for (int i = 0; i < n; ++i) {
    SetPixel(dc, in.left + i, in.top + i, mark);
    SetPixel(dc, in.left + n - 1 - i, in.top + i, mark);
  }
}

void PaintCheckOrRadio(HWND hwnd, HDC dc, const ButtonRecord& b, const RECT& rc, HBRUSH brush,
                       DWORD style) {
  FillRect(dc, &rc, brush);
  bool leftText = (style & BS_LEFTTEXT) != 0;
  int boxX = leftText ? rc.right - kBoxSize : rc.left;
  // Centres the box on the height: in a control 20 high it starts 4 down.
  int boxY = rc.top + (rc.bottom - rc.top - kBoxSize) / 2;
  if (IsRadio(TypeOf(style)))
    PaintRadioCircle(dc, boxX, boxY, b.check != 0, b.pressed);
  else
    PaintCheckBox(dc, boxX, boxY, b.check, b.pressed);
  std::string text = WindowTextOf(hwnd);
  RECT textArea = leftText ? RECT{rc.left, rc.top, rc.right - kBoxSize - 4, rc.bottom}
                           : RECT{rc.left + kBoxSize + 4, rc.top, rc.right, rc.bottom};
  // Without a label there is no text to put the focus rectangle around, so it goes around the
  // whole control.
  if (text.empty()) {
    if (b.focused) DrawFocusRect(dc, rc);
    return;
  }
  DrawLabel(dc, hwnd, text, textArea, leftText ? DT_RIGHT : DT_LEFT, b.focused);
}

void PaintGroupBox(HWND hwnd, HDC dc, const RECT& rc, HBRUSH brush) {
  std::string text = WindowTextOf(hwnd);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  // The top line of the frame runs through the middle of the title: with a text height of 16 it
  // lies 8 below the top. Only the frame and the title strip are drawn, so whatever lies inside
  // the box is not painted over.
  int top = text.empty() ? rc.top : rc.top + tm.tmHeight / 2;
  FrameSys(dc, RECT{rc.left, top, rc.right, rc.bottom}, COLOR_WINDOWFRAME);
  if (text.empty()) return;
  RECT area{rc.left + 8, rc.top, rc.right - 8, rc.top + tm.tmHeight};
  RECT t = TextRect(dc, text, area, DT_LEFT | DT_SINGLELINE);
  t.left -= 2;
  // Leaves two pixels of space beside the title but keeps the cleared strip off the right frame
  // line.
  t.right = std::min(t.right + 2, rc.right - 1);
  FillRect(dc, &t, brush);  // the frame line stops either side of the title
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_LEFT | DT_SINGLELINE);
}

// Leaves the drawing to the parent. The structure can live on the stack because SendMessage
// returns only after the parent has handled it.
void PaintOwnerDraw(HWND hwnd, HDC dc, const ButtonRecord& b, const RECT& rc, UINT action) {
  DRAWITEMSTRUCT dis;
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  dis.itemID = 0;
  dis.itemAction = action;
  dis.itemState = (b.pressed ? ODS_SELECTED : 0) | (b.focused ? ODS_FOCUS : 0) |
                  (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
  dis.hwndItem = hwnd;
  dis.hDC = dc;
  dis.rcItem = rc;
  if (HWND parent = GetParent(hwnd))
    SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID),
                reinterpret_cast<LPARAM>(&dis));
}

void Paint(HWND hwnd, ButtonRecord& b) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  RECT rc;
  GetClientRect(hwnd, &rc);
  DWORD style = StyleOf(hwnd);
  DWORD type = TypeOf(style);
  {
    // The inner block ends the life of the font scope before EndPaint gives the device context
    // back.
    FontScope font(dc, b.font);
    if (type == BS_OWNERDRAW) {
      PaintOwnerDraw(hwnd, dc, b, rc, ODA_DRAWENTIRE);
    } else {
      HBRUSH brush = ControlColor(hwnd, dc, CTLCOLOR_BTN);
      if (IsPush(type))
        PaintPush(hwnd, dc, b, rc, brush, type == BS_DEFPUSHBUTTON);
      else if (type == BS_GROUPBOX)
        PaintGroupBox(hwnd, dc, rc, brush);
      else
        PaintCheckOrRadio(hwnd, dc, b, rc, brush, style);
    }
  }
  EndPaint(hwnd, &ps);
}

// ---- Behaviour -------------------------------------------------------------------------

void SetPressed(HWND hwnd, ButtonRecord& b, bool pressed) {
  // WM_MOUSEMOVE calls this for every move while tracking, so an unchanged state must not cause a
  // repaint.
  if (b.pressed == pressed) return;
  b.pressed = pressed;
  Redraw(hwnd);
}

// Sets the check without telling the parent; notification is left to Click. Types without a check
// mark ignore the call.
void SetCheck(HWND hwnd, WORD check) {
  ButtonRecord* b = Rec(hwnd);
  if (!b) return;
  DWORD type = TypeOf(StyleOf(hwnd));
  if (!IsCheck(type) && !IsRadio(type)) return;
  // Out-of-range values count as checked, and so does 2 on a type with two states: BM_SETCHECK
  // with 2 on a BS_CHECKBOX stores 1.
  if (check > 2 || (check == 2 && type != BS_3STATE && type != BS_AUTO3STATE)) check = 1;
  if (b->check == check) return;
  b->check = check;
  Redraw(hwnd);
}

// Asks the window itself, so a control of another class that answers with the radio flag also
// belongs to the group.
bool AnswersRadio(HWND hwnd) {
  return (SendMessage(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

// Unchecks the other radio buttons of the group: the siblings from the nearest one with
// WS_GROUP at or before this button up to the next one with WS_GROUP.
void UncheckGroup(HWND hwnd) {
  // With siblings A (WS_GROUP), B, C and D (WS_GROUP), a click on C walks back to A, then unchecks
  // A and B and stops at D. If no sibling has WS_GROUP, the group starts at the first one.
  HWND start = hwnd;
  while (!(StyleOf(start) & WS_GROUP)) {
    HWND prev = GetWindow(start, GW_HWNDPREV);
    if (!prev) break;
    start = prev;
  }
  for (HWND s = start; s; s = GetWindow(s, GW_HWNDNEXT)) {
    // The starting button normally has WS_GROUP itself, so it must not end the loop.
    if (s != start && (StyleOf(s) & WS_GROUP)) break;
    if (s != hwnd && AnswersRadio(s)) SendMessage(s, BM_SETCHECK, 0, 0);
  }
}

// Both mouse and keyboard end here. The check is changed before BN_CLICKED is sent, so a parent
// that asks for it in its handler gets the new value.
void Click(HWND hwnd) {
  ButtonRecord* b = Rec(hwnd);
  if (!b) return;
  switch (TypeOf(StyleOf(hwnd))) {
    case BS_AUTOCHECKBOX:
      SetCheck(hwnd, b->check ? 0 : 1);
      break;
    case BS_AUTO3STATE:
      // Steps from unchecked to checked to indeterminate and back: 0, 1, 2, 0.
      SetCheck(hwnd, static_cast<WORD>((b->check + 1) % 3));
      break;
    case BS_AUTORADIOBUTTON:
      SetCheck(hwnd, 1);
      UncheckGroup(hwnd);
      break;
    // The types that are not automatic keep their check; the parent sets it in answer to the
    // notification.
    default:
      break;
  }
  NotifyParent(hwnd, BN_CLICKED);
}

bool InsideClient(HWND hwnd, LPARAM lParam) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return PtInRect(&rc, MAKEPOINT(lParam)) != FALSE;
}

// Ends a press without a click, for a release as well as for lost focus, cancelling and disabling.
// The flags are cleared before the capture is released, so messages caused by the release find the
// button idle.
void StopTracking(HWND hwnd, ButtonRecord& b) {
  bool had = b.tracking;
  b.tracking = false;
  b.spaceDown = false;
  SetPressed(hwnd, b, false);
  if (had && GetCapture() == hwnd) ReleaseCapture();
}

void OnButtonDown(HWND hwnd, ButtonRecord& b) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if (!Rec(hwnd)) return;  // the focus change may have destroyed it
  // With the capture the button also gets moves and the release outside its window, which it needs
  // to see that the pointer has left.
  SetCapture(hwnd);
  b.tracking = true;
  SetPressed(hwnd, b, true);
}

void OnButtonUp(HWND hwnd, ButtonRecord& b, LPARAM lParam) {
  if (!b.tracking) return;
  bool inside = InsideClient(hwnd, lParam);
  // The button is drawn up and the capture is free before the click is reported, so a parent that
  // opens a dialog in its handler does not find the mouse still held.
  StopTracking(hwnd, b);
  if (inside) Click(hwnd);
}

// Tells the dialog code how to treat the control: group boxes count as static text, and the push
// types say whether they are the default. AnswersRadio relies on the radio flag given here.
LRESULT DialogCode(DWORD type) {
  if (type == BS_GROUPBOX) return DLGC_STATIC;
  if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (type == BS_PUSHBUTTON || type == BS_USERBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  return DLGC_BUTTON;
}

// GetKeyState returns a negative value while the key is down.
bool ArrowKeyDown() {
  return GetKeyState(VK_UP) < 0 || GetKeyState(VK_DOWN) < 0 || GetKeyState(VK_LEFT) < 0 ||
         GetKeyState(VK_RIGHT) < 0;
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ButtonRecord* b = ManageRecord<ButtonRecord>(hwnd, message, ButtonProc);
  // Answered before the null test because it needs only the style, not the record.
  if (message == WM_GETDLGCODE) return DialogCode(TypeOf(StyleOf(hwnd)));
  if (!b) return DefWindowProc(hwnd, message, wParam, lParam);
  DWORD type = TypeOf(StyleOf(hwnd));
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, *b);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_NCHITTEST:
      // A group box lets clicks through to the dialog under it.
      if (type == BS_GROUPBOX) return HTTRANSPARENT;
      break;
    case WM_LBUTTONDBLCLK:
      // These types report the second press of a double click by itself. For the others it counts
      // as a normal press, so quick clicks on a check box each toggle it.
      if (IsRadio(type) || type == BS_OWNERDRAW || type == BS_USERBUTTON) {
        NotifyParent(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (type != BS_GROUPBOX) OnButtonDown(hwnd, *b);
      return 0;
    case WM_MOUSEMOVE:
      // Dragging off the button raises it and dragging back pushes it in again, with the capture
      // kept throughout.
      if (b->tracking) SetPressed(hwnd, *b, InsideClient(hwnd, lParam));
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(hwnd, *b, lParam);
      return 0;
    case WM_KEYDOWN:
      // Bit 30 of lParam is set when the key was already down, so automatic repeats are ignored.
      // Space is also ignored while the mouse holds the button.
      if (wParam == VK_SPACE && !(lParam & (1L << 30)) && !b->tracking && type != BS_GROUPBOX) {
        b->spaceDown = true;
        SetPressed(hwnd, *b, true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && b->spaceDown) {
        b->spaceDown = false;
        SetPressed(hwnd, *b, false);
        Click(hwnd);
      }
      return 0;
    case WM_CHAR:
      return 0;
    case WM_SETFOCUS:
      b->focused = true;
      // In the test below the left button must be up, because a mouse press that brings the focus
      // will click on its release.
      Redraw(hwnd);
      // Moving onto an automatic radio button with the arrow keys chooses it.
      if (type == BS_AUTORADIOBUTTON && b->check == 0 && ArrowKeyDown() &&
          GetKeyState(VK_LBUTTON) >= 0)
        Click(hwnd);
      return 0;
    case WM_KILLFOCUS:
      b->focused = false;
      // Losing the focus in the middle of a press cancels it; no click follows.
      StopTracking(hwnd, *b);
      Redraw(hwnd);
      return 0;
    case WM_CANCELMODE:
      StopTracking(hwnd, *b);
      return 0;
    case WM_ENABLE:
      if (!wParam) StopTracking(hwnd, *b);
      Redraw(hwnd);
      return 0;
    case WM_SETTEXT: {
      // The default procedure stores the new text first, so that the repaint shows it.
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_SETFONT:
      b->font = static_cast<HFONT>(wParam);
      if (LOWORD(static_cast<std::uintptr_t>(lParam))) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return b->font;
    case BM_GETCHECK:
      return b->check;
    case BM_SETCHECK:
      SetCheck(hwnd, wParam);
      return 0;
    case BM_GETSTATE:
      // The check value and the two flags are combined into one result word.
      return b->check | (b->pressed ? BST_PUSHED : 0) | (b->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPressed(hwnd, *b, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      DWORD style = StyleOf(hwnd);
      // Replaces only the low byte of the style, which holds the button type, and keeps the window
      // style bits. A push button can be made the default one this way.
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((style & ~0xFFu) | (wParam & 0xFFu)));
      if (LOWORD(static_cast<std::uintptr_t>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

// ButtonProc is local to this unit, so other code gets its address from here.
WindowProc ButtonWindowProc() {
  return ButtonProc;
}

}  // namespace detail
}  // namespace w16
