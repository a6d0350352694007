// Another X client holding the keyboard, as a window manager does for its own shortcuts
// and menus: the window with the focus keeps it but gets no keys until the grab ends.
#pragma once

#include <string>

namespace sdltest {

class KeyboardGrab {
 public:
  explicit KeyboardGrab(const std::string& display);  // ":N"
  ~KeyboardGrab();
  KeyboardGrab(const KeyboardGrab&) = delete;
  KeyboardGrab& operator=(const KeyboardGrab&) = delete;
  bool ok() const { return m_grabbed; }

 private:
  void* m_display = nullptr;
  bool m_grabbed = false;
};

}  // namespace sdltest
