// What the standard controls share: their per-window records, the colour question to the
// parent, notifications, font selection, and the small drawing pieces of the period look
// (bevels, dotted focus rectangles). Internal to the layer.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/types.h"
#include "platform/user/controls/controls.h"
#include "platform/user/user.h"

namespace w16::detail {

// Every control class keeps a pointer to its window's record in its first window extra
// bytes. The record is made at WM_NCCREATE and freed at WM_NCDESTROY.
constexpr int kControlExtraBytes = static_cast<int>(sizeof(void*));

// The record of a window of the class whose procedure is `classProc`, or null: for
// another class's window (the TrStatic control, for one, hands messages to the system
// static procedure) or before the record exists.
void* ControlRecord(HWND hwnd, WindowProc classProc);
void SetControlRecord(HWND hwnd, void* record);

template <class T>
T* RecordOf(HWND hwnd, WindowProc classProc) {
  return static_cast<T*>(ControlRecord(hwnd, classProc));
}

// Makes the record at WM_NCCREATE and frees it at WM_NCDESTROY; returns the record for
// every other message (null when the window is not of the class).
template <class T>
T* ManageRecord(HWND hwnd, UINT message, WindowProc classProc) {
  if (message == WM_NCCREATE) {
    if (!RecordOf<T>(hwnd, classProc)) SetControlRecord(hwnd, new T());
  } else if (message == WM_NCDESTROY) {
    delete RecordOf<T>(hwnd, classProc);
    SetControlRecord(hwnd, nullptr);
    return nullptr;
  }
  return RecordOf<T>(hwnd, classProc);
}

// Asks the window that colours `control` (its parent, else itself) with WM_CTLCOLOR of
// `type`; the device context then carries the colours to use. Never 0.
HBRUSH ControlColor(HWND control, HDC dc, WORD type, HWND colorOwner = 0);

// WM_COMMAND to the parent: the id in wParam, the control and the code in lParam.
void NotifyParent(HWND control, WORD code, HWND target = 0);

// Selects the control's font (or leaves the system font) for the life of the object.
class FontScope {
 public:
  FontScope(HDC dc, HFONT font) : m_dc(dc), m_old(font ? SelectObject(dc, font) : 0) {}
  ~FontScope() {
    if (m_old) SelectObject(m_dc, m_old);
  }
  FontScope(const FontScope&) = delete;
  FontScope& operator=(const FontScope&) = delete;

 private:
  HDC m_dc;
  HGDIOBJ m_old;
};

// The height of a line of text in the font (tmHeight), measured without a window.
int FontLineHeight(HFONT font);

// Fills with a system colour.
void FillSys(HDC dc, const RECT& r, int colorIndex);
void FillColor(HDC dc, const RECT& r, COLORREF color);
// A rectangle outline one pixel wide in a system colour.
void FrameSys(HDC dc, const RECT& r, int colorIndex);
// The raised bevel inside `r`: highlight at the top and left, shadow (`shadowWidth`
// pixels) at the bottom and right. A pressed face shows the shadow at the top left.
void DrawBevel(HDC dc, const RECT& r, bool pressed, int shadowWidth);
// A raised grey square button with a black frame: the look of scroll arrows and the combo
// box's button.
void DrawFramedButton(HDC dc, const RECT& r, bool pressed);
// A small filled triangle pointing up or down, centred in `r`.
void DrawArrow(HDC dc, const RECT& r, bool up, COLORREF color);
// The dotted focus rectangle: every other pixel, inverted against the background colour.
void DrawFocusRect(HDC dc, const RECT& r);

// The desktop's clipboard as text of the layer (Latin-1); false when it holds none.
bool ClipboardGet(std::string* text);
void ClipboardSet(const std::string& text);

// The control's text (from WM_GETTEXT).
std::string WindowTextOf(HWND hwnd);

DWORD StyleOf(HWND hwnd);

}  // namespace w16::detail
