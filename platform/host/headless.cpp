// The headless host: framebuffers in memory on a virtual screen, presentations recorded,
// and a pump that never blocks but asks the test's script instead.
#include "platform/host/headless.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/user/user_state.h"

namespace w16::host {
namespace headless {
namespace {

// `pixels` holds w times h values, row after row without padding. `state` is what Surface() lets
// tests read.
struct Surf {
  SurfaceState state;
  std::vector<std::uint32_t> pixels;
};

// Everything the host remembers except the clipboard text. Reset() restores the fields one by one,
// so a new field needs a line there too.
struct Desktop {
  std::map<SurfaceId, std::unique_ptr<Surf>> surfaces;
  std::vector<SurfaceId> stacking;  // topmost first
  SurfaceId nextId = 1;
  int screenW = 1280, screenH = 1024;
  std::function<bool()> script;
  int idleScripts = 0;  // script calls in a row after which nothing was left to do
  int beeps = 0;
  unsigned lastBeep = 0;
  CursorShape cursor = CursorShape::Arrow;
  bool captured = false;
};

Desktop& desk() {
  static Desktop d;
  return d;
}

Surf* Get(SurfaceId id) {
  auto it = desk().surfaces.find(id);
  return it == desk().surfaces.end() ? nullptr : it->second.get();
}

// Removes the id before inserting it, so it stays listed once. An unknown id would be added as
// well, which is why Show and Raise look the surface up first.
void ToTop(SurfaceId id) {
  auto& v = desk().stacking;
  v.erase(std::remove(v.begin(), v.end(), id), v.end());
  v.insert(v.begin(), id);
}

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr,
               "headless host: a message loop is waiting for input and %s; the test would "
               "hang. Install a script (w16::host::headless::SetScript) that injects input "
               "or ends the loop.\n",
               why);
  std::fflush(stderr);
  std::abort();
}

SurfaceId CreateSurface(int x, int y, int w, int h, const char* title, unsigned flags,
                        SurfaceId owner) {
  auto& d = desk();
  auto s = std::make_unique<Surf>();
  // Ids count up from 1, so 0 stays free to mean none, and a destroyed surface's id is not given
  // out again before Reset().
  SurfaceId id = d.nextId++;
  s->state.id = id;
  s->state.x = x;
  s->state.y = y;
  s->state.w = std::max(1, w);
  s->state.h = std::max(1, h);
  s->state.title = title ? title : "";
  s->state.flags = flags;
  s->state.owner = owner;
  // The cast comes first so that the product is computed in size_t rather than int.
  s->pixels.assign(static_cast<std::size_t>(s->state.w) * s->state.h, 0);
  d.surfaces[id] = std::move(s);
  // A new surface starts at the bottom, hidden; Show with `activate`, or Raise, brings it to the
  // top.
  d.stacking.push_back(id);
  return id;
}

void DestroySurface(SurfaceId id) {
  auto& d = desk();
  d.surfaces.erase(id);
  d.stacking.erase(std::remove(d.stacking.begin(), d.stacking.end(), id), d.stacking.end());
}

// The last value is the pitch in pixels, equal to the width here. The pointer goes stale when
// MoveResize changes the size or the surface is destroyed.
gdi::Framebuffer Framebuffer(SurfaceId id) {
  Surf* s = Get(id);
  if (!s) return {};
  return gdi::Framebuffer{s->pixels.data(), s->state.w, s->state.h, s->state.w};
}

// Counts the call even when it brings no rectangles. They are recorded as given, neither clipped
// nor merged.
void Present(SurfaceId id, const RECT* rects, int count) {
  Surf* s = Get(id);
  if (!s) return;
  s->state.presents++;
  for (int i = 0; i < count && rects; ++i) s->state.presented.push_back(rects[i]);
}

void Show(SurfaceId id, bool visible, bool activate) {
  Surf* s = Get(id);
  if (!s) return;
  s->state.visible = visible;
  if (visible && activate) ToTop(id);
}

void SetWindowState(SurfaceId id, WindowState state) {
  if (Surf* s = Get(id)) s->state.minimized = state == WindowState::Minimized;
}

void MoveResize(SurfaceId id, int x, int y, int w, int h) {
  Surf* s = Get(id);
  if (!s) return;
  s->state.x = x;
  s->state.y = y;
  // Clamped before the comparison, so asking for width 0 on a surface 1 wide is no resize and
  // keeps the pixels.
  w = std::max(1, w);
  h = std::max(1, h);
  if (w != s->state.w || h != s->state.h) {
    s->state.w = w;
    s->state.h = h;
    // A new size clears the whole picture, even when the pixel count stays the same (10 by 4 to 4
    // by 10).
    s->pixels.assign(static_cast<std::size_t>(w) * h, 0);
  }
}

// A poll (`wait` false) returns without running the script; a wait runs it exactly once.
bool Pump(bool wait, int timeout_ms) {
  (void)timeout_ms;
  if (!wait) return true;
  auto& d = desk();
  if (!d.script) Fail("no script is installed");
  // Calling a copy keeps the running function alive if it calls SetScript. Values a script
  // captures by copy and changes are therefore back at their start on the next call.
  std::function<bool()> script = d.script;  // the script may replace itself
  if (!script()) Fail("the script returned false");
  if (w16::detail::HasPendingWork()) {
    // Only idle calls in a row count: 1000 are tolerated, the 1001st ends the program.
    d.idleScripts = 0;
  } else if (++d.idleScripts > 1000) {
    Fail("the script keeps returning true without giving it anything to do");
  }
  return true;
}

void SetTitle(SurfaceId id, const char* title) {
  if (Surf* s = Get(id)) s->state.title = title ? title : "";
}

void Raise(SurfaceId id) {
  if (Get(id)) ToTop(id);
}

void SetCursorShape(CursorShape shape) {
  desk().cursor = shape;
}

void Beep(unsigned type) {
  desk().beeps++;
  desk().lastBeep = type;
}

void CaptureMouse(bool on) {
  desk().captured = on;
}

std::string& Clipboard() {
  static std::string text;
  return text;
}
bool GetClipboardText(char* buffer, int size) {
  if (Clipboard().empty() || !buffer || size <= 0) return false;
  // `size` is at least 1 here, so the subtraction cannot wrap. "hello" with size 4 gives "hel" and
  // the terminator.
  std::size_t n = std::min(Clipboard().size(), static_cast<std::size_t>(size) - 1);
  Clipboard().copy(buffer, n);
  buffer[n] = '\0';
  return true;
}
void SetClipboardText(const char* text) {
  Clipboard() = text ? text : "";
}

void ScreenSize(int* w, int* h) {
  if (w) *w = desk().screenW;
  if (h) *h = desk().screenH;
}

// The virtual screen has no panels and draws no frames.
void LargestSize(SurfaceId, int* w, int* h) {
  ScreenSize(w, h);
}

void SurfacePosition(SurfaceId id, int* x, int* y) {
  Surf* s = Get(id);
  if (x) *x = s ? s->state.x : 0;
  if (y) *y = s ? s->state.y : 0;
}

void SetIcon(SurfaceId id, int w, int h, const std::uint32_t* argb) {
  if (Surf* s = Get(id)) s->state.icon.assign(argb, argb + static_cast<std::size_t>(w) * h);
}

// Filled by position, so the order must match the fields of Host. DestroySurface and Raise have
// the same signature, and swapping them would still compile.
const Host kHeadless = {
    "headless",       CreateSurface,
    DestroySurface,   Framebuffer,
    Present,          Show,
    MoveResize,       Pump,
    SetTitle,         Raise,
    SetCursorShape,   Beep,
    CaptureMouse,     GetClipboardText,
    SetClipboardText, ScreenSize,
    SurfacePosition,  SetWindowState,
    SetIcon,          LargestSize,
};

}  // namespace

