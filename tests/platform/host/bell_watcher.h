// A second client of a test X server that is told of every bell rung on it (the keyboard
// extension's bell notices), whichever client rang it.
#pragma once

#include <chrono>
#include <string>

namespace sdltest {

class BellWatcher {
 public:
  explicit BellWatcher(const std::string& display);
  ~BellWatcher();
  BellWatcher(const BellWatcher&) = delete;
  BellWatcher& operator=(const BellWatcher&) = delete;

  // False when the server cannot be reached or has no keyboard extension.
  bool ok() const { return m_ok; }
  // The bells rung during the time; `window` gets the window the last one was rung for.
  int Bells(std::chrono::milliseconds during, unsigned long* window);

 private:
  void* m_display = nullptr;  // Display*
  int m_event_base = 0;
  bool m_ok = false;
};

}  // namespace sdltest
