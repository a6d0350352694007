// The "edit" class, single line: typing, a caret and a selection (mouse drag, Shift with
// the arrows, Home and End), cut, copy and paste through the desktop's clipboard, a text
// limit, sideways scrolling, and EN_CHANGE after every change of the text.
//
// Sections:
//   The record       text, selection, scroll, font widths, one level of undo
//   Measuring        character positions, the visible width, the index at a point
//   Changing the text   selection, replacement, clipboard, undo, deletion
//   Keyboard and mouse
//   Painting
//   Messages         WM_SETTEXT/WM_GETTEXT, EM_SETSEL and the procedure
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/user/controls/control_support.h"
#include "platform/user/input.h"

namespace w16 {
namespace detail {
namespace {

// Implements a one-line text field as a window procedure over one EditRecord per window. EditProc
// looks the record up and hands it to the helpers; typing, pasting, deleting and EM_REPLACESEL all
// meet in ReplaceSelection, which filters the input, saves the undo state and tells the parent,
// while SetText and Undo put a whole text in place. Plain caret and selection moves go through
// SetSelection. These paths leave the scroll offset fitting the caret and invalidate the window,
// and Paint then draws text, selection and caret from the record. Hit testing, scrolling and
// painting all rest on the width table that Measure fills, so it has to be refilled on every font
// change.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- The record ------------------------------------------------------------------------

constexpr int kDefaultLimit = 30000;
// VisibleWidth, IndexAt, Paint and EM_GETRECT must all use the same margin, or clicks would land
// beside the character drawn there.
constexpr int kMargin = 1;  // pixels between the client edge and the text

// Both anchor and caret stay within 0..text.size(). The anchor may lie after the caret, so code
// that needs an ordered range takes SelMin and SelMax.
struct EditRecord {
  std::string text;
  int anchor = 0;  // the fixed end of the selection
  int caret = 0;   // the moving end, where the caret is drawn
  // Applies to ReplaceSelection only; a text set at creation or by WM_SETTEXT may be longer.
  int limit = kDefaultLimit;
  int scroll = 0;  // pixels of text scrolled off to the left
  bool focused = false;
  // Goes together with the mouse capture: set on a press, cleared on release, on loss of focus and
  // by WM_CANCELMODE.
  bool tracking = false;  // selecting with the mouse
  bool modified = false;
  HFONT font = 0;
  int lineHeight = 13;
  // Pixel width of each byte value, indexed as unsigned char. A text's width is the plain sum of
  // these.
  int widths[256] = {};
  // One level of undo: the text and selection before the last change.
  bool canUndo = false;
  // Undo swaps these three with the live values, so a second undo brings the change back.
  std::string undoText;
  int undoAnchor = 0, undoCaret = 0;
};

// A handler can destroy the window while a reference to its record is held; comparing the result
// with that reference tells whether it still holds, as OnMouse does.
EditRecord* Rec(HWND hwnd) {
  return RecordOf<EditRecord>(hwnd, EditProc);
}

// ---- Measuring -------------------------------------------------------------------------

int SelMin(const EditRecord& e) {
  return std::min(e.anchor, e.caret);
}
int SelMax(const EditRecord& e) {
  return std::max(e.anchor, e.caret);
}
int Len(const EditRecord& e) {
  return static_cast<int>(e.text.size());
}
bool ReadOnly(HWND hwnd) {
  return (StyleOf(hwnd) & ES_READONLY) != 0;
}

// Without a DC the old metrics stay in place. Call this after e.font changes and before anything
// computes a position.
void Measure(EditRecord& e) {
  HDC dc = GetDC(0);
  if (!dc) return;
  {
    // The inner block ends the font scope before ReleaseDC gives the DC back.
    FontScope font(dc, e.font);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    e.lineHeight = tm.tmHeight > 0 ? tm.tmHeight : 13;
    for (int c = 0; c < 256; ++c) {
      char ch = static_cast<char>(c);
      // GetTextExtent packs the width into the low word and the height into the high word. Byte 0
      // gets no width.
      e.widths[c] = c == 0 ? 0 : LOWORD(GetTextExtent(dc, &ch, 1));
    }
  }
  ReleaseDC(0, dc);
}

// Pixels from the text's start to before character i.
int XOf(const EditRecord& e, int i) {
  // An index past the end yields the full text width. With widths 5, 7 and 6, index 2 gives 12.
  int x = 0;
  for (int k = 0; k < i && k < Len(e); ++k) x += e.widths[static_cast<unsigned char>(e.text[k])];
  return x;
}

int TextWidthOf(const EditRecord& e, const std::string& s) {
  int x = 0;
  for (unsigned char c : s) x += e.widths[c];
  return x;
}

int VisibleWidth(HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  // At least 1, so a collapsed window does not put a negative width into the scrolling sums.
  return std::max(1, rc.right - rc.left - 2 * kMargin);
}

// The character boundary nearest to client x.
int IndexAt(const EditRecord& e, int clientX) {
  // Converts from client to text coordinates by taking off the margin and adding what is scrolled
  // away.
  int target = clientX - kMargin + e.scroll;
  int x = 0;
  for (int i = 0; i < Len(e); ++i) {
    int w = e.widths[static_cast<unsigned char>(e.text[i])];
    // The halfway point decides: in a character 7 pixels wide, offsets 0 to 3 give the boundary
    // before it and 4 to 6 the one after. A point left of the text gives 0.
    if (target < x + (w + 1) / 2) return i;
    x += w;
  }
  return Len(e);
}

void Redraw(HWND hwnd) {
  // No erase is asked for because Paint fills the whole client area itself.
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Scrolls so the caret is in view, a third of the width at a time.
void ShowCaretPosition(HWND hwnd, EditRecord& e) {
  int w = VisibleWidth(hwnd);
  int cx = XOf(e, e.caret);
  // With w = 90, a caret at 300 and scroll 0, the offset becomes 300 - 90 + 30 = 240 and the caret
  // shows at 60. Going left, a caret at 50 under scroll 120 gives 50 - 30 = 20.
  if (cx < e.scroll)
    e.scroll = std::max(0, cx - w / 3);
  else if (cx > e.scroll + w - 1)
    e.scroll = cx - w + w / 3;
  int total = XOf(e, Len(e));
  // Leaves no needless gap after the text, for example after a deletion. With w = 90, a total of
  // 300 and scroll 240, only 60 pixels would be used, so the offset falls back to 211.
  if (e.scroll > 0 && total - e.scroll < w - 1) e.scroll = std::max(0, total - w + 1);
}

// ---- Changing the text -----------------------------------------------------------------

void SetSelection(HWND hwnd, EditRecord& e, int anchor, int caret) {
  // Clamping here keeps the record's range rule whatever positions the callers pass.
  anchor = std::clamp(anchor, 0, Len(e));
  caret = std::clamp(caret, 0, Len(e));
  // Mouse moves within one character end here and cause no repaint.
  if (anchor == e.anchor && caret == e.caret) return;
  e.anchor = anchor;
  e.caret = caret;
  ShowCaretPosition(hwnd, e);
  Redraw(hwnd);
}

// The EN_UPDATE handler may destroy the window, hence the test before EN_CHANGE. Callers must
// likewise not touch the record afterwards without checking.
void SendChange(HWND hwnd) {
  NotifyParent(hwnd, EN_UPDATE);
  if (IsWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
}

// Replaces the selection with `in` as far as the limit (and, without ES_AUTOHSCROLL, the
// width) allows. Returns whether the text changed; EN_MAXTEXT when something was cut.
bool ReplaceSelection(HWND hwnd, EditRecord& e, std::string in) {
  DWORD style = StyleOf(hwnd);
  // Only the first line of the input is used: "one\r\ntwo" inserts "one". Input that starts with a
  // line break just deletes the selection.
  auto eol = in.find_first_of("\r\n");
  if (eol != std::string::npos) in.resize(eol);
  // The unsigned char casts matter, since toupper and tolower are undefined for negative values.
  if (style & ES_UPPERCASE)
    for (char& c : in) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (style & ES_LOWERCASE)
    for (char& c : in) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  int s = SelMin(e), t = SelMax(e);
  bool cut = false;
  // The selected characters are about to go, so they count as free: limit 10, length 8 and 3
  // selected leave room for 5.
  int room = e.limit - (Len(e) - (t - s));
  // The text can already exceed the limit, and a negative room would turn into a huge size in
  // resize.
  if (room < 0) room = 0;
  if (static_cast<int>(in.size()) > room) {
    in.resize(static_cast<std::size_t>(room));
    cut = true;
  }
  std::string next = e.text.substr(0, static_cast<std::size_t>(s)) + in +
                     e.text.substr(static_cast<std::size_t>(t));
  if (!(style & ES_AUTOHSCROLL)) {
    // Without sideways scrolling the text must fit the field.
    int w = VisibleWidth(hwnd);
    // Drops inserted characters from the end until the result fits. Text that was there before is
    // not trimmed, so the loop stops once the input is used up.
    while (!in.empty() && TextWidthOf(e, next) > w - 1) {
      in.pop_back();
      // After pop_back the dropped character sits just behind what remains of the input: with s =
      // 2 and "abc" cut to "ab", that is index 4.
      next.erase(static_cast<std::size_t>(s) + in.size(), 1);
      cut = true;
    }
  }
  // Replacing a selection with identical text is no change: the undo state and the modified flag
  // stay and EN_CHANGE is not sent, though the selection still collapses.
  bool changed = next != e.text;
  if (changed) {
    e.undoText = e.text;
    e.undoAnchor = e.anchor;
    e.undoCaret = e.caret;
    e.canUndo = true;
    e.text = std::move(next);
    e.modified = true;
  }
  e.anchor = e.caret = s + static_cast<int>(in.size());
  ShowCaretPosition(hwnd, e);
  Redraw(hwnd);
  // Notifications come last because a handler may destroy the window. From here on only locals and
  // the window handle are used.
  if (changed) SendChange(hwnd);
  if (cut && IsWindow(hwnd)) NotifyParent(hwnd, EN_MAXTEXT);
  return changed;
}

void Copy(const EditRecord& e) {
  // An empty selection leaves the clipboard as it is.
  if (SelMin(e) == SelMax(e)) return;
  ClipboardSet(e.text.substr(static_cast<std::size_t>(SelMin(e)),
                             static_cast<std::size_t>(SelMax(e) - SelMin(e))));
}

void Clear(HWND hwnd, EditRecord& e) {
  // WM_CUT copies before it calls this, so on a read-only field a cut amounts to a copy.
  if (SelMin(e) != SelMax(e) && !ReadOnly(hwnd)) ReplaceSelection(hwnd, e, "");
}

void Paste(HWND hwnd, EditRecord& e) {
  std::string clip;
  if (ReadOnly(hwnd) || !ClipboardGet(&clip)) return;
  ReplaceSelection(hwnd, e, clip);
}

void Undo(HWND hwnd, EditRecord& e) {
  if (!e.canUndo || ReadOnly(hwnd)) return;
  std::swap(e.text, e.undoText);
  std::swap(e.anchor, e.undoAnchor);
  std::swap(e.caret, e.undoCaret);
  e.anchor = std::clamp(e.anchor, 0, Len(e));
  e.caret = std::clamp(e.caret, 0, Len(e));
  e.modified = true;
  ShowCaretPosition(hwnd, e);
  Redraw(hwnd);
  SendChange(hwnd);
}

// Deletes one character before (Backspace) or after (Delete) the caret, or the selection.
void DeleteOne(HWND hwnd, EditRecord& e, bool before) {
  if (ReadOnly(hwnd)) return;
  if (SelMin(e) == SelMax(e)) {
    int at = before ? e.caret - 1 : e.caret + 1;
    // At either end of the text there is nothing to delete, and no notification goes out.
    if (at < 0 || at > Len(e)) return;
    // Selecting the neighbour turns the deletion into a replacement by nothing. ReplaceSelection
    // saves this anchor, so undo brings the character back selected.
    e.anchor = at;
  }
  ReplaceSelection(hwnd, e, "");
}

// ---- Keyboard and mouse ----------------------------------------------------------------

bool IsWordChar(char c) {
  auto u = static_cast<unsigned char>(c);
  // Bytes from 0xC0 up count as letters whatever the C locale says about them.
  return std::isalnum(u) || u >= 0xC0 || c == '_';
}

// Skips separators, then the word before them: in "two words" index 9 goes to 4, and 4 goes to 0.
int WordLeft(const EditRecord& e, int i) {
  while (i > 0 && !IsWordChar(e.text[static_cast<std::size_t>(i - 1)])) --i;
  while (i > 0 && IsWordChar(e.text[static_cast<std::size_t>(i - 1)])) --i;
  return i;
}

// Skips the rest of the word, then the separators, to land on the start of the next word: in "two
// words" index 0 goes to 4.
int WordRight(const EditRecord& e, int i) {
  while (i < Len(e) && IsWordChar(e.text[static_cast<std::size_t>(i)])) ++i;
  while (i < Len(e) && !IsWordChar(e.text[static_cast<std::size_t>(i)])) ++i;
  return i;
}

void OnKeyDown(HWND hwnd, EditRecord& e, WPARAM vk) {
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  int to = -1;
  switch (vk) {
    case VK_LEFT:
      // A plain arrow with a selection only collapses it to the end on that side; the caret does
      // not move a further character.
      if (!shift && SelMin(e) != SelMax(e) && !ctrl)
        to = SelMin(e);
      else
        to = ctrl ? WordLeft(e, e.caret) : std::max(0, e.caret - 1);
      break;
    case VK_RIGHT:
      if (!shift && SelMin(e) != SelMax(e) && !ctrl)
        to = SelMax(e);
      else
        to = ctrl ? WordRight(e, e.caret) : std::min(Len(e), e.caret + 1);
      break;
    case VK_HOME:
      to = 0;
      break;
    case VK_END:
      to = Len(e);
      break;
    case VK_DELETE:
      // The clipboard keys go through SendMessage, so a procedure that subclasses the window sees
      // them like any other cut, copy or paste.
      if (shift)
        SendMessage(hwnd, WM_CUT, 0, 0);
      else
        DeleteOne(hwnd, e, false);
      return;
    case VK_INSERT:
      if (ctrl)
        SendMessage(hwnd, WM_COPY, 0, 0);
      else if (shift)
        SendMessage(hwnd, WM_PASTE, 0, 0);
      return;
    default:
      return;
  }
  // With Shift the anchor stays and the selection grows or shrinks; without it both ends move and
  // the selection collapses.
  SetSelection(hwnd, e, shift ? e.anchor : to, to);
}

void OnChar(HWND hwnd, EditRecord& e, WPARAM ch) {
  switch (ch) {
    case 0x08:
      DeleteOne(hwnd, e, true);
      return;  // Backspace
    case 0x03:
      SendMessage(hwnd, WM_COPY, 0, 0);
      return;  // Ctrl+C
    case 0x16:
      SendMessage(hwnd, WM_PASTE, 0, 0);
      return;  // Ctrl+V
    case 0x18:
      SendMessage(hwnd, WM_CUT, 0, 0);
      return;  // Ctrl+X
    case 0x1A:
      SendMessage(hwnd, WM_UNDO, 0, 0);
      return;  // Ctrl+Z
    default:
      break;
  }
  // Keeps out the remaining control characters, such as Tab, Enter and Escape, and 0x7F. What
  // passes fits in one byte.
  if (ch < 0x20 || ch > 0xFF || ch == 0x7F || ReadOnly(hwnd)) return;
  ReplaceSelection(hwnd, e, std::string(1, static_cast<char>(ch)));
}

void OnMouse(HWND hwnd, EditRecord& e, UINT message, LPARAM lParam) {
  POINT p = MAKEPOINT(lParam);
  switch (message) {
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // SetFocus runs focus handlers, here and in the parent, that may destroy this window; then e
      // must not be used.
      if (Rec(hwnd) != &e) return;
      int at = IndexAt(e, p.x);
      bool shift = GetKeyState(VK_SHIFT) < 0;
      SetSelection(hwnd, e, shift ? e.anchor : at, at);
      e.tracking = true;
      // With the capture, moves outside the window still arrive, and SetSelection scrolls the text
      // along with the caret.
      SetCapture(hwnd);
      return;
    }
    case WM_LBUTTONDBLCLK: {
      int at = IndexAt(e, p.x);
      // Grows both ways from the clicked boundary over word characters. Between two separators the
      // selection stays empty.
      int s = at, t = at;
      while (s > 0 && IsWordChar(e.text[static_cast<std::size_t>(s - 1)])) --s;
      while (t < Len(e) && IsWordChar(e.text[static_cast<std::size_t>(t)])) ++t;
      SetSelection(hwnd, e, s, t);
      return;
    }
    case WM_MOUSEMOVE:
      if (e.tracking) SetSelection(hwnd, e, e.anchor, IndexAt(e, p.x));
      return;
    case WM_LBUTTONUP:
      if (e.tracking) {
        e.tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return;
    default:
      return;
  }
}

// ---- Painting --------------------------------------------------------------------------

void DrawRun(HDC dc, const EditRecord& e, int from, int to, int x, int y, const RECT& clip) {
  // Empty runs are accepted, so Paint can draw the parts before and after the selection without
  // testing them.
  if (to <= from) return;
  ExtTextOut(dc, x, y, ETO_CLIPPED, &clip, e.text.data() + from, static_cast<UINT>(to - from),
             nullptr);
}

void Paint(HWND hwnd, EditRecord& e) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  RECT rc;
  GetClientRect(hwnd, &rc);
  {
    FontScope font(dc, e.font);
    HBRUSH brush = ControlColor(hwnd, dc, CTLCOLOR_EDIT);
    FillRect(dc, &rc, brush);
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    // Set after ControlColor so that gray replaces whatever text colour that call left in the DC.
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT clip{rc.left + kMargin, rc.top, rc.right - kMargin, rc.bottom};
    // Centres the line: a height of 20 with a line of 13 starts at 3. A line taller than the field
    // starts at the top.
    int y = std::max(0, (rc.bottom - rc.top - e.lineHeight) / 2);
    int x0 = kMargin - e.scroll;
    // The first character that reaches into view.
    int first = 0, x = x0;
    while (first < Len(e)) {
      int w = e.widths[static_cast<unsigned char>(e.text[static_cast<std::size_t>(first)])];
      // A character cut by the left edge is still drawn, and the clip rectangle trims it.
      if (x + w > clip.left) break;
      x += w;
      ++first;
    }
    int last = first, xe = x;
    while (last < Len(e) && xe < clip.right)
      xe += e.widths[static_cast<unsigned char>(e.text[static_cast<std::size_t>(last++)])];
    bool showSel = (e.focused || (StyleOf(hwnd) & ES_NOHIDESEL)) && SelMin(e) != SelMax(e);
    // With no selection to show, both ends equal last, so the first run draws all visible text and
    // the others are empty.
    int s = showSel ? std::clamp(SelMin(e), first, last) : last;
    int t = showSel ? std::clamp(SelMax(e), first, last) : last;
    DrawRun(dc, e, first, s, x, y, clip);
    int xs = x0 + XOf(e, s);
    if (t > s) {
      COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      COLORREF oldBk = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
      // Opaque mode makes the text output fill the highlight colour behind the glyphs. The old
      // settings return for the run that follows.
      int oldMode = SetBkMode(dc, OPAQUE);
      DrawRun(dc, e, s, t, xs, y, clip);
      SetTextColor(dc, oldText);
      SetBkColor(dc, oldBk);
      SetBkMode(dc, oldMode);
    }
    DrawRun(dc, e, t, last, x0 + XOf(e, t), y, clip);
    // The caret is part of the painted picture, so any change to its position or to the focus
    // needs a repaint.
    if (e.focused && enabled) {
      // The caret: a one-pixel line, inverted so it shows on a selection too.
      int cx = x0 + XOf(e, e.caret);
      if (cx >= rc.left && cx < rc.right)
        for (int cy = y; cy < y + e.lineHeight && cy < rc.bottom; ++cy) {
          COLORREF c = GetPixel(dc, cx, cy);
          if (c != CLR_INVALID) SetPixel(dc, cx, cy, c ^ 0x00FFFFFF);
        }
    }
  }
  EndPaint(hwnd, &ps);
}

// ---- Messages --------------------------------------------------------------------------

LRESULT SetText(HWND hwnd, EditRecord& e, LPARAM lParam) {
  auto* text = reinterpret_cast<LPCSTR>(lParam);
  // The text limit is not applied here, and SendChange follows even when the new text equals the
  // old. A null pointer or a resource number empties the field.
  e.text = (text && !IS_INTRESOURCE(text)) ? text : "";
  e.anchor = e.caret = 0;
  e.scroll = 0;
  e.modified = false;
  e.canUndo = false;
  InvalidateRect(hwnd, nullptr, TRUE);
  SendChange(hwnd);
  return TRUE;
}

LRESULT GetText(const EditRecord& e, WPARAM size, LPARAM lParam) {
  auto* buffer = reinterpret_cast<LPSTR>(lParam);
  if (!buffer || size == 0) return 0;
  // The size includes the terminator: with size 5, "abcdefg" is copied as "abcd" and 4 is
  // returned.
  std::size_t n = std::min(e.text.size(), static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, e.text.data(), n);
  buffer[n] = '\0';
  return static_cast<LRESULT>(n);
}

LRESULT OnSetSel(HWND hwnd, EditRecord& e, LPARAM lParam) {
  WORD start = LOWORD(static_cast<std::uintptr_t>(lParam));
  WORD end = HIWORD(static_cast<std::uintptr_t>(lParam));
  // A start of -1 drops the selection and leaves the caret where it is.
  if (start == 0xFFFF) {
    SetSelection(hwnd, e, e.caret, e.caret);
    return TRUE;
  }
  // An end of -1 means the end of the text, so 0 and -1 select everything, with the caret last.
  int t = (end == 0xFFFF || end > Len(e)) ? Len(e) : end;
  SetSelection(hwnd, e, std::min<int>(start, Len(e)), t);
  return TRUE;
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  EditRecord* e = ManageRecord<EditRecord>(hwnd, message, EditProc);
  if (message == WM_GETDLGCODE) return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (!e) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // Creation text goes straight into the record, with no limit applied and no notification
      // sent.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) e->text = cs->lpszName;
      Measure(*e);
      return 0;
    }
    case WM_PAINT:
      Paint(hwnd, *e);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_SETTEXT:
      return SetText(hwnd, *e, lParam);
    case WM_GETTEXT:
      return GetText(*e, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return Len(*e);
    case WM_SETFONT:
      e->font = static_cast<HFONT>(wParam);
      Measure(*e);
      // New widths move the caret's pixel position, so the scroll offset has to be worked out
      // again.
      ShowCaretPosition(hwnd, *e);
      if (LOWORD(static_cast<std::uintptr_t>(lParam))) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return e->font;
    case WM_SIZE:
      ShowCaretPosition(hwnd, *e);
      return 0;
    case WM_SETFOCUS:
      e->focused = true;
      Redraw(hwnd);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      e->focused = false;
      if (e->tracking) {
        e->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      Redraw(hwnd);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    case WM_CANCELMODE:
      if (e->tracking && GetCapture() == hwnd) ReleaseCapture();
      e->tracking = false;
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, *e, wParam);
      return 0;
    case WM_CHAR:
      OnChar(hwnd, *e, wParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      OnMouse(hwnd, *e, message, lParam);
      return 0;
    case WM_CUT:
      // Copy must come first, since Clear removes the selection it reads.
      Copy(*e);
      Clear(hwnd, *e);
      return 0;
    case WM_COPY:
      Copy(*e);
      return 0;
    case WM_PASTE:
      Paste(hwnd, *e);
      return 0;
    case WM_CLEAR:
      Clear(hwnd, *e);
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      Undo(hwnd, *e);
      return e->canUndo ? TRUE : FALSE;
    case EM_CANUNDO:
      return e->canUndo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
      e->canUndo = false;
      return 0;
    case EM_GETSEL:
      return MAKELRESULT(static_cast<WORD>(SelMin(*e)), static_cast<WORD>(SelMax(*e)));
    case EM_SETSEL:
      return OnSetSel(hwnd, *e, lParam);
    case EM_REPLACESEL: {
      auto* text = reinterpret_cast<LPCSTR>(lParam);
      // ES_READONLY is not tested here: it stops the user's edits, not a program's replacement.
      ReplaceSelection(hwnd, *e, (text && !IS_INTRESOURCE(text)) ? text : "");
      return 0;
    }
    case EM_LIMITTEXT:
      // Zero asks for the largest 16-bit limit. Text already longer is not cut.
      e->limit = wParam ? wParam : 0xFFFF;
      return 0;
    case EM_GETMODIFY:
      return e->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      e->modified = wParam != 0;
      return 0;
    case EM_GETLINECOUNT:
      return 1;
    case EM_LINELENGTH:
      return Len(*e);
    case EM_GETRECT:
      if (auto* r = reinterpret_cast<RECT*>(lParam)) {
        GetClientRect(hwnd, r);
        InflateRect(r, -kMargin, 0);
      }
      return 0;
    case EM_SETREADONLY: {
      DWORD style = StyleOf(hwnd);
      // The style bit is the only store of this state; ReadOnly reads it afresh on each use.
      style = wParam ? (style | ES_READONLY) : (style & ~ES_READONLY);
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style));
      return TRUE;
    }
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

// EditProc sits in the unnamed namespace, so other source files obtain it through this function.
WindowProc EditWindowProc() {
  return EditProc;
}

}  // namespace detail
}  // namespace w16
