// A private X server for tests: Xvfb on a display it chooses itself (-displayfd), so tests
// never touch the user's desktop and never collide with each other.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sdltest {

class XvfbServer {
 public:
  // Starts Xvfb with one screen of the given size and depth; check ok() afterwards.
  XvfbServer(int width, int height, int depth);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool ok() const { return !m_display.empty(); }
  const std::string& display() const { return m_display; }  // ":N"
  const std::string& error() const { return m_error; }
  int width() const { return m_width; }
  int height() const { return m_height; }

 private:
  pid_t m_pid = -1;
  int m_width;
  int m_height;
  std::string m_display;
  std::string m_error;
};

// The whole screen as 0x00RRGGBB pixels, row by row, through ImageMagick's `import`;
// empty when the grab failed.
std::vector<std::uint32_t> Screenshot(const XvfbServer& server);

// Runs a command with DISPLAY set to the server; returns its exit status (-1 when it
// could not run). `args` are passed as they are, without a shell.
int RunWithDisplay(const XvfbServer& server, const std::vector<std::string>& args);

// True when the program is found on PATH.
bool HaveProgram(const char* name);

}  // namespace sdltest
