// Window classes: registration, look-up without regard to case, class words and longs.
#include <strings.h>

#include <cstring>

#include "platform/user/user.h"
#include "platform/user/user_state.h"

#if W16_HAVE_CONTROLS
namespace w16 {
// Registers the standard control classes (platform/user/controls/register.cpp).
void RegisterControlClasses();
}  // namespace w16
#endif

namespace w16 {
namespace detail {

// Keeps the list of window classes in the shared state() record and serves registration, look-up
// and the class words and longs from it. Registration checks a WNDCLASS, copies it into a shared
// WindowClass with a fresh atom and appends that to the list. FindClass is the one look-up by name
// or atom, while the word and long calls reach the class through the window's cls pointer, so
// windows of one class share what they set. RegisterClass and GetClassInfo first make sure that
// the system classes exist.
std::shared_ptr<WindowClass> FindClass(HINSTANCE instance, LPCSTR name) {
  if (!name) return nullptr;
  auto& s = state();
  if (IS_INTRESOURCE(name)) {
    auto atom = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    // An atom belongs to one class in the whole list, so neither the instance nor the style is
    // compared here.
    for (auto& c : s.classes)
      if (c->atom == atom) return c;
    return nullptr;
  }
  // An application's own class first, then global classes, then the system's.
  for (auto& c : s.classes)
    if (!c->system && !(c->style & CS_GLOBALCLASS) && c->instance == instance &&
        strcasecmp(c->name.c_str(), name) == 0)
      return c;
  // A global class matches whatever instance asks for it.
  for (auto& c : s.classes)
    if (!c->system && (c->style & CS_GLOBALCLASS) && strcasecmp(c->name.c_str(), name) == 0)
      return c;
  // System classes come last, so an application class of the same name hides the system's.
  for (auto& c : s.classes)
    if (c->system && strcasecmp(c->name.c_str(), name) == 0) return c;
  return nullptr;
}

void EnsureSystemClasses() {
  if (state().systemClassesRegistered) return;
  RegisterSystemClasses();
}

namespace {

// The two name pointers lead into the strings of the class itself, so they hold only as long as
// the class stays registered.
void FillWndClass(const WindowClass& c, WNDCLASS* wc) {
  wc->style = c.style;
  wc->lpfnWndProc = c.proc;
  wc->cbClsExtra = c.clsExtra;
  wc->cbWndExtra = c.wndExtra;
  wc->hInstance = c.instance;
  wc->hIcon = c.icon;
  wc->hCursor = c.cursor;
  wc->hbrBackground = c.background;
  wc->lpszMenuName =
      c.menuName.empty() ? (c.menuId ? MAKEINTRESOURCE(c.menuId) : nullptr) : c.menuName.c_str();
  wc->lpszClassName = c.name.c_str();
}

// Tests that size bytes fit from index on. With 4 extra bytes, index 2 and size 2 pass (2 + 2 <=
// 4), index 3 fails. The sign is tested first because the cast would turn a negative index into a
// huge one.
bool InRange(const std::vector<BYTE>& bytes, int index, int size) {
  return index >= 0 && static_cast<std::size_t>(index) + size <= bytes.size();
}

}  // namespace

// Returns the new atom, or 0 when the data is refused. The name must be a non-empty string, and
// the extra bytes are limited to 40 per class and 1024 per window.
WORD RegisterClassInternal(const WNDCLASS* wc, bool system) {
  if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) ||
      !*wc->lpszClassName || wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 40 ||
      wc->cbWndExtra > 1024)
    return 0;
  auto& s = state();
  for (auto& c : s.classes) {
    if (strcasecmp(c->name.c_str(), wc->lpszClassName) != 0) continue;
    // System and application classes are compared only with their own kind, so a program can
    // register a "button" of its own beside the system's.
    if (system && c->system) return 0;
    if (!system && !c->system) {
      // A global class of that name, or a local one of the same instance, is a clash.
      if ((c->style & CS_GLOBALCLASS) || (wc->style & CS_GLOBALCLASS) ||
          c->instance == wc->hInstance)
        return 0;
    }
  }
  // Atoms are not reused. Stopping here keeps the 16-bit counter from wrapping round to 0, which
  // means failure.
  if (s.nextAtom == 0xFFFF) return 0;
  auto c = std::make_shared<WindowClass>();
  c->atom = s.nextAtom++;
  c->name = wc->lpszClassName;
  if (wc->lpszMenuName) {
    if (IS_INTRESOURCE(wc->lpszMenuName))
      c->menuId = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(wc->lpszMenuName));
    else
      c->menuName = wc->lpszMenuName;
  }
  c->style = system ? (wc->style | CS_GLOBALCLASS) : wc->style;
  c->proc = wc->lpfnWndProc;
  c->clsExtra = wc->cbClsExtra;
  c->wndExtra = wc->cbWndExtra;
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  c->system = system;
  // The class's extra bytes start as zeros, and their number stays fixed because InRange measures
  // this vector.
  c->extra.assign(static_cast<std::size_t>(wc->cbClsExtra), 0);
  s.classes.push_back(c);
  return c->atom;
}

}  // namespace detail

