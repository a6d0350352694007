// Cursors, icons, beeps, the host the layer talks to, and the menu hooks.
#include <strings.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/user/user.h"
#include "platform/user/user_state.h"

namespace w16 {
namespace detail {

// Turns cursor and icon names into numeric handles, a base plus a table index plus one, and turns
// those handles back by subtraction. Registered icons sit in one table that only grows, so a
// handle keeps its meaning once given out. Cursor changes and beeps go to the current host, or to
// the headless one when none is set. An icon must be registered before it can be loaded by name,
// while the standard ones need no such step.
const host::Host* H() {
  const host::Host* h = host::current_host();
  return h ? h : host::headless_host();
}

MenuHooks& menu_hooks() {
  static MenuHooks hooks = MakeMenuHooks();
  return hooks;
}

}  // namespace detail

using namespace detail;

namespace {

// Standard cursors: handles kCursorBase + index into this table.
constexpr HCURSOR kCursorBase = 0x7F00;
struct StandardCursor {
  WORD id;
  host::CursorShape shape;
};
constexpr StandardCursor kCursors[] = {
    {32512, host::CursorShape::Arrow}, {32513, host::CursorShape::IBeam},
    {32514, host::CursorShape::Wait},  {32515, host::CursorShape::Cross},
    {32516, host::CursorShape::Arrow}, {32640, host::CursorShape::SizeAll},
};

constexpr HICON kStandardIconBase = 0x7E00;
constexpr WORD kStandardIcons[] = {32512, 32513, 32514, 32515, 32516};
constexpr HICON kIconBase = 0x6000;
// Caps registered handles at 0x7000, below the standard icons that start after 0x7E00, so the two
// ranges cannot overlap.
constexpr std::size_t kMaxIcons = 0x1000;

struct IconEntry {
  std::string name;  // empty for an integer id
  WORD id = 0;
  // Owns the pixels that `image` points to. Moving the entry when the table grows keeps the
  // buffer, so that pointer stays good.
  std::vector<std::uint32_t> pixels;
  IconImage image;
};
std::vector<IconEntry>& icons() {
  static std::vector<IconEntry> v;
  return v;
}

WORD IntId(LPCSTR name) {
  return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (instance != 0 || !name || !IS_INTRESOURCE(name)) return 0;  // no cursor resources
  for (std::size_t i = 0; i < std::size(kCursors); ++i)
    if (kCursors[i].id == IntId(name)) return static_cast<HCURSOR>(kCursorBase + 1 + i);
  return 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
  auto& s = state();
  HCURSOR old = s.cursor;
  if (cursor == old) return old;
  s.cursor = cursor;
  // Undoes the sum in LoadCursor: id 32514 is index 2, handle 0x7F03, and comes back here as 2.
  std::size_t index = static_cast<std::size_t>(cursor - kCursorBase - 1);
  const host::Host* h = H();
  // A handle outside the table, 0 included, is remembered as current but leaves the host's shape
  // as it was.
  if (cursor > kCursorBase && index < std::size(kCursors) && h && h->set_cursor)
    h->set_cursor(kCursors[index].shape);
  return old;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (!name) return 0;
  // Standard ids win over registered ones only for instance 0; an id not found there goes on to
  // the registered icons.
  if (instance == 0 && IS_INTRESOURCE(name)) {
    for (std::size_t i = 0; i < std::size(kStandardIcons); ++i)
      if (kStandardIcons[i] == IntId(name)) return static_cast<HICON>(kStandardIconBase + 1 + i);
  }
  auto& v = icons();
  for (std::size_t i = 0; i < v.size(); ++i) {
    bool match = IS_INTRESOURCE(name)
                     ? (v[i].name.empty() && v[i].id == IntId(name))
                     : (!v[i].name.empty() && strcasecmp(v[i].name.c_str(), name) == 0);
    if (match) return static_cast<HICON>(kIconBase + 1 + i);
  }
  return 0;
}

HICON RegisterIconResource(LPCSTR name, const IconImage& image) {
  if (!name || image.width <= 0 || image.height <= 0 || image.width > 256 || image.height > 256 ||
      !image.pixels)
    return 0;
  auto& v = icons();
  IconEntry e;
  if (IS_INTRESOURCE(name))
    e.id = IntId(name);
  else
    e.name = name;
  // Copied, so the caller need not keep its pixels after the call.
  e.pixels.assign(image.pixels,
                  image.pixels + static_cast<std::size_t>(image.width) * image.height);
  // A name registered again takes the new image.
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i].name == e.name && v[i].id == e.id &&
        (e.name.empty() || strcasecmp(v[i].name.c_str(), e.name.c_str()) == 0)) {
      v[i].pixels = std::move(e.pixels);
      // Built after the move, since the old buffer is gone. The handle stays the same and now
      // shows the new image.
      v[i].image = IconImage{image.width, image.height, v[i].pixels.data()};
      return static_cast<HICON>(kIconBase + 1 + i);
    }
  }
  if (v.size() >= kMaxIcons) return 0;
  v.push_back(std::move(e));
  v.back().image = IconImage{image.width, image.height, v.back().pixels.data()};
  // The size already counts the new entry, which makes this base + 1 + index.
  return static_cast<HICON>(kIconBase + v.size());
}

// The pointer leads into the table, so a later registration that adds an icon can invalidate it.
const IconImage* GetIconImage(HICON icon) {
  auto& v = icons();
  std::size_t index = static_cast<std::size_t>(icon - kIconBase - 1);
  if (icon <= kIconBase || index >= v.size()) return nullptr;
  return &v[index].image;
}

WORD StandardIconId(HICON icon) {
  std::size_t index = static_cast<std::size_t>(icon - kStandardIconBase - 1);
  // Registered icons lie below this base and give 0.
  if (icon <= kStandardIconBase || index >= std::size(kStandardIcons)) return 0;
  return kStandardIcons[index];
}

void MessageBeep(UINT type) {
  const host::Host* h = H();
  if (h && h->beep) h->beep(type);
}

}  // namespace w16
