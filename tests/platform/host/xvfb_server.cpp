/*
 * Runs outside programs by fork and exec for tests: one long-lived Xvfb, and short-lived commands
 * that use its screen. The constructor blocks until the server reports its display number through
 * a pipe; Screenshot and RunWithDisplay then pass that number to their children as DISPLAY, so
 * they need a server whose ok() is true. The destructor stops the server, so the object must
 * outlive its clients.
 */
#include "tests/platform/host/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sdltest {
namespace {

// Child side of fork: stdout to `out_fd` (or /dev/null), stderr to /dev/null, then exec.
[[noreturn]] void exec_child(const std::vector<std::string>& args, const char* display,
                             int out_fd) {
  const int null_fd = open("/dev/null", O_RDWR);
  if (null_fd >= 0) {
    dup2(null_fd, STDIN_FILENO);
    dup2(out_fd >= 0 ? out_fd : null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
  }
  if (display) setenv("DISPLAY", display, 1);
  // The pointers borrow from `args`, which stays alive until exec replaces the process; execvp
  // needs the closing null.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  // _exit skips the exit handlers and stdio buffers copied from the test process. Callers see 127
  // as an ordinary exit status.
  _exit(127);
}

int wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // Death by a signal gives -1, the same as a failed wait.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

XvfbServer::XvfbServer(int width, int height, int depth) : m_width(width), m_height(height) {
  if (!HaveProgram("Xvfb")) {
    m_error = "Xvfb is not installed";
    return;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    m_error = "pipe failed";
    return;
  }
  const std::string screen =
      std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
  // The pipe's write end keeps its number across fork and exec, so it can be passed as text.
  const std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                         "-screen",   "0",          screen,
                                         "-nolisten", "tcp",        "-noreset"};
  m_pid = fork();
  if (m_pid == 0) {
    close(fds[0]);
    exec_child(args, nullptr, -1);
  }
  // With the parent's copy closed, an Xvfb that exits early gives end of file instead of a wait
  // for the timeout.
  close(fds[1]);
  if (m_pid < 0) {
    close(fds[0]);
    m_error = "fork failed";
    return;
  }
  // Xvfb writes the display number once it accepts connections.
  std::string number;
  // The 20 seconds apply to each byte, not to the whole number. Bytes "9", "9", newline give
  // ":99".
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 20000) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    m_error = "Xvfb did not start";
    return;
  }
  m_display = ":" + number;
}

XvfbServer::~XvfbServer() {
  // A pid of -1 must not reach kill, which would then signal every process it may.
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    wait_for(m_pid);
  }
}

std::vector<std::uint32_t> Screenshot(const XvfbServer& server) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    exec_child({"import", "-window", "root", "-depth", "8", "rgb:-"}, server.display().c_str(),
               fds[1]);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return {};
  }
  std::vector<unsigned char> bytes;
  unsigned char buffer[65536];
  // Drain the pipe before waiting: a child blocked on a full pipe would never exit.
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  close(fds[0]);
  const std::size_t pixels = static_cast<std::size_t>(server.width()) * server.height();
  // wait_for stands first so that the child is reaped whatever the size. A 640x480 screen needs
  // 921,600 bytes.
  if (wait_for(pid) != 0 || bytes.size() != pixels * 3) return {};
  std::vector<std::uint32_t> out(pixels);
  for (std::size_t i = 0; i < pixels; ++i) {
    out[i] = (std::uint32_t{bytes[3 * i]} << 16) | (std::uint32_t{bytes[3 * i + 1]} << 8) |
             bytes[3 * i + 2];
  }
  return out;
}

int RunWithDisplay(const XvfbServer& server, const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) exec_child(args, server.display().c_str(), -1);
  if (pid < 0) return -1;
  return wait_for(pid);
}

bool HaveProgram(const char* name) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string dirs = path;
  std::size_t start = 0;
  while (start <= dirs.size()) {
    // For "/usr/bin:/bin" the entries end at 8 and 13; start then becomes 14, past the size, and
    // the loop stops.
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace sdltest
