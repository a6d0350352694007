// The "static" class: text (left, centred, right, simple, without word wrap), icons, and
// filled or framed rectangles. Statics are transparent to the mouse and tell the dialog
// manager that they are static (so a label's mnemonic moves on to the next control).
#include "platform/user/controls/control_support.h"

namespace w16 {
namespace detail {
namespace {

// Paints a label, rectangle, frame or icon according to the type bits of the window style, which
// are read afresh at each paint. The window procedure keeps only a font and an icon per control;
// the text stays with the window and is fetched while painting. Messages that change what is shown
// store the new value first and then invalidate, so the next WM_PAINT picks it up. Background
// erasing is declined because painting covers it. An icon control also resizes itself whenever its
// icon is set.
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Both handles belong to whoever supplied them: nothing here destroys them, even when they are
// replaced.
struct StaticRecord {
  HFONT font = 0;
  HICON icon = 0;
};

// The type is a number within the style, not a set of flags, so it must be masked out and compared
// whole.
DWORD KindOf(HWND hwnd) {
  return StyleOf(hwnd) & SS_TYPEMASK;
}

UINT TextFormat(DWORD style) {
  UINT f = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER:
      return f | DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS;
    case SS_RIGHT:
      return f | DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS;
    case SS_SIMPLE:
      return f | DT_LEFT | DT_SINGLELINE;
    case SS_LEFTNOWORDWRAP:
      // Without DT_SINGLELINE, line breaks in the text still start new lines; only wrapping at the
      // edge is off.
      return f | DT_LEFT | DT_EXPANDTABS;
    default:
      return f | DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS;
  }
}

// Icon pixels over what is already there, blended by their alpha.
void DrawIconPixels(HDC dc, const IconImage& img, int x0, int y0) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Each pixel holds alpha in the top byte, then red, green and blue. Widening y first keeps
      // the index from overflowing int.
      std::uint32_t p = img.pixels[static_cast<std::size_t>(y) * img.width + x];
      unsigned a = p >> 24;
      if (a == 0) continue;
      BYTE r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
      if (a < 255) {
        COLORREF under = GetPixel(dc, x0 + x, y0 + y);
        // GetPixel fails outside the clipping region, where there is nothing to blend with or draw
        // on.
        if (under == CLR_INVALID) continue;
        auto mix = [a](unsigned top, unsigned bottom) {
          // Weighted average, with 127 added to round to nearest: 255 over 0 at alpha 128 gives
          // (32640 + 127) / 255 = 128. The colours must not be premultiplied by alpha.
          return static_cast<BYTE>((top * a + bottom * (255 - a) + 127) / 255);
        };
        r = mix(r, GetRValue(under));
        g = mix(g, GetGValue(under));
        bl = mix(bl, GetBValue(under));
      }
      SetPixel(dc, x0 + x, y0 + y, RGB(r, g, bl));
    }
}

void Paint(HWND hwnd, StaticRecord& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  RECT rc;
  GetClientRect(hwnd, &rc);
  DWORD style = StyleOf(hwnd);
  switch (style & SS_TYPEMASK) {
    case SS_BLACKRECT:
      FillSys(dc, rc, COLOR_WINDOWFRAME);
      break;
    case SS_GRAYRECT:
      FillSys(dc, rc, COLOR_BACKGROUND);
      break;
    case SS_WHITERECT:
      FillSys(dc, rc, COLOR_WINDOW);
      break;
    case SS_BLACKFRAME:
      FrameSys(dc, rc, COLOR_WINDOWFRAME);
      break;
    case SS_GRAYFRAME:
      FrameSys(dc, rc, COLOR_BACKGROUND);
      break;
    case SS_WHITEFRAME:
      FrameSys(dc, rc, COLOR_WINDOW);
      break;
    case SS_ICON: {
      HBRUSH brush = ControlColor(hwnd, dc, CTLCOLOR_STATIC);
      FillRect(dc, &rc, brush);
      if (const IconImage* img = s.icon ? GetIconImage(s.icon) : nullptr)
        DrawIconPixels(dc, *img, 0, 0);
      break;
    }
    case SS_USERITEM:
      break;
    default: {
      FontScope font(dc, s.font);
      HBRUSH brush = ControlColor(hwnd, dc, CTLCOLOR_STATIC);
      FillRect(dc, &rc, brush);
      // Comes after ControlColor so that grey wins over a text colour the parent set there.
      if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      std::string text = WindowTextOf(hwnd);
      DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rc, TextFormat(style));
      break;
    }
  }
  EndPaint(hwnd, &ps);
}

void SetIcon(HWND hwnd, StaticRecord& s, HICON icon) {
  s.icon = icon;
  // The system icon size is the fallback when there is no icon or its image can't be had.
  int w = GetSystemMetrics(SM_CXICON), h = GetSystemMetrics(SM_CYICON);
  if (const IconImage* img = icon ? GetIconImage(icon) : nullptr) {
    w = img->width;
    h = img->height;
  }
  // An icon static takes the size of its icon.
  SetWindowPos(hwnd, 0, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  StaticRecord* s = ManageRecord<StaticRecord>(hwnd, message, StaticProc);
  // Answered for every caller: TrStatic hands WM_GETDLGCODE to this procedure.
  if (message == WM_GETDLGCODE) return DLGC_STATIC;
  // Makes the system look for another window under the pointer, so clicks on a label reach what
  // lies beneath. Like the dialog code, it is answered before the record is checked.
  if (message == WM_NCHITTEST) return HTTRANSPARENT;
  if (!s) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      if (KindOf(hwnd) == SS_ICON) {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        HINSTANCE inst = static_cast<HINSTANCE>(GetWindowWord(hwnd, GWW_HINSTANCE));
        HICON icon = 0;
        // For an icon control the window name says which icon to load. An integer resource is a
        // number in pointer form, so that test must come before the name is read as a string; an
        // empty string loads nothing.
        if (cs && cs->lpszName && (IS_INTRESOURCE(cs->lpszName) || *cs->lpszName))
          icon = LoadIcon(inst, cs->lpszName);
        SetIcon(hwnd, *s, icon);
      }
      return 0;
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_SETTEXT: {
      // The default procedure stores the text, so it has to run before the repaint is requested.
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      s->font = static_cast<HFONT>(wParam);
      // The low word of lParam is the sender's redraw flag.
      if (LOWORD(static_cast<std::uintptr_t>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return s->font;
    case STM_SETICON: {
      // Read before SetIcon overwrites it; returning it lets the sender dispose of the old icon.
      HICON old = s->icon;
      SetIcon(hwnd, *s, static_cast<HICON>(wParam));
      return old;
    }
    case STM_GETICON:
      return s->icon;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

// Gives registration access to the procedure, which is otherwise private to this unnamed
// namespace.
WindowProc StaticWindowProc() {
  return StaticProc;
}

}  // namespace detail
}  // namespace w16