// Numbering restarts too, so an id kept from before may name a different surface afterwards.
void Reset() {
  auto& d = desk();
  d.surfaces.clear();
  d.stacking.clear();
  d.nextId = 1;
  d.screenW = 1280;
  d.screenH = 1024;
  d.script = nullptr;
  d.idleScripts = 0;
  d.beeps = 0;
  d.lastBeep = 0;
  d.cursor = CursorShape::Arrow;
  d.captured = false;
  Clipboard().clear();
}

// Changes only what is reported from now on; existing surfaces keep their place and size, and the
// layer is not told.
void SetScreenSize(int w, int h) {
  desk().screenW = w;
  desk().screenH = h;
}

void SetScript(std::function<bool()> script) {
  desk().script = std::move(script);
  desk().idleScripts = 0;
}

// The pointer is a live view that follows later changes, until the surface is destroyed or Reset()
// runs. Null means there is no such surface.
const SurfaceState* Surface(SurfaceId id) {
  Surf* s = Get(id);
  return s ? &s->state : nullptr;
}

std::vector<SurfaceId> Stacking() {
  return desk().stacking;
}
gdi::Framebuffer Pixels(SurfaceId id) {
  return Framebuffer(id);
}
int BeepCount() {
  return desk().beeps;
}
unsigned LastBeep() {
  return desk().lastBeep;
}
CursorShape Cursor() {
  return desk().cursor;
}
bool MouseCaptured() {
  return desk().captured;
}

}  // namespace headless

const Host* headless_host() {
  return &headless::kHeadless;
}

}  // namespace w16::host