using namespace detail;

void RegisterSystemClasses() {
  auto& s = state();
  if (s.systemClassesRegistered) return;
  // Set before the registration, so that a call coming back through EnsureSystemClasses meanwhile
  // returns at once.
  s.systemClassesRegistered = true;
#if W16_HAVE_CONTROLS
  RegisterControlClasses();
#endif
}

WORD RegisterClass(const WNDCLASS* wc) {
  EnsureSystemClasses();
  return RegisterClassInternal(wc, false);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
  auto c = FindClass(instance, className);
  if (!c || c->system || c->windows > 0) return FALSE;
  // A look-up by atom ignores the instance, so ownership of a local class is checked here.
  if (!(c->style & CS_GLOBALCLASS) && c->instance != instance) return FALSE;
  auto& v = state().classes;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (*it == c) {
      v.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc) {
  EnsureSystemClasses();
  auto c = FindClass(instance, className);
  if (!c || !wc) return FALSE;
  FillWndClass(*c, wc);
  return TRUE;
}

// Cuts the name to size - 1 characters and returns the length without the terminator: "button"
// with size 4 gives "but" and 3.
int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  Window* w = Find(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  int n = static_cast<int>(w->cls->name.size());
  if (n > size - 1) n = size - 1;
  std::memcpy(buffer, w->cls->name.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

// The GCW_ indices name fields of the class; any other index is a byte offset into its extra
// bytes.
WORD GetClassWord(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  WindowClass& c = *w->cls;
  switch (index) {
    case GCW_HBRBACKGROUND:
      return c.background;
    case GCW_HCURSOR:
      return c.cursor;
    case GCW_HICON:
      return c.icon;
    case GCW_HMODULE:
      return c.instance;
    case GCW_CBWNDEXTRA:
      return static_cast<WORD>(c.wndExtra);
    case GCW_CBCLSEXTRA:
      return static_cast<WORD>(c.clsExtra);
    case GCW_STYLE:
      return c.style;
    default:
      break;
  }
  if (!InRange(c.extra, index, 2)) return 0;
  WORD v;
  // Copied bytewise because the offset may be odd.
  std::memcpy(&v, &c.extra[static_cast<std::size_t>(index)], 2);
  return v;
}

WORD SetClassWord(HWND hwnd, int index, WORD value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  WindowClass& c = *w->cls;
  // Read before the switch overwrites it, since the previous value is the result.
  WORD old = GetClassWord(hwnd, index);
  switch (index) {
    case GCW_HBRBACKGROUND:
      c.background = value;
      return old;
    case GCW_HCURSOR:
      c.cursor = value;
      return old;
    case GCW_HICON:
      c.icon = value;
      return old;
    case GCW_STYLE:
      c.style = value;
      return old;
    case GCW_HMODULE:
    case GCW_CBWNDEXTRA:
    case GCW_CBCLSEXTRA:
      return 0;  // fixed at registration
    default:
      break;
  }
  if (!InRange(c.extra, index, 2)) return 0;
  std::memcpy(&c.extra[static_cast<std::size_t>(index)], &value, 2);
  return old;
}

LONG GetClassLong(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  WindowClass& c = *w->cls;
  // A procedure pointer may be wider than a LONG, so a token stands for it; SetClassLong turns the
  // token back.
  if (index == GCL_WNDPROC) return ProcToken(c.proc);
  if (index == GCL_MENUNAME) return c.menuId;
  if (!InRange(c.extra, index, 4)) return 0;
  LONG v;
  std::memcpy(&v, &c.extra[static_cast<std::size_t>(index)], 4);
  return v;
}

LONG SetClassLong(HWND hwnd, int index, LONG value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  WindowClass& c = *w->cls;
  LONG old = GetClassLong(hwnd, index);
  if (index == GCL_WNDPROC) {
    WindowProc p = ProcFromToken(value);
    // A token without a procedure leaves the class as it was.
    if (!p) return 0;
    c.proc = p;
    return old;
  }
  if (!InRange(c.extra, index, 4)) return 0;
  std::memcpy(&c.extra[static_cast<std::size_t>(index)], &value, 4);
  return old;
}

}  // namespace w16
