// Windows: destruction, owned windows and children included, and the reset of the whole
// window state.
#include <vector>

#include "platform/gdi/surface_dc.h"
#include "platform/user/user.h"
#include "platform/user/user_state.h"

namespace w16 {
namespace detail {

namespace {

void DestroyTree(HWND hwnd);

// Owned windows go before their owner, so a dialog never outlives the window it belongs to.
void DestroyOwned(HWND hwnd) {
  std::vector<HWND> owned;
  for (HWND t : state().topLevels)
    if (Window* o = Find(t); o && o->owner == hwnd && !o->destroying) owned.push_back(t);
  for (HWND o : owned) DestroyTree(o);
}

void DestroyTree(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || w->destroying) return;
  w->destroying = true;
  DestroyOwned(hwnd);
  if (!Find(hwnd)) return;
  // Hide first so nothing is painted into the area while it goes away.
  if (Find(hwnd)->style & WS_VISIBLE) ShowInternal(hwnd, false, false);
  ForgetWindow(hwnd);
  // WM_DESTROY reaches the window while its children still exist, then each child in
  // turn; WM_NCDESTROY comes last, children first, just before each handle dies.
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  if (Window* again = Find(hwnd)) {
    std::vector<HWND> kids = again->children;
    for (HWND k : kids) DestroyTree(k);
  }
  ForgetWindow(hwnd);
  ReleaseWindowDCs(hwnd);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  w = Find(hwnd);
  if (!w) return;
  if (w->menu && IsTopLevel(w) && menu_hooks().destroy_menu) menu_hooks().destroy_menu(w->menu);
  if (menu_hooks().window_destroyed) menu_hooks().window_destroyed(hwnd);
  RemoveMessagesFor(hwnd);
  Unlink(w);
  FreeWindow(hwnd);
}

}  // namespace

void DestroyWindowInternal(HWND hwnd) {
  DestroyTree(hwnd);
}

void ResetUser() {
  auto& s = state();
  // Windows first (their procedures may still run), then everything else.
  for (int round = 0; round < 4 && !s.topLevels.empty(); ++round) {
    std::vector<HWND> tops = s.topLevels;
    for (HWND t : tops) DestroyTree(t);
  }
  for (auto& slot : s.table) slot.reset();
  for (const DcRecord& r : s.dcs) gdi::DestroySurfaceDC(r.dc);  // GetDC(0) left unreleased
  HWND keepNext = s.nextHandle;
  s = UserState();
  s.nextHandle = keepNext;  // handles of earlier windows stay invalid
}

}  // namespace detail

using namespace detail;

BOOL DestroyWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  if (w->destroying) return TRUE;
  DestroyWindowInternal(hwnd);
  return TRUE;
}

}  // namespace w16
