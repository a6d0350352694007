// A second client of a test X server, for what the host's windows show other clients:
// their properties, and the bells rung on the server (the keyboard extension's bell
// notices), whichever client rang them.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace sdltest {

// The 32-bit values of a window's property, atoms as their names; empty when the
// property is missing.
struct Property {
  std::vector<long> values;
  std::vector<std::string> atom_names;  // when the property's type is ATOM
};
Property ReadProperty(const std::string& display, unsigned long window, const char* name);

// Makes the server refuse a request of this process for a window it has just destroyed,
// on a connection of its own: a message sent to it (as SDL's wake-up is), or a map.
// The error reaches whatever error handler the process has installed.
enum class GoneWindowRequest { SendEvent, Map };
void RequestOnGoneWindow(const std::string& display, GoneWindowRequest request);

class BellWatcher {
 public:
  explicit BellWatcher(const std::string& display);
  ~BellWatcher();
  BellWatcher(const BellWatcher&) = delete;
  BellWatcher& operator=(const BellWatcher&) = delete;

  // False when the server cannot be reached or has no keyboard extension.
  bool ok() const { return m_ok; }
  // The bells rung until `enough` have been or the time has passed; `window` gets the
  // window the last one was rung for.
  int Bells(int enough, std::chrono::milliseconds most, unsigned long* window);

 private:
  void* m_display = nullptr;  // Display*
  int m_event_base = 0;
  bool m_ok = false;
};

}  // namespace sdltest
