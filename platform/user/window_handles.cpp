// Windows: the handle table, the state it lives in, and window procedure tokens.
#include "platform/user/user.h"
#include "platform/user/user_state.h"

namespace w16 {
namespace detail {

UserState& state() {
  static UserState s;
  return s;
}

Window* Find(HWND hwnd) {
  auto& t = state().table;
  if (hwnd == 0 || hwnd >= t.size()) return nullptr;
  Window* w = t[hwnd].get();
  return w;
}

LONG ProcToken(WindowProc proc) {
  if (!proc) return 0;
  auto& v = state().procTokens;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] == proc) return static_cast<LONG>(i + 1);
  v.push_back(proc);
  return static_cast<LONG>(v.size());
}

WindowProc ProcFromToken(LONG token) {
  auto& v = state().procTokens;
  if (token <= 0 || static_cast<std::size_t>(token) > v.size()) return nullptr;
  return v[static_cast<std::size_t>(token - 1)];
}

HWND AllocateHandle() {
  auto& s = state();
  if (s.table.empty()) s.table.resize(0x10000);
  // Handles are used round the whole 16-bit range before any is given again, so a stale
  // handle stays invalid for as long as possible.
  for (int tries = 0; tries < 0xFFFC; ++tries) {
    HWND h = s.nextHandle;
    s.nextHandle = static_cast<HWND>(h >= 0xFFFD ? 2 : h + 1);
    if (!s.table[h]) return h;
  }
  return 0;
}

void FreeWindow(HWND hwnd) {
  auto& s = state();
  Window* w = Find(hwnd);
  if (!w) return;
  if (w->surface) {
    const host::Host* h = H();
    if (h && h->destroy_surface) h->destroy_surface(w->surface);
  }
  w->cls->windows--;
  s.table[hwnd].reset();
}

}  // namespace detail

using namespace detail;

BOOL IsWindow(HWND hwnd) {
  return Find(hwnd) ? TRUE : FALSE;
}

}  // namespace w16
